// FileTable: the open files of a run, each under a channel number from 1 to 255. Opening goes
// through it, so that it can refuse a channel in use, refuse to write a file that is open
// already, close everything at either end of the run, and tell a failure's note which name each
// channel's file was opened under.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "text/file_names.h"
#include "platform/file_system.h"
#include "text/text_reader.h"
#include "text/text_writer.h"

namespace wadroll {

class FileTable {
 public:
  // `printOnScreen` shows one line on the screen; the reserved device SCRN: writes through it.
  explicit FileTable(FileSystem& files, std::function<void(std::string_view)> printOnScreen = {});
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;
  // Releases what is still open without writing it out: a run closes its files with closeAll.
  ~FileTable();

  TextReader& openForReading(std::string_view name, int channel);
  // Every later opening for reading on `channel` of a pipe or a character device other than a
  // terminal may hand out at most `bytes` bytes (0: no limit); the read that would take more
  // raises "Device I/O error". Such a file may never end, and never end a line either.
  void limitDeviceData(int channel, std::size_t bytes);
  TextWriter& openForWriting(std::string_view name, int channel);
  // Closing a channel that holds no file does nothing.
  void close(int channel);
  // Closes every open file. When a close fails, the others are still closed and the first
  // failure is raised afterwards.
  void closeAll();

  // The name a file on a channel was opened under, for the failure note (failure_note.h).
  struct Origin {
    bool named = false;     // false: nothing was ever to be opened on the channel
    std::string_view name;  // as the caller gave it, kept after the file is closed
    long listLine = 0;      // the list line that gave the name, from 1; 0: none did
  };
  // The name last given to open a file on `channel`, also when that opening failed.
  Origin originOf(int channel) const;
  // The files opened on `channel` from now on are named by list line `line`, counted from 1.
  void nameFromListLine(int channel, long line);
  // The origin of the channel last named from a list line: the entry being listed.
  Origin listedEntry() const { return originOf(listedChannel_); }

 private:
  struct Channel {
    std::unique_ptr<TextReader> reader;
    std::unique_ptr<TextWriter> writer;
    std::size_t deviceDataLimit = 0;
    bool named = false;
    std::string name;
    long listLine = 0;
    bool inUse() const { return (reader && reader->isOpen()) || (writer && writer->isOpen()); }
  };

  // `device` is reservedDevice(name).
  Channel& channelFor(std::string_view name, int channel, ReservedDevice device,
                      FailingOperation operation);

  FileSystem& files_;
  std::function<void(std::string_view)> printOnScreen_;
  std::array<Channel, 256> channels_;
  int listedChannel_ = 0;
};

}  // namespace wadroll
