// RealFileSystem: the files of the machine, through the Win32 API. Names are bytes in the OEM
// code page, as the list file and the listing hold them, and are opened as the system resolves
// them: drive letters, either slash, any letter case, and the system's own devices (NUL, CON,
// AUX, PRN, COM1, ...).
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace wadroll {

class RealFileSystem : public FileSystem {
 public:
  OpenResult openForReading(std::string_view name) override;
  OpenResult openForWriting(std::string_view name) override;
  std::optional<FileId> identify(std::string_view name) override;
  std::string urlPath(std::string_view name) override;
  std::string openedName(std::string_view name) override;
  std::optional<std::string> nameText(std::string_view name) override;
  OpenResult openKeyboard() override;
  OpenResult openStandardOutput() override;

 private:
  // The full path `full` spelled as on the disk, its drive letter in upper case.
  std::wstring spelledOnDisk(std::wstring full);

  std::wstring typedDirectory_;   // the directory of the last path spelled, as given
  std::wstring directoryOnDisk_;  // and as on the disk
};

// `name`, bytes in the OEM code page, as the UTF-16 that the wide API takes.
std::wstring wideName(std::string_view name);

// The fault that the system's error `error` means for an open; `creating` when the open may
// make the file.
IoFault openFault(DWORD error, bool creating);

// The fault that the system's error `error` means for a read or a write.
IoFault transferFault(DWORD error);

// The id of an open file: its volume's serial number and its index on the volume.
FileId fileIdOf(const BY_HANDLE_FILE_INFORMATION& information);

// A console handle, as GetConsoleMode tells; NUL and other character devices are none.
bool isConsole(HANDLE handle);

}  // namespace wadroll
