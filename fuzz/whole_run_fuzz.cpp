// Runs whole listings and /LINT reports through the program's own entry, `run`, over files held
// in memory that the input describes: a list file and up to five description files, the form
// (plain text or HTML, named or forced by a switch, a file or CONS:), /TIDY, /UTF8 and /LINT,
// devices, small read pieces and one fault (a file refused or locked, a read, a write or a close
// that fails, a full disk, interrupted writes). It aborts when a promise of a whole run breaks:
//
// - the same run twice gives the same status, message, note and output, also when it writes over
//   an older output file or the output of the first;
// - a successful listing holds exactly its heading, one row or entry for every list line with
//   the elements and lines the form gives it, and its closing; every text from a file is element
//   content or an attribute value, escaped so that it reads back as the entry and the list line
//   hold it; under /UTF8 the listing is valid UTF-8 and its link is a file:// URL of the file;
// - a run that fails leaves a prefix of the run without the fault, and a failure at an entry
//   leaves exactly the listing of the entries before it, as the list cut before that entry
//   gives it without its closing; a line fails as too long only when the entry's own text is
//   that long, whatever escaping and decoding make of it;
// - the list lines that the read-ahead cuts are those the listing reads;
// - on every description file that the /LINT look calls clean, /TIDY and the classic reading
//   give the same entry, byte for byte, the description and the blanks at the ends of values
//   included;
// - the file name rules (acceptable names, reserved devices, drive letters, backslashes and the
//   letter-case lookup on a small tree of real directories) are those their headers give.
//
// Input: byte 0 the form (bits 0-2), /TIDY (bit 3), /UTF8 (bit 4), /LINT (bit 5); byte 1 the
// fault (bits 0-2) and the file it concerns (bits 3-5), byte 1 bit 6 a lock instead of a refusal;
// byte 2 where the fault strikes; byte 3 the read piece size (bits 0-3, 0 for whole blocks) and
// which of the first four description files are devices (bits 4-7). Then the list file and the
// description files A.TXT to E.TXT, each section after the one before it and "@@@"; a file's
// section may begin with "@@=" and another name for it, up to a line feed. In a section
// "@@*" and two bytes LEN, TIMES repeat the LEN bytes before the mark TIMES more times,
// so that a short input makes long lines and long lists. WHOLE_RUN_TRACE=1 shows every run.
#include <algorithm>
#include <cctype>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/code_page_note.h"
#include "app/run.h"
#include "reading/charset/text_decoding.h"
#include "classic/formats/bidi_isolation.h"
#include "classic/formats/decoding_listing.h"
#include "classic/listing/extract_entry.h"
#include "classic/listing/lint.h"
#include "classic/listing/tidy_entry.h"
#include "posix/file_system.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/fake_keyboard.h"
#include "platform/testing/memory_display.h"
#include "platform/testing/memory_file_system.h"
#include "platform/testing/memory_streams.h"
#include "text/ascii.h"
#include "text/file_names.h"
#include "text/file_table.h"
#include "text/list_lines.h"
#include "platform/run_error.h"
#include "text/text_reader.h"
#include "text/text_writer.h"

namespace {

using namespace wadroll;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "whole_run: %s\n", what);
  std::abort();
}

void require(bool holds, const char* what) {
  if (!holds) {
    fail(what);
  }
}

constexpr std::string_view kSectionMark = "@@@";
constexpr std::string_view kRepeatMark = "@@*";
constexpr std::string_view kNameMark = "@@=";
// Enough for lines past the longest-line limit, in the list too, and for a list of a few
// hundred entries; with the bound on what the entries read (boundTheWork), little enough that
// one input of several runs stays well under a second.
constexpr std::size_t kMostListBytes = 40 * 1024;
constexpr std::size_t kMostFileBytes = 48 * 1024;
// What the entries of one list may read together, a device's bytes counted 16 times, as each
// takes a read call of its own: a list of hundreds of lines naming one large file is cut.
constexpr std::size_t kMostEntryBytes = std::size_t{2} << 20;
constexpr std::string_view kListName = "LIST.LST";
constexpr std::array<std::string_view, 5> kFileNames = {"A.TXT", "B.TXT", "C.TXT", "D.TXT",
                                                        "E.TXT"};

struct OutputChoice {
  std::string_view words;  // as typed after the list file's name
  std::string_view file;   // empty for CONS:
  bool html;
};
constexpr std::array<OutputChoice, 8> kOutputs = {{
    {"OUT.TXT", "OUT.TXT", false},
    {"OUT.HTM", "OUT.HTM", true},
    {"out.html", "out.html", true},
    {"OUT.TXT /HTM", "OUT.TXT", true},
    {"OUT.HTM /ASC", "OUT.HTM", false},
    {"CONS: /HTM", "", true},
    {"CONS:", "", false},
    {"Out.Htm /htm /asc /Htm", "Out.Htm", true},
}};

enum class Fault : std::uint8_t {
  None,
  RefuseOpening,  // a description file cannot be opened
  FailReading,    // a description file fails after some bytes
  FailWriting,    // the output fails after some bytes
  DiskFull,       // the disk has room for some bytes
  FailClosing,    // the system reports the disk full when the output is released
  FailListing,    // the list file fails after some bytes
  Interrupted,    // a signal interrupts the first few writes of the output, which go again
};

struct Scenario {
  std::uint8_t mode = 0;
  std::uint8_t faultByte = 0;
  std::uint8_t position = 0;
  std::uint8_t readByte = 0;
  std::string list;
  std::vector<std::string> files;
  std::vector<std::string> names;  // of `files`, in the same order

  const OutputChoice& output() const { return kOutputs[mode & 7]; }
  bool tidy() const { return (mode & 8) != 0; }
  bool utf8() const { return (mode & 16) != 0; }
  bool lint() const { return (mode & 32) != 0; }
  std::size_t piece() const { return readByte & 15; }
  bool device(std::size_t file) const { return file < 4 && ((readByte >> (4 + file)) & 1) != 0; }
  std::string_view faultFile() const {
    const std::size_t file = (faultByte >> 3) & 7;
    return file < names.size() ? std::string_view(names[file])
                               : kFileNames[file % kFileNames.size()];
  }
  Fault fault() const {
    const auto kind = static_cast<Fault>(faultByte & 7);
    const bool diskOutput = !output().file.empty();
    if ((kind == Fault::FailWriting || kind == Fault::FailClosing || kind == Fault::Interrupted) &&
        !diskOutput) {
      return Fault::None;
    }
    return kind;
  }
  std::string command() const {
    std::string text = std::string(kListName) + " " + std::string(output().words);
    if (tidy()) {
      text += " /TIDY";
    }
    if (utf8()) {
      text += " /UTF8";
    }
    if (lint()) {
      text += " /LINT";
    }
    return text;
  }
  // What the output shows of a text: a device is never sent Ctrl-Z.
  std::string shown(std::string_view text) const {
    std::string kept(text);
    if (output().file.empty()) {
      std::erase(kept, '\x1a');
    }
    return kept;
  }
};

std::string expand(std::string_view in, std::size_t most) {
  std::string out;
  while (!in.empty() && out.size() < most) {
    const std::size_t mark = in.find(kRepeatMark);
    if (mark == std::string_view::npos) {
      out.append(in);
      break;
    }
    out.append(in.substr(0, mark));
    in.remove_prefix(mark + kRepeatMark.size());
    if (in.size() < 2) {
      break;
    }
    const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(in[0]), out.size());
    const std::size_t times = static_cast<unsigned char>(in[1]);
    in.remove_prefix(2);
    const std::string piece = out.substr(out.size() - length);
    for (std::size_t time = 0; time < times && out.size() < most; ++time) {
      out.append(piece);
    }
  }
  if (out.size() > most) {
    out.resize(most);
  }
  return out;
}

// Cuts the list after the line at which its entries together would read more than
// kMostEntryBytes, counting lines roughly (any CR or LF ends one): a bound on time, not a
// reading of the list.
void boundTheWork(Scenario& scenario) {
  std::size_t work = 0;
  std::size_t start = 0;
  for (std::size_t at = 0; at < scenario.list.size(); ++at) {
    if (scenario.list[at] != '\r' && scenario.list[at] != '\n') {
      continue;
    }
    std::string name = scenario.list.substr(start, at - start);
    std::erase(name, '\0');
    work += 1024;
    for (std::size_t file = 0; file < scenario.names.size(); ++file) {
      if (scenario.names[file] == name) {
        work += scenario.files[file].size() * (scenario.device(file) ? 16 : 1);
      }
    }
    if (work > kMostEntryBytes) {
      scenario.list.resize(start);
      return;
    }
    start = at + 1;
  }
}

Scenario scenarioOf(std::string_view input) {
  Scenario scenario;
  scenario.mode = static_cast<std::uint8_t>(input[0]);
  scenario.faultByte = static_cast<std::uint8_t>(input[1]);
  scenario.position = static_cast<std::uint8_t>(input[2]);
  scenario.readByte = static_cast<std::uint8_t>(input[3]);
  input.remove_prefix(4);
  std::vector<std::string_view> sections;
  for (;;) {
    const std::size_t mark = input.find(kSectionMark);
    sections.push_back(input.substr(0, mark));
    if (mark == std::string_view::npos || sections.size() == 1 + kFileNames.size()) {
      break;
    }
    input.remove_prefix(mark + kSectionMark.size());
  }
  scenario.list = expand(sections[0], kMostListBytes);
  for (std::size_t file = 1; file < sections.size(); ++file) {
    std::string_view section = sections[file];
    // "@@=NAME" and a line end name the file, so that a name may hold what a listing must
    // escape: a file named by a list line has to exist for its entry to be listed. The list,
    // the outputs and a name given already keep theirs.
    std::string name(kFileNames[file - 1]);
    if (section.starts_with(kNameMark)) {
      const std::size_t end = section.find('\n');
      std::string_view given = section.substr(kNameMark.size(), end - kNameMark.size());
      if (given.ends_with('\r')) {
        given.remove_suffix(1);
      }
      section.remove_prefix(end == std::string_view::npos ? section.size() : end + 1);
      const bool taken =
          given == kListName ||
          std::any_of(kOutputs.begin(), kOutputs.end(),
                      [given](const OutputChoice& output) { return given == output.file; }) ||
          std::find(scenario.names.begin(), scenario.names.end(), given) != scenario.names.end();
      if (!given.empty() && given.size() <= 255 && !taken) {
        name = given;
      }
    }
    if (std::find(scenario.names.begin(), scenario.names.end(), name) != scenario.names.end()) {
      continue;  // a default name that a file before took
    }
    scenario.names.push_back(name);
    scenario.files.push_back(expand(section, kMostFileBytes));
  }
  boundTheWork(scenario);
  return scenario;
}

void addFiles(MemoryFileSystem& files, const Scenario& scenario, std::string_view list) {
  files.add(kListName, list);
  for (std::size_t file = 0; file < scenario.files.size(); ++file) {
    files.add(scenario.names[file], scenario.files[file],
              scenario.device(file) ? FileKind::Stream : FileKind::Disk);
  }
  files.setReadPieceSize(scenario.piece());
}

void addFault(MemoryFileSystem& files, const Scenario& scenario) {
  const std::size_t bytes = scenario.position;
  // Output faults reach past the first 64 KiB block.
  const std::size_t outputBytes = bytes * 521;
  switch (scenario.fault()) {
    case Fault::None:
      break;
    case Fault::RefuseOpening:
      files.failOpening(scenario.faultFile(),
                        (scenario.faultByte & 0x40) != 0 ? IoFault::Locked : IoFault::AccessDenied);
      break;
    case Fault::FailReading:
      files.failReading(scenario.faultFile(), bytes, IoFault::Failed);
      break;
    case Fault::FailWriting:
      files.failWriting(scenario.output().file, outputBytes, IoFault::DiskFull);
      break;
    case Fault::DiskFull:
      files.setFreeSpace(outputBytes);
      break;
    case Fault::FailClosing:
      files.failClosing(scenario.output().file, IoFault::DiskFull);
      break;
    case Fault::FailListing:
      files.failReading(kListName, bytes, IoFault::Failed);
      break;
    case Fault::Interrupted:
      files.interruptWriting(scenario.output().file, static_cast<int>(bytes % 4) + 1);
      break;
  }
}

struct Outcome {
  int status = 0;
  std::string shown;  // standard output: a failure's message
  std::string note;   // standard error
  std::string output;
  bool outputExists = false;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

// One machine: its files outlive a run, so that a second run finds what the first left.
struct World {
  MemoryFileSystem files;
  Outcome run(const Scenario& scenario) {
    MemoryStandardOutput output;
    MemoryStandardError errors;
    FakeKeyboard keyboard;
    keyboard.terminal = false;
    FakeClock clock;
    MemoryDisplay display;
    Outcome outcome;
    outcome.status =
        wadroll::run(scenario.command(), {files, output, keyboard, clock, errors, display});
    outcome.shown = output.bytes();
    outcome.note = errors.bytes();
    if (scenario.output().file.empty()) {
      outcome.output = files.standardOutput;
      outcome.outputExists = true;
    } else if (const std::optional<std::string> written = files.contents(scenario.output().file)) {
      outcome.output = *written;
      outcome.outputExists = true;
    }
    return outcome;
  }
};

// WHOLE_RUN_TRACE=1 shows every run of an input, to see which paths a seed takes.
void trace(const Scenario& scenario, bool withFault, std::string_view list,
           const Outcome& outcome) {
  static const bool tracing = std::getenv("WHOLE_RUN_TRACE") != nullptr;
  if (tracing) {
    std::fprintf(stderr, "run \"%s\"%s, list of %zu bytes: status %d, output %zu bytes%s%s",
                 scenario.command().c_str(), withFault ? " with its fault" : "", list.size(),
                 outcome.status, outcome.output.size(), outcome.note.empty() ? "\n" : ": ",
                 outcome.note.c_str());
  }
}

Outcome runScenario(const Scenario& scenario, bool withFault, std::string_view list) {
  World world;
  addFiles(world.files, scenario, list);
  if (withFault) {
    addFault(world.files, scenario);
  }
  const Outcome outcome = world.run(scenario);
  trace(scenario, withFault, list, outcome);
  return outcome;
}

bool succeeded(const Scenario& scenario, int status) {
  return status == 0 || (scenario.lint() && status == 1);
}

bool failed(int status) {
  return status >= 5 && status <= 76;
}

// ---- The list lines -------------------------------------------------------------------------

struct ListLines {
  std::vector<std::string> lines;
  bool tooLong = false;  // the reading ended at a line longer than a reader hands out
};

// The list as the listing reads it, compared with the cutting of the read-ahead, whole and in
// pieces.
ListLines listLinesOf(const Scenario& scenario, std::string_view list) {
  ListLines read;
  {
    MemoryFileSystem files;
    files.add(kListName, list);
    files.setReadPieceSize(scenario.piece());
    FileTable table(files);
    try {
      TextReader& reader = table.openForReading(kListName, 1);
      while (!reader.atEnd()) {
        read.lines.emplace_back(reader.readLine());
      }
    } catch (const RunError& failure) {
      require(failure.number() == ErrorNumber::IllegalFunctionCall, "list reading fails");
      read.tooLong = true;
    }
  }
  for (const std::size_t piece : {list.size() + 1, scenario.piece() + 1, std::size_t{4096}}) {
    ListLineCutter cutter;
    std::vector<std::string> cut;
    const auto take = [&cut](std::string_view line) { cut.emplace_back(line); };
    bool going = true;
    for (std::size_t at = 0; going && at < list.size(); at += piece) {
      going = cutter.cut(list.substr(at, piece), take);
    }
    if (going) {
      cutter.finish(take);
    }
    require(cut == read.lines, "the cut list lines differ from the read ones");
    require(!read.tooLong || !going, "the cutting goes on past a line too long to read");
  }
  return read;
}

std::string joinedLines(const std::vector<std::string>& lines, std::size_t count) {
  std::string list;
  for (std::size_t line = 0; line < count; ++line) {
    list.append(lines[line]).append("\r\n");
  }
  return list;
}

// ---- The entries the listing shows ----------------------------------------------------------

class Entries {
 public:
  explicit Entries(const Scenario& scenario) : scenario_(scenario) {
    addFiles(files_, scenario, scenario.list);
  }
  // The entry as the run's reading gives it, decoded under /UTF8.
  const WadEntry& of(const std::string& path) {
    auto found = entries_.find(path);
    if (found != entries_.end()) {
      return found->second;
    }
    FileTable table(files_);
    WadEntry entry;
    try {
      if (scenario_.tidy()) {
        extractTidyEntry(table, path, entry);
      } else {
        extractEntry(table, path, entry);
      }
    } catch (const RunError&) {
      fail("an entry of a successful run cannot be read");
    }
    if (scenario_.utf8()) {
      WadEntry decoded;
      decodeEntry(entry, decoded);
      entry = decoded;
    }
    return entries_.emplace(path, entry).first->second;
  }

 private:
  const Scenario& scenario_;
  MemoryFileSystem files_;
  std::map<std::string, WadEntry> entries_;
};

// ---- The forms ------------------------------------------------------------------------------

std::vector<std::string_view> linesOf(std::string_view text, std::string_view end) {
  std::vector<std::string_view> lines;
  require(text.empty() || text.ends_with(end), "the output ends inside a line");
  while (!text.empty()) {
    const std::size_t at = text.find(end);
    const std::string_view line = text.substr(0, at);
    require(line.find_first_of("\r\n") == std::string_view::npos, "a line end inside a line");
    lines.push_back(line);
    text.remove_prefix(at + end.size());
  }
  return lines;
}

// Element content back to the text it shows; only & < > are written as references there.
std::string unescapedText(std::string_view text) {
  std::string out;
  require(text.find('>') == std::string_view::npos, "a raw > in element content");
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '&') {
      out.push_back(text[at]);
      continue;
    }
    const std::string_view rest = text.substr(at);
    if (rest.starts_with("&amp;")) {
      out.push_back('&');
      at += 4;
    } else if (rest.starts_with("&lt;")) {
      out.push_back('<');
      at += 3;
    } else if (rest.starts_with("&gt;")) {
      out.push_back('>');
      at += 3;
    } else {
      fail("a bare & in element content");
    }
  }
  return out;
}

// An unquoted attribute value back to its text: nothing in it may end or break the value.
std::string unescapedAttribute(std::string_view value) {
  require(value.find_first_of(std::string_view(" \t\n\f\r\"'=`<>\0", 12)) == std::string_view::npos,
          "a byte that ends an unquoted attribute");
  std::string out;
  for (std::size_t at = 0; at < value.size(); ++at) {
    if (value[at] != '&') {
      out.push_back(value[at]);
      continue;
    }
    const std::size_t end = value.find(';', at);
    require(end != std::string_view::npos, "a bare & in an attribute");
    const std::string_view name = value.substr(at + 1, end - at - 1);
    if (name == "amp") {
      out.push_back('&');
    } else if (name == "lt") {
      out.push_back('<');
    } else if (name == "gt") {
      out.push_back('>');
    } else if (name == "quot") {
      out.push_back('"');
    } else {
      require(name.size() >= 2 && name.size() <= 4 && name[0] == '#', "an unknown reference");
      int code = 0;
      for (const char digit : name.substr(1)) {
        require(isAsciiDigit(digit), "an unknown reference");
        code = code * 10 + (digit - '0');
      }
      require(code < 128, "a reference beyond ASCII");
      out.push_back(static_cast<char>(code));
    }
    at = end;
  }
  return out;
}

// A quoted file:// URL back to the path it names.
std::string decodedUrl(std::string_view url) {
  std::string out;
  const auto hex = [](char c) {
    require((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'), "a bad percent escape");
    return c <= '9' ? c - '0' : c - 'A' + 10;
  };
  for (std::size_t at = 0; at < url.size(); ++at) {
    const char c = url[at];
    if (c == '%') {
      require(at + 2 < url.size(), "a percent escape cut short");
      out.push_back(static_cast<char>(hex(url[at + 1]) * 16 + hex(url[at + 2])));
      at += 2;
      continue;
    }
    require(isAsciiLetter(c) || isAsciiDigit(c) || c == '-' || c == '.' || c == '_' || c == '~' ||
                c == '/' || c == ':',
            "a byte left raw in the URL");
    out.push_back(c);
  }
  return out;
}

// The tags and the texts between them: texts[i] comes before tags[i], and one more text ends it.
// The elements of a line and the texts between them. The isolates that /UTF8 puts around a
// field (<bdi>) are counted apart and their texts joined to those around them, so that a row
// has the same elements whether a field is isolated or not.
struct Tagged {
  std::vector<std::string_view> tags;
  std::vector<std::string> texts;
  std::size_t isolates = 0;
};

Tagged taggedOf(std::string_view line) {
  Tagged tagged;
  bool inIsolate = false;
  bool joinNext = false;
  for (;;) {
    const std::size_t open = line.find('<');
    if (joinNext) {
      tagged.texts.back().append(line.substr(0, open));
    } else {
      tagged.texts.emplace_back(line.substr(0, open));
    }
    if (open == std::string_view::npos) {
      require(!inIsolate, "an isolate that is not closed");
      return tagged;
    }
    const std::size_t close = line.find('>', open);
    require(close != std::string_view::npos, "a tag that is not closed");
    const std::string_view tag = line.substr(open + 1, close - open - 1);
    joinNext = tag == "bdi" || tag == "/bdi";
    if (joinNext) {
      require(inIsolate == (tag == "/bdi"), "an isolate inside an isolate, or a lone end");
      inIsolate = !inIsolate;
      tagged.isolates += inIsolate ? 1 : 0;
    } else {
      require(!inIsolate, "an element inside an isolate");
      tagged.tags.push_back(tag);
    }
    line.remove_prefix(close + 1);
  }
}

// A field as the listing shows it, and whether it is an isolate of its own: under /UTF8 a field
// that may change the direction of text is, its text made safe to stand in one.
struct Field {
  std::string text;
  bool isolated = false;
};

Field fieldShown(const Scenario& scenario, std::string_view text) {
  if (!scenario.utf8() || !mayChangeDirection(text)) {
    return {scenario.shown(text), false};
  }
  std::string isolated;
  appendIsolatable(isolated, text);
  return {scenario.shown(isolated), true};
}

std::string flagLine(const WadEntry& entry) {
  return entry.episode + " " + entry.playModes + entry.newContent;
}

void checkHtml(const Scenario& scenario, std::string_view output,
               const std::vector<std::string>& paths, Entries& entries) {
  const bool utf8 = scenario.utf8();
  const std::vector<std::string_view> lines = linesOf(output, "\r\n");
  std::size_t at = 0;
  const auto next = [&]() -> std::string_view {
    require(at < lines.size(), "the listing ends early");
    return lines[at++];
  };
  require(next() == (utf8 ? "<HTML><META charset=\"utf-8\"><TITLE>Doom Wad TxT's</TITLE><BODY "
                            "bgcolor=#FFFFFF>"
                          : "<HTML><TITLE>Doom Wad TxT's</TITLE><BODY bgcolor=#FFFFFF>"),
          "the first heading line");
  require(next() == "<TABLE border=0 width=100%><TR><TD>Name</TD><TD>Misc</TD><TD>Desc</TD></TR>",
          "the second heading line");
  for (std::size_t row = 0; row < paths.size(); ++row) {
    const std::string& path = paths[row];
    const WadEntry& entry = entries.of(path);
    const std::string cell = std::string("TD bgcolor=") + (row % 2 == 0 ? "#FFFFFF" : "#B8C880");

    const Tagged name = taggedOf(next());
    const Field title = fieldShown(scenario, entry.title);
    const Field fileName = fieldShown(scenario, entry.fileName);
    const Field pathText = fieldShown(scenario, path);
    require(name.tags.size() == 4 && name.tags[0] == "TR" && name.tags[1] == cell &&
                name.tags[3] == "/a",
            "the elements of the Name cell");
    require(name.texts[0].empty() && name.texts[1].empty() && name.texts[4] == ")",
            "text outside the Name cell's elements");
    require(
        unescapedText(name.texts[2]) == title.text + scenario.shown(" (") + fileName.text + ", ",
        "the title and file name");
    const std::string linkText = unescapedText(name.texts[3]);
    const std::string_view link = name.tags[2];
    if (utf8) {
      constexpr std::string_view kOpen = "a Href=\"file://";
      require(link.starts_with(kOpen) && link.ends_with('"') && link.size() > kOpen.size(),
              "the link's quoted URL");
      const std::string_view url = link.substr(kOpen.size(), link.size() - kOpen.size() - 1);
      const std::string expected = path.starts_with('/') ? path : "/" + path;
      require(decodedUrl(url) == expected, "the URL names another file");
      require(!isValidUtf8(path) || linkText == pathText.text, "the link's UTF-8 text");
      require(!isValidUtf8(path) || name.isolates == std::size_t{title.isolated} +
                                                         fileName.isolated + pathText.isolated,
              "the isolates of the Name cell");
    } else {
      constexpr std::string_view kOpen = "a Href=file://";
      require(link.starts_with(kOpen), "the link's target");
      require(unescapedAttribute(link.substr(kOpen.size())) == path, "the link names another file");
      require(linkText == scenario.shown(path), "the link's text");
    }

    const Tagged misc = taggedOf(next());
    require(misc.tags.size() == 4 && misc.tags[0] == "/TD" && misc.tags[1] == cell &&
                misc.tags[2] == "/TD" && misc.tags[3] == cell,
            "the elements of the Misc cell");
    require(misc.texts[0].empty() && misc.texts[1].empty() && misc.texts[3].empty() &&
                misc.texts[4].empty(),
            "text outside the Misc cell");
    const Field episode = fieldShown(scenario, entry.episode);
    require(unescapedText(misc.texts[2]) ==
                episode.text + scenario.shown(flagLine(entry).substr(entry.episode.size())),
            "the flags");
    require(misc.isolates == std::size_t{episode.isolated}, "the isolates of the Misc cell");

    for (const std::string& slot : entry.description) {
      const Tagged line = taggedOf(next());
      const Field shown = fieldShown(scenario, slot);
      require(line.tags.empty() && line.isolates == std::size_t{shown.isolated},
              "an element in the description");
      require(unescapedText(line.texts[0]) == shown.text, "a description line");
    }
    if (entry.description[0].empty()) {
      require(next() == "-", "the mark of an empty description");
    }
    require(next() == "</TD></TR>", "the end of a row");
  }
  require(next() == "</TABLE></BODY></HTML>", "the closing");
  require(at == lines.size(), "lines after the closing");
}

void checkPlainText(const Scenario& scenario, std::string_view output,
                    const std::vector<std::string>& paths, Entries& entries) {
  const bool utf8 = scenario.utf8();
  const std::vector<std::string_view> lines = linesOf(output, "\r\n");
  std::size_t at = 0;
  const auto next = [&]() -> std::string_view {
    require(at < lines.size(), "the listing ends early");
    return lines[at++];
  };
  require(next() == "WadRoll wad data listings:" && next().empty(), "the heading");
  std::string separator;
  for (int mark = 0; mark < 25; ++mark) {
    separator += utf8 ? "\xE2\x94\x80" : "\xC4";
  }
  for (const std::string& path : paths) {
    const WadEntry& entry = entries.of(path);
    require(next() == scenario.shown(entry.title + " (" + entry.fileName + ")"), "the title line");
    const std::string_view pathLine = next();
    require((utf8 && !isValidUtf8(path)) || pathLine == scenario.shown(path), "the path line");
    require(next() == scenario.shown(flagLine(entry)), "the flag line");
    for (const std::string& slot : entry.description) {
      if (!slot.empty()) {
        require(next() == scenario.shown(slot), "a description line");
      }
    }
    require(next() == separator, "the separator");
  }
  require(at == lines.size(), "lines after the last entry");
}

void checkReport(const Scenario& scenario, const Outcome& outcome, std::size_t listed) {
  const std::string_view report = outcome.output;
  require(report.ends_with('\n'), "the report ends inside a line");
  const std::size_t start = report.find_last_of('\n', report.size() - 2);
  const std::string_view last =
      report.substr(start == std::string_view::npos ? 0 : start + 1, std::string_view::npos);
  const std::string counted =
      std::to_string(listed) + (listed == 1 ? " file listed, " : " files listed, ");
  require(last.starts_with(counted), "the report's count of files");
  require((outcome.status == 0) == last.ends_with("; no problems\n"),
          "the status and the problems counted");
  (void)scenario;
}

// The output of a successful run, for its form.
void checkSuccess(const Scenario& scenario, const Outcome& outcome,
                  const std::vector<std::string>& paths, Entries& entries) {
  require(outcome.shown.empty() && outcome.note.empty(), "a successful run shows something");
  require(outcome.outputExists, "a successful run leaves no output");
  if (scenario.lint()) {
    checkReport(scenario, outcome, paths.size());
    return;
  }
  if (scenario.utf8()) {
    require(isValidUtf8(outcome.output), "a /UTF8 listing is not valid UTF-8");
  }
  if (scenario.output().html) {
    checkHtml(scenario, outcome.output, paths, entries);
  } else {
    checkPlainText(scenario, outcome.output, paths, entries);
  }
}

// ---- Failures -------------------------------------------------------------------------------

struct Place {
  int operation = 0;
  int channel = 0;
  long listLine = 0;  // 0: the note names no list line
};

Place placeOf(const Outcome& outcome) {
  constexpr std::string_view kAddress = " at address 0000:";
  const std::size_t at = outcome.shown.find(kAddress);
  require(at != std::string::npos && at + kAddress.size() + 4 <= outcome.shown.size(),
          "a failure without its message");
  const std::string digits = outcome.shown.substr(at + kAddress.size(), 4);
  Place place;
  place.operation = std::stoi(digits.substr(0, 2), nullptr, 16);
  place.channel = std::stoi(digits.substr(2, 2), nullptr, 16);
  const std::string_view note = std::string_view(outcome.note).substr(0, outcome.note.find('\n'));
  constexpr std::string_view kListLine = " (list line ";
  const std::size_t line = note.rfind(kListLine);
  if (line != std::string_view::npos) {
    place.listLine = std::atol(note.data() + line + kListLine.size());
  }
  return place;
}

// What a run of the list cut to its first `count` lines leaves before its closing.
std::string listingBefore(const Scenario& scenario, const std::vector<std::string>& lines,
                          std::size_t count, const std::vector<std::string>& paths,
                          Entries& entries) {
  const Outcome cut = runScenario(scenario, false, joinedLines(lines, count));
  if (count == 0) {
    // An empty list fails on its first read, after the heading.
    require(cut.status == static_cast<int>(ErrorNumber::InputPastEndOfFile),
            "an empty list does not fail on its first read");
    return cut.output;
  }
  require(succeeded(scenario, cut.status), "the list cut before a failing entry fails");
  checkSuccess(scenario, cut, std::vector<std::string>(paths.begin(), paths.begin() + count),
               entries);
  std::string before = cut.output;
  if (scenario.lint()) {
    before.resize(before.find_last_of('\n', before.size() - 2) + 1);
  } else if (scenario.output().html) {
    constexpr std::string_view kClosing = "</TABLE></BODY></HTML>\r\n";
    require(std::string_view(before).ends_with(kClosing), "the closing");
    before.resize(before.size() - kClosing.size());
  }
  return before;
}

// A run without an injected fault that failed: what it left against the list cut before the
// place of the failure.
void checkFailure(const Scenario& scenario, const Outcome& outcome, const ListLines& list,
                  Entries& entries) {
  const Place place = placeOf(outcome);
  const auto op = static_cast<FailingOperation>(place.operation);
  if (place.channel == 1) {
    // The list failed to give its next line: every line before it was listed.
    require(outcome.output ==
                listingBefore(scenario, list.lines, list.lines.size(), list.lines, entries),
            "a failing list leaves other than the entries before");
    return;
  }
  if (place.listLine < 1 || static_cast<std::size_t>(place.listLine) > list.lines.size()) {
    return;  // the output's own open or close; nothing to cut
  }
  const std::string before = listingBefore(
      scenario, list.lines, static_cast<std::size_t>(place.listLine - 1), list.lines, entries);
  if (place.channel == 2) {
    require(outcome.output == before, "a failing entry leaves other than the entries before it");
  } else if (op == FailingOperation::WriteLine) {
    // The entry's lines before the one too long are written.
    require(outcome.output.starts_with(before), "a failing line loses the entries before it");
    // The limit counts a line as it reads without escaping or decoding: only an entry whose
    // own text is that long can fail, whatever the references and the UTF-8 make of it.
    if (!scenario.lint() && outcome.status == static_cast<int>(ErrorNumber::IllegalFunctionCall)) {
      const std::string& path = list.lines[static_cast<std::size_t>(place.listLine - 1)];
      const WadEntry& entry = entries.of(path);
      const std::size_t longest =
          std::max(entry.title.size() + entry.fileName.size() + 2 * path.size() + 64,
                   entry.episode.size() + 16);
      require(longest > kLongestWrittenLine, "a line within the limit fails as too long");
    }
    require(!scenario.output().html ||
                outcome.output.find("</TD></TR>\r\n", before.size()) == std::string::npos,
            "a failing entry is written whole");
  }
}

// ---- The readings side by side --------------------------------------------------------------

void traceEntries(std::size_t file, const WadEntry& classic, const WadEntry& loose) {
  if (std::getenv("WHOLE_RUN_TRACE") == nullptr) {
    return;
  }
  const auto show = [](const char* reading, const WadEntry& entry) {
    std::fprintf(stderr, "%s: [%s] [%s] [%s] [%s] [%s]", reading, entry.title.c_str(),
                 entry.fileName.c_str(), entry.episode.c_str(), entry.playModes.c_str(),
                 entry.newContent.c_str());
    for (const std::string& slot : entry.description) {
      std::fprintf(stderr, " [%s]", slot.c_str());
    }
    std::fprintf(stderr, "\n");
  };
  std::fprintf(stderr, "a clean file %zu read two ways\n", file + 1);
  show("classic", classic);
  show("loose", loose);
}

void checkCleanFilesAgree(const Scenario& scenario) {
  for (std::size_t file = 0; file < scenario.files.size(); ++file) {
    if (scenario.device(file)) {
      continue;  // the look at the bytes needs a disk file
    }
    const std::string_view bytes = scenario.files[file];
    MemoryFileSystem files;
    files.add("WAD.TXT", bytes);
    FileTable table(files);
    WadEntry loose;
    try {
      extractTidyEntry(table, "WAD.TXT", loose);
    } catch (const RunError&) {
      continue;
    }
    WadEntry classic;
    std::optional<ErrorNumber> classicFailure;
    try {
      extractEntry(table, "WAD.TXT", classic);
    } catch (const RunError& failure) {
      classicFailure = failure.number();
    }
    if (lintDescription(bytes, {loose, classic, classicFailure}, codePageNote).empty()) {
      require(!classicFailure, "a clean file fails the classic reading");
      if (!(classic == loose)) {
        traceEntries(file, classic, loose);
        fail("the readings differ on a clean file");
      }
    }
  }
}

// ---- File names -----------------------------------------------------------------------------

std::filesystem::path scratchTree;

bool acceptableByRule(std::string_view name) {
  constexpr std::string_view kRefused = "*?\"+,;<=>[]|";
  for (std::size_t at = 0; at < name.size(); ++at) {
    const auto byte = static_cast<unsigned char>(name[at]);
    if (byte < 32 || kRefused.find(name[at]) != std::string_view::npos ||
        (name[at] == ':' && !(at == 1 && isAsciiLetter(name[0])))) {
      return false;
    }
  }
  return true;
}

ReservedDevice deviceByRule(std::string_view name) {
  if (name.size() < 5 || name[4] != ':') {
    return ReservedDevice::None;
  }
  std::string word;
  for (const char c : name.substr(0, 4)) {
    word.push_back(asciiUpper(c));
  }
  if (word == "KYBD")
    return ReservedDevice::Keyboard;
  if (word == "SCRN")
    return ReservedDevice::Screen;
  if (word == "CONS")
    return ReservedDevice::StandardOutput;
  if (word == "LPT1" || word == "LPT2" || word == "LPT3")
    return ReservedDevice::Printer;
  if (word == "COM1" || word == "COM2")
    return ReservedDevice::SerialPort;
  if (word == "PIPE")
    return ReservedDevice::Pipe;
  return ReservedDevice::None;
}

bool lexists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return asciiLower(x) == asciiLower(y);
         });
}

// The letter-case lookup as its header gives it: each missing part replaced by the first entry of
// its directory, in byte order, that matches it regardless of the case of A-Z; from a part
// without a match on, the rest as given.
std::string lookedUpByRule(const std::string& path) {
  if (lexists(path)) {
    return path;
  }
  std::string result = path.starts_with('/') ? "/" : "";
  std::size_t start = result.size();
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) {
      end = path.size();
    }
    const std::string part = path.substr(start, end - start);
    if (!part.empty()) {
      std::string chosen = part;
      if (part != "." && part != ".." && !lexists(result + part)) {
        std::string best;
        std::error_code error;
        for (std::filesystem::directory_iterator entry(result.empty() ? "." : result, error), last;
             !error && entry != last; entry.increment(error)) {
          const std::string candidate = entry->path().filename().string();
          if (sameIgnoringCase(candidate, part) && (best.empty() || candidate < best)) {
            best = candidate;
          }
        }
        if (best.empty()) {
          return result + path.substr(start);
        }
        chosen = best;
      }
      result += chosen;
      if (end < path.size()) {
        result += '/';
      }
    }
    start = end + 1;
  }
  return result;
}

void checkFileName(std::string_view name) {
  require(isAcceptableFileName(name) == acceptableByRule(name), "isAcceptableFileName");
  require(reservedDevice(name) == deviceByRule(name), "reservedDevice");
  // A drive letter stands for the root, and a backslash separates directories as a slash does.
  std::string_view rest = name;
  const bool drive = rest.size() >= 2 && rest[1] == ':' && isAsciiLetter(rest[0]);
  if (drive) {
    rest.remove_prefix(2);
  }
  std::string expected = rest.empty() ? "." : std::string(rest);
  std::replace(expected.begin(), expected.end(), '\\', '/');
  std::string path = "kept memory";
  const bool asNamed = assignPlatformPath(path, name);
  require(path == expected && path == platformPath(name), "the platform path");
  require(asNamed == (!drive && !rest.empty() && rest.find('\\') == std::string_view::npos),
          "whether the path is the name itself");
  // The lookup inside the scratch tree only: a path from the root, or one that climbs out, would
  // look through the machine's own directories.
  if (scratchTree.empty() || path.starts_with('/') || path.find("..") != std::string::npos ||
      path.find('\0') != std::string::npos || path.size() > 512) {
    return;
  }
  const std::string inTree = scratchTree.string() + "/" + path;
  const std::string found = matchLetterCase(inTree);
  require(found == lookedUpByRule(inTree), "the letter-case lookup");
}

void makeScratchTree() {
  std::error_code error;
  const std::filesystem::path root =
      std::filesystem::temp_directory_path(error) /
      ("wadroll-whole-run-" + std::to_string(std::random_device{}()));
  if (error) {
    return;
  }
  // Names in mixed case; a directory twice in two cases, the first in byte order without the
  // file that the second holds, since the lookup settles each part on its own.
  for (const char* directory : {"WADS", "wads", "Deep/Er"}) {
    std::filesystem::create_directories(root / directory, error);
  }
  for (const char* file : {"Keep.Txt", "A.TXT", "a.txt", "WADS/Mines.TXT", "WADS/mines.txt",
                           "wads/Only.Here", "Deep/Er/FILE.TXT"}) {
    std::ofstream(root / file) << "Title\r\n";
  }
  scratchTree = root;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(scratchTree, ignored);
  });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  makeScratchTree();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) {
    return 0;
  }
  const Scenario scenario = scenarioOf(std::string_view(reinterpret_cast<const char*>(data), size));
  const ListLines list = listLinesOf(scenario, scenario.list);
  std::set<std::string_view> names;
  for (const std::string& line : list.lines) {
    if (names.size() < 16 && names.insert(line).second) {
      checkFileName(line);
    }
  }
  checkCleanFilesAgree(scenario);

  const bool faulty = scenario.fault() != Fault::None;
  const Outcome first = runScenario(scenario, faulty, scenario.list);
  require(first.status < 128, "a run stopped with no signal");
  require(runScenario(scenario, faulty, scenario.list) == first, "the same run differs");
  const bool readsOwnOutput =
      !scenario.output().file.empty() &&
      std::find(list.lines.begin(), list.lines.end(), scenario.output().file) != list.lines.end();
  // Over an output file that holds something already, up to twice the first block, and then
  // once more over what that run left: the old bytes are gone either way. Unless the list reads
  // the output itself, or the disk's room counts the old bytes.
  if (!readsOwnOutput && !scenario.output().file.empty() && scenario.fault() != Fault::DiskFull) {
    World world;
    addFiles(world.files, scenario, scenario.list);
    if (scenario.position != 0) {
      world.files.add(scenario.output().file, std::string(scenario.position * 521u, 'x'));
    }
    if (faulty) {
      addFault(world.files, scenario);
    }
    require(world.run(scenario) == first, "a run over an older output differs");
    require(world.run(scenario) == first, "a run over its own earlier output differs");
  }

  const Outcome healthy = faulty ? runScenario(scenario, false, scenario.list) : first;
  // A /LINT report goes on past a description file it cannot open or read, with a line for it
  // in place of the file's findings, so a later failure leaves no prefix of the healthy report.
  const bool reportGoesOn = scenario.lint() && (scenario.fault() == Fault::RefuseOpening ||
                                                scenario.fault() == Fault::FailReading);
  if (faulty && failed(first.status) && !reportGoesOn) {
    require(healthy.output.starts_with(first.output),
            "a failing run leaves other than a prefix of the run without the fault");
  }
  if (faulty && succeeded(scenario, first.status) && !scenario.lint()) {
    require(first == healthy, "a fault that never struck changes the run");
  }
  // A list that names the output file lists the output as it is being written; what that holds
  // depends on how much of it has gone out, which is the writer's business, not the listing's.
  // A list that names itself reads its own lines as a description, and a list cut to its first
  // lines is another file: its report of itself differs, so no cut list stands for it.
  const bool readsOwnList =
      std::any_of(list.lines.begin(), list.lines.end(), [](const std::string& line) {
        const std::string_view name =
            std::string_view(line).substr(line.find_last_of("/\\:") + 1);
        return std::equal(name.begin(), name.end(), kListName.begin(), kListName.end(),
                          [](char a, char b) {
                            return std::toupper(static_cast<unsigned char>(a)) ==
                                   std::toupper(static_cast<unsigned char>(b));
                          });
      });
  if (readsOwnOutput || readsOwnList) {
    return 0;
  }
  Entries entries(scenario);
  if (succeeded(scenario, healthy.status)) {
    checkSuccess(scenario, healthy, list.lines, entries);
  } else {
    require(failed(healthy.status), "a run ends with no known status");
    require(!healthy.note.empty(), "a failure without its note");
    checkFailure(scenario, healthy, list, entries);
  }
  return 0;
}
