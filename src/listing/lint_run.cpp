/*
 * Takes each path in a list through up to three reads, the loose reading, the classic one and the
 * raw bytes, and writes what the lint rules make of them to a report. For each list line lintEntry
 * hands back either findings or a reason the file is unreadable, and both end up as report lines
 * that count as problems. The two readings go through the FileTable and its channels, while the
 * bytes come straight from the FileSystem. Failures of the list or the report are not absorbed and
 * end the run.
 */
#include "listing/lint_run.h"

#include <new>
#include <optional>
#include <string>
#include <vector>

#include "listing/extract_entry.h"
#include "listing/lint.h"
#include "listing/listing_run.h"
#include "listing/tidy_entry.h"
#include "textio/file_names.h"
#include "textio/run_error.h"
#include "textio/stop_signals.h"
#include "textio/text_reader.h"

namespace wadroll {
namespace {

// The most the byte-wise look takes of one file; real description files hold a few kilobytes.
constexpr std::size_t kMostDescriptionBytes = std::size_t{64} << 20;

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
  // An interrupted open is tried again, but a stop request is looked for before each attempt, so a
  // signal that asks the run to end is not swallowed by the retry.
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
    // Zero bytes count as the end only once faults are ruled out above. An empty file thus
    // succeeds with empty `data` and an empty `problem`.
    if (got.bytes == 0) {
      return bytes;
    }
    // Tested before the append, so `data` never passes the limit: exactly 64 MiB is accepted, one
    // byte more is refused.
    if (bytes.data.size() + got.bytes > kMostDescriptionBytes) {
      bytes.problem = "holds more than " + std::to_string(kMostDescriptionBytes >> 20) +
                      " MiB, far more than any description file";
      return bytes;
    }
    bytes.data.append(block, got.bytes);
  }
}

// The findings for one description file, or an empty list and the reason it cannot be read.
std::vector<LintFinding> lintEntry(FileTable& files, FileSystem& fileSystem,
                                   const std::string& path, HighBytesNote describeHighBytes,
                                   std::string& unreadable) {
  // An empty path skips the device test and goes on to the extraction, whose error then becomes
  // the reason.
  if (!path.empty() && reservedDevice(path) != ReservedDevice::None) {
    unreadable = "names a device, not a file";
    return {};
  }
  WadEntry loose;
  try {
    extractTidyEntry(files, path, loose);
  } catch (const RunError& failure) {
    unreadable = "cannot be read: " + failureText(failure.number());
    return {};
  }
  WadEntry classic;
  // Unlike a loose failure, a classic one does not end the look: its number is passed to
  // lintDescription beside the loose result.
  std::optional<ErrorNumber> classicFailure;
  try {
    extractEntry(files, path, classic);
  } catch (const RunError& failure) {
    classicFailure = failure.number();
  }
  const Bytes bytes = bytesOf(fileSystem, path);
  if (!bytes.problem.empty()) {
    unreadable = bytes.problem;
    return {};
  }
  return lintDescription(bytes.data, {loose, classic, classicFailure}, describeHighBytes);
}

std::string counted(long count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace

bool runLint(FileTable& files, FileSystem& fileSystem, std::string_view listFileName,
             std::string_view reportFileName, HighBytesNote describeHighBytes) {
  TextReader& list = files.openForReading(listFileName, kListChannel);
  TextWriter& report = files.openForWriting(reportFileName, kOutputChannel);
  report.endLinesWithLineFeed();
  long listLine = 0;
  long read = 0;
  long clean = 0;
  long problems = 0;
  // The end is tested after the body, so an empty list still reaches readLine, which fails and
  // ends the run instead of yielding a report on no files.
  do {
    throwIfStopRequested();
    const std::string path(list.readLine());
    files.nameFromListLine(kDescriptionChannel, ++listLine);
    // Lines are gathered inside the try and written after it, so running out of memory is blamed
    // on the description channel only while a file is being examined.
    std::vector<std::string> lines;
    try {
      std::string unreadable;
      const std::vector<LintFinding> found =
          lintEntry(files, fileSystem, path, describeHighBytes, unreadable);
      if (!unreadable.empty()) {
        lines.push_back(std::string(listFileName) + ":" + std::to_string(listLine) + ":1: " + path +
                        ": " + unreadable + " [" + std::string(lintKindName(LintKind::Unreadable)) +
                        "]");
      } else {
        ++read;
        clean += found.empty() ? 1 : 0;
        for (const LintFinding& finding : found) {
          lines.push_back(reportLine(path, finding));
        }
      }
    } catch (const std::bad_alloc&) {
      throw RunError(ErrorNumber::OutOfStringSpace, FailingOperation::ReadLine,
                     kDescriptionChannel);
    }
    // Counts report lines, not files: one file with ten findings adds ten, an unreadable one adds
    // one.
    problems += static_cast<long>(lines.size());
    for (const std::string& line : lines) {
      report.writeLine(line);
    }
  } while (!list.atEnd());
  report.writeLine(
      counted(listLine, "file listed", "files listed") + ", " + std::to_string(read) + " read, " +
      std::to_string(clean) + " clean; " +
      (problems == 0 ? std::string("no problems") : counted(problems, "problem", "problems")));
  // An exception skips these closes and leaves the channels to the table's owner.
  files.close(kListChannel);
  files.close(kDescriptionChannel);
  files.close(kOutputChannel);
  return problems == 0;
}

}  // namespace wadroll
