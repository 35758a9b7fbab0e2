// The per-map sections of a description file: a megawad's text that gives each map its own
// block ("Map # : MAP01" over its "Title :" and "Author :", "-=|Map01|=-", "MAP01 - Hall by
// Ann"), so that the template's first Title or Author may be a map's and not the add-on's.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "reading/addon/addon.h"

namespace wadroll {

struct MapSections {
  // Each map's section in the file's order, its title and author as the file's bytes write
  // them; empty unless the sections name two maps or more (a single map's text is the
  // add-on's own).
  std::vector<Level> levels;
  // The line, from 1, where the first section starts; 0 when there are none.
  std::size_t firstLine = 0;
  // The lines, from 1, of the labels read as a map's title or author ("Title : Hall" under
  // "Map # : MAP01").
  std::vector<std::size_t> mapLabelLines;
};

// The sections of `data`, the file's text cut into lines as MemoryLines cuts them.
MapSections mapSectionsOf(std::string_view data);

// The add-on's name as a banner at the head of the file writes it ("=== Alien Vendetta ===",
// "A L | E N S"): the first line of words before `beforeLine` that is no label line, without
// the marks around it; empty when there is none.
std::string bannerTitleOf(std::string_view data, std::size_t beforeLine);

}  // namespace wadroll
