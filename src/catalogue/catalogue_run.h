// runCatalogue: one run of the modern form. It finds the description files of the paths it is
// given, reads each into an AddOn, writes the records in the chosen format and replaces the old
// output only once the new one is whole. A file that cannot be read is one line on standard
// error and the run goes on; every failure of the run is reported here and nowhere below.
#pragma once

#include "archives/archive_file.h"
#include "catalogue/catalogue_request.h"
#include "textio/collection_files.h"
#include "textio/standard_error.h"
#include "textio/standard_output.h"

namespace wadroll {

struct CatalogueWorld {
  CollectionFiles& files;
  Archives& archives;
  StandardOutput& output;
  StandardError& errors;
};

int runCatalogue(const CatalogueRequest& request, CatalogueWorld& world);

}  // namespace wadroll
