// The modern form's writers alone: ENTRIES records of the full template (every field filled,
// 2 to 12 description lines, as bench_generate's files give them) written in FORMAT into a sink
// that only counts the bytes, which it prints. What the writing of a listing costs beside the
// reading of its files; `none` makes the records and writes nothing, the floor of the others.
// Usage: bench_writers none|text|html|json|jsonl|csv ENTRIES
#include <cstdio>
#include <cstdlib>
#include <string>

#include "reading/addon/addon.h"
#include "modern/writers/record_writer.h"

namespace {

class CountingSink : public wadroll::ByteSink {
 public:
  void put(std::string_view bytes) override { count_ += bytes.size(); }
  std::size_t count() const { return count_; }

 private:
  std::size_t count_ = 0;
};

wadroll::AddOn recordNumber(long i) {
  using enum wadroll::loose::Field;
  wadroll::AddOn addOn;
  const std::string number = std::to_string(i);
  addOn.path = "d" + std::to_string(i % 100) + "/addon" + number + ".txt";
  addOn.size = 2300;
  for (std::size_t field = 0; field < wadroll::loose::kFieldCount; ++field) {
    addOn.fields[field] = "Value of field " + std::to_string(field) + " for add-on " + number;
  }
  std::string& description = addOn.field(Description);
  description.clear();
  for (long line = 0; line < 2 + i % 11; ++line) {
    description += line == 0 ? "" : "\n";
    description += "Line " + std::to_string(line) +
                   " of a description: a castle, a crypt & a few <secrets> to find.";
  }
  addOn.field(Title) = "Add-on number " + number;
  addOn.field(Author) = "Jane Doe";
  addOn.field(SinglePlayer) = "Yes";
  addOn.field(Deathmatch) = "No";
  return addOn;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view name = argc == 3 ? argv[1] : "";
  const auto format = wadroll::formatNamed(name);
  if (!format && name != "none") {
    std::fprintf(stderr, "usage: bench_writers none|text|html|json|jsonl|csv ENTRIES\n");
    return 2;
  }
  const long entries = std::atol(argv[2]);
  if (!format) {
    std::size_t bytes = 0;
    for (long i = 0; i < entries; ++i) {
      bytes += recordNumber(i).field(wadroll::loose::Field::Description).size();
    }
    std::printf("%zu description bytes\n", bytes);
    return 0;
  }
  CountingSink sink;
  const auto writer = wadroll::makeRecordWriter(*format, sink);
  writer->begin();
  for (long i = 0; i < entries; ++i) {
    writer->write(recordNumber(i));
  }
  writer->end();
  std::printf("%zu bytes\n", sink.count());
}
