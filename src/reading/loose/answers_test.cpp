/*
 * Holds both readings of an answer against one table, so that each row shows where they agree and
 * where they part. "Some" turns no play mode on yet names new content; the reverse pair cannot
 * occur, since a yes answer is always new content.
 */
#include "reading/loose/answers.h"

#include <gtest/gtest.h>

namespace wadroll::loose {
namespace {

TEST(Answers, PlayModesAndNewContent) {
  const struct {
    const char* value;
    bool yes;        // a play mode is on
    bool newThings;  // new content is there
  } cases[] = {
      {"Yes", true, true},
      {"y", true, true},
      {"YES..this is what it is FOR", true, true},
      {"Designed for", true, true},
      {"designed for both Continuous & Pistol Start", true, true},
      {"Yes/No", false, false},
      {"No", false, false},
      {"no, now go away", false, false},
      {"None", false, false},
      {"Nope", false, false},
      {"Not yet", false, false},
      {"N/A", false, false},
      {"-", false, false},
      {"\"", false, false},
      {"", false, false},
      {"Player starts only", false, true},
      {"new SFX for the Clusterfiend/Midasfiend.", false, true},
      {"Some", false, true},
      {"99% vanilla plus a couple of all-black textures", false, true},
      {"Nothing", false, false},
      {"Notes", false, true},
  };
  // The expectations do not stop the loop, so one run reports each failing row, and the trace
  // names its value.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(isYesAnswer(c.value), c.yes);
    EXPECT_EQ(namesNewContent(c.value), c.newThings);
  }
}

}  // namespace
}  // namespace wadroll::loose
