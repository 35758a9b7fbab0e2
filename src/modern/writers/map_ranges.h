// The maps a WAD holds as a person reads them in a listing: a run of maps that follow each other
// is written as its first and last, so that the 32 maps of a megawad take one short line.
#pragma once

#include <string>
#include <vector>

namespace wadroll {

// "MAP01-MAP32, MAP99", "E1M1-E1M9, E2M1": `maps` in their order (reading/archives/wad_maps.h), each
// joined to the one before when it is the next map of the same episode or of the MAPxx row.
std::string mapRanges(const std::vector<std::string>& maps);

}  // namespace wadroll
