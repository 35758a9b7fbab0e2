// Reads arbitrary bytes as a description file and aborts when the record breaks the reader's
// promises: every field valid UTF-8 without a zero byte, CR or tab, each line of a value
// trimmed and no empty line at either end; no more labels than fields. The data must also read
// the same with a byte-order mark before it, with anything after a Ctrl-Z at its end, and with
// its lone LFs written as CR LF.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "reading/addon/read_addon.h"
#include "reading/charset/text_decoding.h"

namespace {

void require(bool promise) {
  if (!promise) {
    std::abort();
  }
}

void requireKept(std::string_view value) {
  require(wadroll::isValidUtf8(value));
  require(value.find_first_of(std::string_view("\0\r\t", 3)) == std::string_view::npos);
  if (value.empty()) {
    return;
  }
  require(value.front() != '\n' && value.back() != '\n');
  for (std::size_t start = 0; start <= value.size();) {
    const std::size_t end = std::min(value.find('\n', start), value.size());
    const std::string_view line = value.substr(start, end - start);
    require(line.empty() || (line.front() != ' ' && line.back() != ' '));
    start = end + 1;
  }
}

bool sameRecord(const wadroll::AddOn& a, const wadroll::AddOn& b) {
  return a.fields == b.fields && a.charset == b.charset && a.labelsFound == b.labelsFound;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const wadroll::AddOn addOn = wadroll::readAddOn(bytes);
  for (const std::string& value : addOn.fields) {
    requireKept(value);
  }
  require(addOn.labelsFound <= wadroll::loose::kFieldCount);
  require(wadroll::readsAsTemplate(addOn) == (addOn.labelsFound >= 2));

  const bool hasMark = bytes.starts_with("\xEF\xBB\xBF");
  if (!hasMark) {
    require(sameRecord(addOn, wadroll::readAddOn("\xEF\xBB\xBF" + std::string(bytes))));
  }
  if (!hasMark && bytes.find('\x1A') == std::string_view::npos) {
    require(sameRecord(addOn, wadroll::readAddOn(std::string(bytes) + "\x1ATitle : after")));
  }
  if (bytes.find('\r') == std::string_view::npos) {
    std::string crlf;
    for (const char c : bytes) {
      if (c == '\n') {
        crlf.push_back('\r');
      }
      crlf.push_back(c);
    }
    require(sameRecord(addOn, wadroll::readAddOn(crlf)));
  }
  return 0;
}
