/*
 * Checks which facts archiveFactsOf gives for an add-on read from an archive, for one lying beside
 * an archive and for one with no archive. Each fact is flattened to "label: value", so that
 * wording, order and escaping are compared at once.
 */
#include "modern/writers/archive_facts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/addon_records.h"

namespace wadroll {
namespace {

using testing::makeAddOn;

std::vector<std::string> factsOf(const AddOn& addOn) {
  std::vector<std::string> facts;
  for (const ShownFact& fact : archiveFactsOf(addOn)) {
    facts.push_back(std::string(fact.label) + ": " + fact.value);
  }
  return facts;
}

TEST(ArchiveFacts, EachThatThereIsInTheOrderShown) {
  AddOn inside = makeAddOn("keep.zip", {});
  inside.archive = {"keep.zip", 5000, "docs/keep\xE2\x80\xAE.txt", {"a.wad", "line\nfeed.wad"},
                    {"b.pk3"},  {"fix.deh", "fix.bex"}};
  // This record's path, keep.txt, differs from its archive's, so an Archive line is expected as
  // well; the first case, where both are keep.zip, has none.
  AddOn beside = makeAddOn("keep.txt", {});
  beside.archive = {"keep\x1B.zip", 0, "", {}, {}, {}};
  const struct {
    AddOn addOn;
    std::vector<std::string> facts;
  } cases[] = {
      {inside,
       {"File: keep.zip", "Size: 5000 bytes", "Read from: docs/keep\\u{202E}.txt",
        "WADs: a.wad\nline\\u{A}feed.wad", "PK3s: b.pk3", "DeHackEd patches: fix.deh\nfix.bex"}},
      {beside, {"File: keep\\u{1B}.zip", "Size: 0 bytes", "Archive: keep\\u{1B}.zip"}},
      {makeAddOn("keep.txt", {}), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.addOn.path);
    EXPECT_EQ(factsOf(c.addOn), c.facts);
  }
}

}  // namespace
}  // namespace wadroll
