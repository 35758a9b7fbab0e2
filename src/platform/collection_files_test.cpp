/*
 * Checks withoutDotSteps against a table of rooted paths and their expected text.
 */
#include "platform/collection_files.h"

#include <gtest/gtest.h>

#include <string_view>

namespace wadroll {
namespace {

TEST(WithoutDotSteps, TakesOutDotAndDotDotByTheNamesAlone) {
  const struct {
    std::string_view path;
    // Ends in a slash only for the root, which ".." cannot climb above: /a/../../b gives /b.
    std::string_view normal;
  } cases[] = {
      {"/", "/"},
      {"/a/b", "/a/b"},
      {"/a/./b/../c", "/a/c"},
      {"/a//b/", "/a/b"},
      {"/..", "/"},
      {"/a/../../b", "/b"},
      {"/a/b/..", "/a"},
      {"/C:/games/./doom", "/C:/games/doom"},
      {"/.../x", "/.../x"},  // three dots are a name
  };
  for (const auto& c : cases) {
    // A mismatch prints its path, and later rows still run.
    EXPECT_EQ(withoutDotSteps(c.path), c.normal) << c.path;
  }
}

}  // namespace
}  // namespace wadroll
