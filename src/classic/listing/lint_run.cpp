#include "classic/listing/lint_run.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "classic/listing/extract_entry.h"
#include "classic/listing/lint.h"
#include "classic/listing/listing_run.h"
#include "classic/listing/tidy_entry.h"
#include "text/file_names.h"
#include "platform/run_error.h"
#include "platform/stop_signals.h"
#include "text/text_reader.h"

namespace wadroll {
namespace {

// The most the byte-wise look takes of one file; real description files hold a few kilobytes.
constexpr std::size_t kMostDescriptionBytes = std::size_t{64} << 20;

// The most the run takes from a list that is a pipe or a character device (not a terminal),
// as much as one extraction takes from such a description file. A listing ends at the first
// list line that names no readable file, but the report goes on past it, so a list that never
// ends (/dev/urandom) would give report lines for ever.
constexpr std::size_t kMostListDeviceData = std::size_t{1} << 20;

// What a failure to read a description file says in its report line.
std::string failureText(ErrorNumber number) {
  return std::string(errorMessage(number)) + " (error " + std::to_string(static_cast<int>(number)) +
         ")";
}

// The file's bytes, or why they cannot be had.
struct Bytes {
  std::string data;
  std::string problem;  // empty when `data` holds the file
};

Bytes bytesOf(FileSystem& fileSystem, const std::string& path) {
  Bytes bytes;
  OpenResult opened;
  do {
    throwIfStopRequested();
    opened = fileSystem.openForReading(path);
  } while (opened.fault == IoFault::Interrupted);
  if (!opened.file) {
    bytes.problem = "cannot be opened a second time to look at its bytes";
    return bytes;
  }
  if (opened.file->kind() != FileKind::Disk) {
    bytes.problem = "is no disk file: its bytes cannot be read again for a look at its lines";
    return bytes;
  }
  bytes.data.reserve(static_cast<std::size_t>(
      std::min<std::uint64_t>(opened.file->size(), kMostDescriptionBytes)));
  char block[64 * 1024];
  for (;;) {
    const IoResult got = opened.file->read(block, sizeof block);
    if (got.fault == IoFault::Interrupted) {
      throwIfStopRequested();
      continue;
    }
    if (got.fault != IoFault::None) {
      bytes.problem = "cannot be read: " + failureText(ErrorNumber::DeviceIoError);
      return bytes;
    }
    if (got.bytes == 0) {
      return bytes;
    }
    if (bytes.data.size() + got.bytes > kMostDescriptionBytes) {
      bytes.problem = "holds more than " + std::to_string(kMostDescriptionBytes >> 20) +
                      " MiB, far more than any description file";
      return bytes;
    }
    bytes.data.append(block, got.bytes);
  }
}

}  // namespace

std::vector<LintFinding> lintFile(FileTable& files, FileSystem& fileSystem, std::string_view path,
                                  HighBytesNote describeHighBytes, std::string& unreadable) {
  unreadable.clear();
  if (!path.empty() && reservedDevice(path) != ReservedDevice::None) {
    unreadable = "names a device, not a file";
    return {};
  }
  // A line too long for the line reader ends either reading where it gets to it; the look at
  // the bytes finds that line and everything else the file holds, so only a file that cannot be
  // opened or read is left out.
  WadEntry loose;
  std::optional<ErrorNumber> looseFailure;
  try {
    extractTidyEntry(files, path, loose);
  } catch (const RunError& failure) {
    if (failure.number() != ErrorNumber::IllegalFunctionCall) {
      unreadable = "cannot be read: " + failureText(failure.number());
      return {};
    }
    looseFailure = failure.number();
  }
  WadEntry classic;
  std::optional<ErrorNumber> classicFailure;
  try {
    extractEntry(files, path, classic);
  } catch (const RunError& failure) {
    classicFailure = failure.number();
  }
  const Bytes bytes = bytesOf(fileSystem, std::string(path));
  if (!bytes.problem.empty()) {
    unreadable = bytes.problem;
    return {};
  }
  return lintDescription(bytes.data, {loose, classic, classicFailure, looseFailure},
                         describeHighBytes);
}

namespace {

std::string counted(long count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace

bool runLint(FileTable& files, FileSystem& fileSystem, std::string_view listFileName,
             std::string_view reportFileName, HighBytesNote describeHighBytes) {
  files.limitDeviceData(kListChannel, kMostListDeviceData);
  TextReader& list = files.openForReading(listFileName, kListChannel);
  TextWriter& report = files.openForWriting(reportFileName, kOutputChannel);
  report.endLinesWithLineFeed();
  const std::string shownList = reportPath(listFileName);
  long listLine = 0;
  long read = 0;
  long clean = 0;
  long problems = 0;
  do {
    throwIfStopRequested();
    const std::string path(list.readLine());
    files.nameFromListLine(kDescriptionChannel, ++listLine);
    const auto unreadableLine = [&](std::string_view why) {
      return shownList + ":" + std::to_string(listLine) + ":1: " + reportPath(path) + ": " +
             std::string(why) + " [" + std::string(lintKindName(LintKind::Unreadable)) + "]";
    };
    std::vector<std::string> lines;
    try {
      try {
        std::string unreadable;
        const std::vector<LintFinding> found =
            lintFile(files, fileSystem, path, describeHighBytes, unreadable);
        if (!unreadable.empty()) {
          lines.push_back(unreadableLine(unreadable));
        } else {
          for (const LintFinding& finding : found) {
            lines.push_back(reportLine(path, finding));
          }
          ++read;
          clean += found.empty() ? 1 : 0;
        }
      } catch (const std::bad_alloc&) {
        // What the look at one file held is given back by now; the report goes on without it.
        lines.clear();
        lines.shrink_to_fit();
        lines.push_back(unreadableLine("is too large for the memory the report may take"));
      }
    } catch (const std::bad_alloc&) {
      throw RunError(ErrorNumber::OutOfStringSpace, FailingOperation::ReadLine,
                     kDescriptionChannel);
    }
    problems += static_cast<long>(lines.size());
    for (const std::string& line : lines) {
      report.writeLine(line);
    }
  } while (!list.atEnd());
  report.writeLine(
      counted(listLine, "file listed", "files listed") + ", " + std::to_string(read) + " read, " +
      std::to_string(clean) + " clean; " +
      (problems == 0 ? std::string("no problems") : counted(problems, "problem", "problems")));
  files.close(kListChannel);
  files.close(kDescriptionChannel);
  files.close(kOutputChannel);
  return problems == 0;
}

}  // namespace wadroll
