/*
 * Checks the letter, digit and case functions against fixed expected values, byte by byte.
 */
#include "text/ascii.h"

#include <gtest/gtest.h>

namespace wadroll {
namespace {

// The edges of each range, and bytes above 127 that a locale-aware function might fold.
TEST(Ascii, OnlyAToZHaveCaseAndAreLetters) {
  struct Case {
    char byte;
    bool letter;
    char lower;
    char upper;
  };
  // \xC4 and \xE4 differ by 0x20, as 'A' and 'a' do, and \xC1 is 'A' with the high bit set, so
  // folding by bit alone would show here.
  const Case cases[] = {
      {'A', true, 'a', 'A'},           {'Z', true, 'z', 'Z'},
      {'a', true, 'a', 'A'},           {'z', true, 'z', 'Z'},
      {'@', false, '@', '@'},          {'[', false, '[', '['},
      {'`', false, '`', '`'},          {'{', false, '{', '{'},
      {'0', false, '0', '0'},          {'\xC4', false, '\xC4', '\xC4'},
      {'\xE4', false, '\xE4', '\xE4'}, {'\xC1', false, '\xC1', '\xC1'},
  };
  for (const Case& test : cases) {
    // Through unsigned char, so that \xC4 is traced as 196 and not as -60 where char is signed.
    SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(test.byte)));
    EXPECT_EQ(isAsciiLetter(test.byte), test.letter);
    EXPECT_EQ(asciiLower(test.byte), test.lower);
    EXPECT_EQ(asciiUpper(test.byte), test.upper);
  }
  EXPECT_TRUE(isAsciiDigit('0'));
  EXPECT_TRUE(isAsciiDigit('9'));
  EXPECT_FALSE(isAsciiDigit('/'));
  EXPECT_FALSE(isAsciiDigit(':'));
}

}  // namespace
}  // namespace wadroll
