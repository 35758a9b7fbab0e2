// The modern page's style sheet and script, inlined into every page so that it loads nothing
// from elsewhere. The script reads the records the writer put in the page as JSON and draws
// only the matching ones near the view, so that a page of tens of thousands of add-ons opens
// and filters at once; without script the page's own list of every add-on stays in view.
#pragma once

#include <string_view>

namespace wadroll {

std::string_view pageStyle();
std::string_view pageScript();

}  // namespace wadroll
