/*
 * Checks which `.txt` member is picked as an archive's description, and how member names are
 * sorted by their endings. The cases of a table run through one parameterized test, whose callback
 * stands in for reading a member: it answers from the case's own set of names and records the
 * index it was asked for. One run thus checks the choice, whether it took any reading, and that no
 * member was read twice.
 */
#include "reading/archives/description_member.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace wadroll {
namespace {

struct ChoiceCase {
  std::string label;
  std::string archive;
  std::vector<ArchiveMember> members;
  std::set<std::string> templates;  // the members that read as the template
  std::string chosen;               // empty: none
  bool readsAny = true;             // whether the choice had to read members
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ChoiceCase.
void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.label; }

// With the default size WADs tie, and the first one listed then counts as the main WAD.
ArchiveMember m(std::string name, std::uint64_t size = 10) {
  return {std::move(name), 0, size, false};
}

class DescriptionChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(DescriptionChoice, FollowsTheRule) {
  const ChoiceCase& c = GetParam();
  std::vector<std::size_t> read;
  const auto reads = [&](std::size_t index) {
    read.push_back(index);
    return c.templates.contains(c.members[index].name);
  };
  const auto chosen = descriptionMember(c.archive, c.members, reads);
  EXPECT_EQ(chosen ? c.members[*chosen].name : "", c.chosen);
  EXPECT_EQ(!read.empty(), c.readsAny);
  // The set drops repeats, so the sizes agree only when no index was asked for twice.
  EXPECT_EQ(std::set<std::size_t>(read.begin(), read.end()).size(), read.size());
}

// In MainWadsName castle.wad, at 900 bytes against 5, makes castle.txt win over a text that reads
// as the template. In OnlyTheFirstFewAreRead all nine texts lie equally deep and eight are read,
// so i.txt is never reached and a.txt is the fallback. The labels become test names, so they must
// be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Members, DescriptionChoice,
    ::testing::Values(
        ChoiceCase{"ArchivesName", "Keep.zip", {m("readme.txt"), m("KEEP.TXT"), m("keep.wad")},
                   {"readme.txt"}, "KEEP.TXT", false},
        ChoiceCase{"MainWadsName", "keep-v2.zip",
                   {m("notes.txt"), m("extra.wad", 5), m("castle.txt"), m("castle.wad", 900)},
                   {"notes.txt"}, "castle.txt", false},
        ChoiceCase{"NamedTopMost", "keep.zip", {m("old/keep.txt"), m("keep.txt")}, {}, "keep.txt",
                   false},
        ChoiceCase{"OnlyText", "pack.zip", {m("a.wad"), m("docs/whatever.txt")}, {},
                   "docs/whatever.txt", false},
        ChoiceCase{"TheTemplate", "pack.zip", {m("readme.txt"), m("levels.txt")}, {"levels.txt"},
                   "levels.txt"},
        ChoiceCase{"TopMostTemplate", "pack.zip",
                   {m("a/one.txt"), m("readme.txt"), m("two.txt"), m("three.txt")},
                   {"a/one.txt", "three.txt"}, "three.txt"},
        ChoiceCase{"TopMostWhenNoneIsTheTemplate", "pack.zip",
                   {m("docs/a.txt"), m("b.txt"), m("c.txt")}, {}, "b.txt"},
        ChoiceCase{"OnlyTheFirstFewAreRead", "pack.zip",
                   {m("a.txt"), m("b.txt"), m("c.txt"), m("d.txt"), m("e.txt"), m("f.txt"),
                    m("g.txt"), m("h.txt"), m("i.txt")},
                   {"i.txt"}, "a.txt"},
        ChoiceCase{"NoText", "pack.zip", {m("a.wad"), m("txt"), m(".txt.wad")}, {}, "", false}),
    [](const auto& info) { return info.param.label; });

TEST(MemberKinds, SortsTheAddOnsFilesByTheirEndings) {
  // Only the last ending counts, so keep.wad.txt lands in no list.
  const MemberKinds kinds = memberKinds({m("maps/Keep.WAD"), m("keep.txt"), m("mod.pk3"),
                                         m("x.pk7"), m("fix.deh"), m("FIX.BEX"), m("keep.wad.txt")});
  EXPECT_EQ(kinds.wads, (std::vector<std::string>{"maps/Keep.WAD"}));
  EXPECT_EQ(kinds.pk3s, (std::vector<std::string>{"mod.pk3", "x.pk7"}));
  EXPECT_EQ(kinds.patches, (std::vector<std::string>{"fix.deh", "FIX.BEX"}));
}

}  // namespace
}  // namespace wadroll
