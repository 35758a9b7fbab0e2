#include "modern/writers/page_assets.h"

#include <gtest/gtest.h>

namespace wadroll {
namespace {

// Inline in the page, the script ends at the first "</" of "</script", and the style at
// "</style"; neither may load anything.
TEST(PageAssets, InlineAndSelfContained) {
  for (const std::string_view text : {pageScript(), pageStyle()}) {
    EXPECT_EQ(text.find("</"), std::string_view::npos);
    EXPECT_EQ(text.find("<!--"), std::string_view::npos);
    EXPECT_EQ(text.find("url("), std::string_view::npos);
    EXPECT_EQ(text.find("import"), std::string_view::npos);
    EXPECT_EQ(text.find("fetch("), std::string_view::npos);
  }
  // Fields reach the document as text only.
  EXPECT_EQ(pageScript().find("innerHTML"), std::string_view::npos);
  EXPECT_EQ(pageScript().find("eval("), std::string_view::npos);
  EXPECT_EQ(pageScript().find("document.write"), std::string_view::npos);
}

}  // namespace
}  // namespace wadroll
