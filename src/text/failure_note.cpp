#include "text/failure_note.h"

namespace wadroll {
namespace {

// A write that fails for the length of its text or for the memory to hold it.
bool concernsTheText(const RunError& failure) {
  return failure.operation() == FailingOperation::WriteLine &&
         (failure.number() == ErrorNumber::IllegalFunctionCall ||
          failure.number() == ErrorNumber::OutOfStringSpace);
}

// `name` as one line of a terminal shows it unchanged: each control byte, which would move the
// cursor or end the line, as '?'. The bytes are the code page's, not UTF-8: only the bytes
// below 32 and DEL are controls there.
std::string shownClassicName(std::string_view name) {
  if (name.empty()) {
    return "''";
  }
  std::string shown(name);
  for (char& byte : shown) {
    if (static_cast<unsigned char>(byte) < 32 || byte == 127) {
      byte = '?';
    }
  }
  return shown;
}

}  // namespace

std::string failureNote(const RunError& failure, const FileTable& files) {
  const FileTable::Origin origin =
      concernsTheText(failure) ? files.listedEntry() : files.originOf(failure.channel());
  std::string note = "wadroll: ";
  if (origin.named) {
    note.append(shownClassicName(origin.name));
    if (origin.listLine != 0) {
      note.append(" (list line ").append(std::to_string(origin.listLine)).append(")");
    }
    note.append(": ");
  }
  note.append(failure.message());
  note.push_back('\n');
  return note;
}

}  // namespace wadroll
