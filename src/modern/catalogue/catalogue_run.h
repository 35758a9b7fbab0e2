// runCatalogue: one run of the modern form. It finds the description files of the paths it is
// given, reads each into an AddOn, writes the records in the chosen format and replaces the old
// output only once the new one is whole. A file that cannot be read is one line on standard
// error and the run goes on; every failure of the run is reported here and nowhere below.
#pragma once

#include "reading/archives/archive_file.h"
#include "modern/catalogue/catalogue_request.h"
#include "platform/collection_files.h"
#include "platform/standard_error.h"
#include "platform/standard_output.h"

namespace wadroll {

struct CatalogueWorld {
  CollectionFiles& files;
  Archives& archives;
  StandardOutput& output;
  StandardError& errors;
};

int runCatalogue(const CatalogueRequest& request, CatalogueWorld& world);

}  // namespace wadroll
