#include "modern/catalogue/stoppable_files.h"

#include <gtest/gtest.h>

#include <csignal>

#include "platform/stop_signals.h"
#include "platform/testing/memory_collection_files.h"

namespace wadroll {
namespace {

// Every way of reading a file, and whether it read.
struct Reads {
  bool whole;
  bool part;
  bool opened;
  bool alreadyOpen;  // a file opened before, read from now
};

Reads readEveryWay(CollectionFiles& files, ReadableFile& openBefore) {
  char byte = 0;
  const OpenedForReading opened = files.openForReading("keep.zip");
  return {files.readWhole("keep.txt", 100).problem == ReadProblem::None,
          files.readPart("keep.zip", 1, 2).bytes == "K\x03",
          opened.file != nullptr && !opened.file->readAt(0, &byte, 1).failed && byte == 'P',
          !openBefore.readAt(0, &byte, 1).failed};
}

TEST(StoppableFiles, RefuseEveryReadOnceAStopIsAsked) {
  MemoryCollectionFiles memory;
  memory.add("keep.txt", "Title: Keep\n");
  memory.add("keep.zip", "PK\x03\x04");
  StoppableFiles files(memory);
  const OpenedForReading before = files.openForReading("keep.zip");
  ASSERT_NE(before.file, nullptr);

  const Reads running = readEveryWay(files, *before.file);
  EXPECT_TRUE(running.whole && running.part && running.opened && running.alreadyOpen);

  recordStopSignal(SIGINT);
  const Reads stopped = readEveryWay(files, *before.file);
  // What is not a read goes on as before: the output is left to the run's end.
  const EntryStatus status = files.status("keep.txt");
  int listed = 0;
  files.listFolder("/", [&listed](const FolderEntry&) { ++listed; });
  clearPendingStopSignal();
  EXPECT_FALSE(stopped.whole || stopped.part || stopped.opened || stopped.alreadyOpen);
  EXPECT_EQ(files.readWhole("keep.txt", 100).reason, "");
  EXPECT_EQ(status.kind, EntryKind::File);
  EXPECT_EQ(listed, 2);
}

}  // namespace
}  // namespace wadroll
