/*
 * Runs pairs of entries with nothing but a title set through codePageNote and compares the whole
 * note, for readings that agree, readings that differ and readings without a byte above 127.
 */
#include "app/code_page_note.h"

#include <gtest/gtest.h>

namespace wadroll {
namespace {

WadEntry titled(std::string title) {
  WadEntry entry;
  entry.title = std::move(title);
  return entry;
}

TEST(CodePageNote, NamesTheCharacterSetOfEachReading) {
  // Byte 94 is an o with diaeresis in code page 437 but a closing quote in Windows-1252; 9B is a
  // cent sign in 437 but an o with stroke in 865. The literal is split after 93 because the F of
  // Fire would otherwise be read as one more hex digit.
  const struct {
    const char* what;
    WadEntry classic;
    WadEntry loose;
    const char* note;
  } cases[] = {
      {"both readings in Windows-1252", titled("Unit\xe9 Zero"), titled("Unit\xe9 Zero"),
       "/UTF8 reads them as Windows-1252"},
      {"a code page 437 letter inside a word", titled("Bj\x94rling"), titled("Bj\x94rling"),
       "/UTF8 reads them as code page 437"},
      {"a Norwegian letter inside a word", titled("Bj\x9Brnar"), titled("Bj\x9Brnar"),
       "/UTF8 reads them as code page 865"},
      {"UTF-8", titled("Caf\xc3\xa9"), titled("Caf\xc3\xa9"), "/UTF8 reads them as UTF-8"},
      {"only the loose reading takes the bytes", titled("and the Water"),
       titled("Temple of \x93"
              "Fire\x94"),
       "/UTF8 lists none of them, with /TIDY it reads them as Windows-1252"},
      {"only the classic reading takes them", titled("\xc9\xcd\xcd\xbb"), titled("Fjall"),
       "/UTF8 reads them as code page 437, with /TIDY it lists none of them"},
      {"neither reading lists them", titled("Keep"), titled("Keep"), "/UTF8 lists none of them"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(codePageNote("", {c.loose, c.classic, std::nullopt}), c.note);
  }
}

}  // namespace
}  // namespace wadroll
