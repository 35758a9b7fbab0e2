/*
 * Runs readAddOn on description files, built line by line in memory or taken from a corpus, and
 * compares what comes back: the fields, the iwad and the maps, the per-map levels, the character
 * set and the count of labels. Tables of fields go through expectCases and expectFields, which
 * look at every field, so that text leaking into a field no case lists fails as well. The tests
 * share no state and can run in any order. The last three read real files and skip themselves
 * where there is no corpus directory.
 */
#include "reading/addon/read_addon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "reading/charset/text_decoding.h"
#include "support/real_corpus.h"
#include "support/temp_dir.h"

namespace wadroll {
namespace {

using loose::Field;
using enum loose::Field;

// The lines joined with LF, each ended by one.
std::string lines(std::initializer_list<std::string_view> parts) {
  std::string joined;
  // An empty part leaves a bare LF, which is how the cases write a blank line.
  for (const std::string_view part : parts) {
    joined.append(part).push_back('\n');
  }
  return joined;
}

using Fields = std::vector<std::pair<Field, std::string>>;

// Every field as expected: those listed with their values, every other one empty.
void expectFields(const AddOn& addOn, const Fields& expected) {
  // Goes over every field by its index rather than over the expected list, so a value that lands
  // in an unlisted field fails too. This needs the enumerators to number the fields from 0 without
  // a gap, as the arrays in readAddOn do.
  for (std::size_t i = 0; i < loose::kFieldCount; ++i) {
    const auto field = static_cast<Field>(i);
    // Where a field is listed twice, the first pair counts.
    const auto listed = std::find_if(expected.begin(), expected.end(),
                                     [&](const auto& pair) { return pair.first == field; });
    EXPECT_EQ(addOn.field(field), listed == expected.end() ? "" : listed->second)
        << "field " << i << ": " << testing::visible(addOn.field(field));
  }
}

// `fields` holds only what must not be empty; leaving a field out is the claim that it stays
// empty. `what` names the case in the trace of a failure.
struct Case {
  const char* what;
  std::string file;
  Fields fields;
};

// Compares the fields alone: the iwad, the maps, the levels, the character set and labelsFound
// need checks of their own. An EXPECT does not stop at a failure, so one run shows every case that
// breaks.
void expectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectFields(readAddOn(c.file), c.fields);
  }
}

// "Title" and its three tabs run over the stops at 8, 16 and 24, so the colon lands in column 24,
// counted from 0, as does the one after the 22 characters and single tab of "Cooperative 2-4
// Player". The headings between the groups must neither fill a field nor keep the label below them
// from being read.
TEST(ReadAddOn, TakesEveryFieldOfTheTemplateInUseToday) {
  // Aligned with tabs, as many files are: they expand to stops of 8 before a label is cut.
  const std::string file = lines({
      "Title\t\t\t: Castle Keep",
      "Filename\t\t: keep.wad",
      "Advanced engine needed\t: Boom",
      "Primary purpose\t\t: Single play",
      "Release date\t\t: 2024-05-24",
      "Author\t\t\t: Ann Example",
      "Email Address\t\t: ann@example.org",
      "Home page\t\t: https://example.org",
      "Other Files By Author\t: Old Mines",
      "Misc. Author Info\t: Maps since 1995",
      "",
      "Description\t\t: A small castle.",
      "",
      "Additional Credits to\t: id Software",
      "===========================================================================",
      "* Play Information *",
      "",
      "Game\t\t\t: DOOM2",
      "Map #\t\t\t: MAP01",
      "Single Player\t\t: Designed for",
      "Cooperative 2-4 Player\t: Yes",
      "Deathmatch 2-4 Player\t: No",
      "Other game styles\t: CTF",
      "Difficulty Settings\t: Yes",
      "",
      "* What is included *",
      "",
      "New levels\t\t: 1",
      "Sounds\t\t\t: No",
      "Music\t\t\t: Yes",
      "Graphics\t\t: Some",
      "Dehacked/BEX Patch\t: No",
      "Demos\t\t\t: Yes",
      "Other files required\t: None",
      "",
      "* Construction *",
      "",
      "Base\t\t\t: New from scratch",
      "Build Time\t\t: 3 months",
      "Editor(s) used\t\t: SLADE",
      "Known Bugs\t\t: None",
      "May Not Run With...\t: Vanilla",
      "Tested With\t\t: GZDoom",
      "Copyright / Permissions\t: CC BY 4.0",
      "",
      "* Where to get the file that this text file describes *",
      "",
      "Where to get\t\t: idgames",
  });
  const AddOn addOn = readAddOn(file);
  expectFields(addOn, {{Title, "Castle Keep"},
                       {FileName, "keep.wad"},
                       {Engine, "Boom"},
                       {Purpose, "Single play"},
                       {ReleaseDate, "2024-05-24"},
                       {Author, "Ann Example"},
                       {Email, "ann@example.org"},
                       {Homepage, "https://example.org"},
                       {OtherFiles, "Old Mines"},
                       {AuthorInfo, "Maps since 1995"},
                       {Description, "A small castle."},
                       {Credits, "id Software"},
                       {Game, "DOOM2"},
                       {Map, "MAP01"},
                       {SinglePlayer, "Designed for"},
                       {Cooperative, "Yes"},
                       {Deathmatch, "No"},
                       {OtherStyles, "CTF"},
                       {Difficulty, "Yes"},
                       {NewLevels, "1"},
                       {Sounds, "No"},
                       {Music, "Yes"},
                       {Graphics, "Some"},
                       {Dehacked, "No"},
                       {Demos, "Yes"},
                       {FilesRequired, "None"},
                       {Base, "New from scratch"},
                       {BuildTime, "3 months"},
                       {Editors, "SLADE"},
                       {Bugs, "None"},
                       {MayNotRunWith, "Vanilla"},
                       {TestedWith, "GZDoom"},
                       {Permissions, "CC BY 4.0"},
                       {WhereToGet, "idgames"}});
  // Every field has its line in the text, so the count must reach kFieldCount. A field added to
  // the enumeration needs a line in the text and a pair in the list above.
  EXPECT_EQ(addOn.labelsFound, loose::kFieldCount);
  // Plain ASCII is valid UTF-8 already, so a file without a byte above 0x7F is expected as Utf8.
  EXPECT_EQ(addOn.charset, TextEncoding::Utf8);
}

// Since expectFields looks at every field, a wording that lands in a neighbouring field fails
// twice, once where it is missing and once where it turns up: "Sound track" must be Music while
// "New sounds" is Sounds.
TEST(ReadAddOn, MatchesEveryWordingOfAField) {
  // In the last case "Title : Second" closes the description but opens nothing, because Title is
  // found already; the indented line under it then has no open value and is dropped. "Map # :
  // MAP01" is a second label of Map, so the field keeps "E1M1" and the later value goes only
  // towards the maps claimed, which expectCases does not look at.
  expectCases({
      {"the wordings of older templates",
       lines({"File name : a.wad", "Date Finished : 1995", "Author(s) : Ann",
              "E-mail address : a@b", "General Description : text", "Episode and Level # : E1M1",
              "Co-op : Yes", "Deathmatch 2-8 Player : No", "New sounds : Yes", "Sound track : mine",
              "New graphics : No", "Demos replaced : None", "Construction time : a week",
              "Editors used : DEU", "Special thanks to : Bob"}),
       {{FileName, "a.wad"},
        {ReleaseDate, "1995"},
        {Author, "Ann"},
        {Email, "a@b"},
        {Description, "text"},
        {Map, "E1M1"},
        {Cooperative, "Yes"},
        {Deathmatch, "No"},
        {Sounds, "Yes"},
        {Music, "mine"},
        {Graphics, "No"},
        {Demos, "None"},
        {BuildTime, "a week"},
        {Editors, "DEU"},
        {Credits, "Bob"}}},
      {"letter case, a star before the label, blanks around the colon or none",
       lines({"*TITLE:Keep  ", "AUTHORS   :   Ann", "map description: text", "Episode # : E2",
              "Coop: No"}),
       {{Title, "Keep"}, {Author, "Ann"}, {Description, "text"}, {Map, "E2"}, {Cooperative, "No"}}},
      {"the first label line of a field counts, and a later one ends the value above it",
       lines({"Title : First", "Description : text", "Title : Second", "  not the description's",
              "Episode : E1M1", "Map # : MAP01"}),
       {{Title, "First"}, {Description, "text"}, {Map, "E1M1"}}},
  });
}

// One shared word must not decide alone: "Misc. Wad info" is the description here, while "Misc.
// Author Info" in the full template fills AuthorInfo, and "Maps Replaced" is Map where "Demos
// replaced" is Demos. Several wordings reach one field, as "Date of release" and "Initial Release"
// do, so a file that holds both keeps the first whose value says something.
TEST(ReadAddOn, ReadsLabelsByTheirWords) {
  expectCases({
      {"spellings of the template's labels and labels of the authors' own",
       lines({"Title......: Keep", "E-Mail: ann@example.org", "Source Port: Boom",
              "Primary Purpose: Single play", "Date of release: 1996", "Maps Replaced: MAP07",
              "Special Thanks: id", "Tools Used: DEU", "IWAD Needed: DOOM2.WAD",
              "Copyright / Permissions: none", "Web site: https://example.org", "Known bug: none",
              "Misc. Wad info: A castle"}),
       {{Title, "Keep"},
        {Email, "ann@example.org"},
        {Engine, "Boom"},
        {Purpose, "Single play"},
        {ReleaseDate, "1996"},
        {Map, "MAP07"},
        {Credits, "id"},
        {Editors, "DEU"},
        {Game, "DOOM2.WAD"},
        {Permissions, "none"},
        {Homepage, "https://example.org"},
        {Bugs, "none"},
        {Description, "A castle"}}},
      {"the first release's date under its own label",
       lines({"Title : Keep", "Initial Release : June 25, 2005", "Wad Info : A castle",
              "Development timeline : Summer 2001"}),
       {{Title, "Keep"},
        {ReleaseDate, "June 25, 2005"},
        {Description, "A castle"},
        {BuildTime, "Summer 2001"}}},
  });
}

// Whether a line at the margin ends a value depends on the labels read before it. After "Title
// : Keep" and "Description : A castle." the shape holds two colons set apart and none tight, so
// "Note: it floods." stays text: its colon in column 4 is below the 8 from which a lined-up colon
// counts, and 0 tight is not more than 2. Under three tight labels "Playtesting:" ends the value,
// since its colon stands in column 11 like that of "Description:"; the count of 3 against 0 would
// end it as well.
TEST(ReadAddOn, AValueEndsAtTheNextLineShapedAsALabel) {
  // Credits is opened three times in the case of values that say nothing. "-" holds no letter or
  // digit, so closing it frees the field again; the heading "** Credits **" is cut off by "Music :
  // Bob" before it has any text and is freed too; "Testing : Carl" then fills it. "Other files by
  // " and "Other than that it floods." both stand right above a label line, so what parts those
  // two cases is startsALabel and not the look at the next line.
  expectCases({
      {"a label set apart, known or not, ends a description",
       lines({"Title       : Keep", "Description : A castle.", "with a crypt.", "Music by : Bob",
              "Sky by : Carl"}),
       {{Title, "Keep"}, {Description, "A castle.\nwith a crypt."}}},
      {"in a file whose labels are written as in a sentence, so does a short capitalised one",
       lines({"Title: Keep", "Author: Ann", "Description: A castle.", "It floods.",
              "Playtesting: Bob, Carl", "Description of the secret: x"}),
       {{Title, "Keep"}, {Author, "Ann"}, {Description, "A castle.\nIt floods."}}},
      {"where the labels set their colons apart, a sentence's colon stays text",
       lines({"Title       : Keep", "Description : A castle.", "Note: it floods.",
              "Beware of http://example.org"}),
       {{Title, "Keep"},
        {Description, "A castle.\nNote: it floods.\nBeware of http://example.org"}}},
      {"a colon at the margin that repeats no label's colon is text",
       lines({"Title       : Keep", "Description : A castle.", ":P.", "                : more"}),
       {{Title, "Keep"}, {Description, "A castle.\n:P.\nmore"}}},
      {"the text under a rule under its label",
       lines({"Description:", "------------", "A castle", "with a crypt.", "", "Author: Ann"}),
       {{Description, "A castle\nwith a crypt."}, {Author, "Ann"}}},
      {"a rule of marks parted by blanks",
       lines({"Additional Credits :", "_ ____ _ _ _ ____", "", "  id Software", "Author : Ann"}),
       {{Credits, "id Software"}, {Author, "Ann"}}},
      {"the paragraphs under a ruler that names their field",
       lines({"Title : Keep", "", "===== Description =====", "", "> A castle.", "", "> A crypt.",
              "", "===== What is included =====", "", "New levels : 1"}),
       {{Title, "Keep"}, {Description, "> A castle.\n\n> A crypt."}, {NewLevels, "1"}}},
      {"a rule inside a description's column parts its paragraphs",
       lines({"Description : map01: a base;", "              -----------------",
              "              Seek three skulls.", "Author : Ann"}),
       {{Description, "map01: a base;\n\nSeek three skulls."}, {Author, "Ann"}}},
      {"words between marks are no rule",
       lines({"Description : A castle.", "", "              *** PLAY ON HMP ***", "",
              "Author : Ann"}),
       {{Description, "A castle.\n\n*** PLAY ON HMP ***"}, {Author, "Ann"}}},
      {"a label wrapped onto a second line ends the value above it",
       lines({"Description : A castle.", "Other files by ", "Team Keep    : none",
              "Author : Ann"}),
       {{Description, "A castle."}, {Author, "Ann"}}},
      {"yet a last line of a description at the margin is kept",
       lines({"Description : A castle.", "Other than that it floods.", "Author : Ann"}),
       {{Description, "A castle.\nOther than that it floods."}, {Author, "Ann"}}},
      {"a value that says nothing is none, and a later label of its field gives it",
       lines({"Build Time : ..", "Additional Credits : -", "Editors used : N/A", "Known Bugs : None",
              "** Credits **", "Music : Bob", "Testing : Carl", "Construction time : a week"}),
       {{Bugs, "None"}, {Music, "Bob"}, {Credits, "Carl"}, {BuildTime, "a week"}}},
      {"a value that opens with a dash keeps it",
       lines({"Description: - a castle", "- a crypt", "Title: - Keep -"}),
       {{Description, "- a castle\n- a crypt"}, {Title, "- Keep -"}}},
  });
}

// The iwad is settled first because mapsClaimedIn reads a Map value by it: "07" is expected as
// MAP07 under DOOM2. A Game field of no known game falls back on the maps the text names, as a
// missing one does. A map named in free text, as in "Replaces E1M1.", helps to tell the iwad but
// is not claimed, so that case expects an empty list.
TEST(ReadAddOn, TheIwadAndTheMapsClaimed) {
  const struct {
    const char* what;
    std::string file;
    const char* iwad;
    // Compared in order, each map once: those of the first Map value, then of later Map labels,
    // then any of the sections not listed yet. "Levels : 3" takes the Map field, so "Map # :
    // E1M1-E1M3" arrives as a later value and still adds its three maps.
    std::vector<std::string> maps;
  } cases[] = {
      {"from the game field",
       lines({"Game : Doom II", "Map # : MAP01-MAP03"}),
       "doom2",
       {"MAP01", "MAP02", "MAP03"}},
      {"bare numbers of a Doom II add-on",
       lines({"Game : DOOM2", "Map # : 07"}),
       "doom2",
       {"MAP07"}},
      {"no game field: the maps the text names",
       lines({"Title : Keep", "Levels: E1M1-E1M3"}),
       "doom",
       {"E1M1", "E1M2", "E1M3"}},
      {"ExMy in a text that speaks of Heretic",
       lines({"Title : A Heretic episode", "", "Replaces E1M1."}),
       "heretic",
       {}},
      {"no game and no map", lines({"Title : Keep", "Author : Ann"}), "", {}},
      {"a game field naming no game of ours: the maps tell",
       lines({"Game : QUAKE, DUH.", "Map # : MAP01"}),
       "doom2",
       {"MAP01"}},
      {"a count of levels above the maps' names",
       lines({"Title : Keep", "Levels : 3", "Game : Doom", "Map # : E1M1-E1M3"}),
       "doom",
       {"E1M1", "E1M2", "E1M3"}},
      {"every map's own section with its number",
       lines({"Title : Keep", "Game : Doom 2", "", "Map # : MAP01", "Name : Hall", "",
              "Map # : MAP02", "Name : Crypt"}),
       "doom2",
       {"MAP01", "MAP02"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const AddOn addOn = readAddOn(c.file);
    EXPECT_EQ(addOn.iwad, c.iwad);
    EXPECT_EQ(addOn.mapsClaimed, c.maps);
  }
}

TEST(ReadAddOn, AMegawadInPerMapSections) {
  const struct {
    const char* what;
    std::string file;
    const char* title;
    const char* author;
    // Empty where the text names a single map, since readMapSections then returns before it
    // changes anything.
    std::vector<Level> levels;
  } cases[] = {
      {"the first Title and Author are MAP01's: the name from the banner, no author",
       lines({"====================", "  Alien Keep", "====================", "Game : Doom 2", "",
              "Map #  : MAP01", "Title  : Hall", "Author : Ann", "Email : ann@example.org", "",
              "Map #  : MAP02",
              "Title  : Crypt", "Author : Bob"}),
       "Alien Keep",
       "",
       {{"MAP01", "Hall", "Ann"}, {"MAP02", "Crypt", "Bob"}}},
      {"a Title and Author of the add-on above the sections stay its own",
       lines({"Title  : Keep", "Author : Team Keep", "", "-=|MAP01|=-", "Title  : Hall",
              "Author : Ann", "-=|MAP02|=-", "Title  : Crypt"}),
       "Keep",
       "Team Keep",
       {{"MAP01", "Hall", "Ann"}, {"MAP02", "Crypt", ""}}},
      {"a single map's text is the add-on's own",
       lines({"Map #  : MAP01", "Title  : Keep", "Author : Ann"}),
       "Keep",
       "Ann",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const AddOn addOn = readAddOn(c.file);
    EXPECT_EQ(addOn.field(Title), c.title);
    EXPECT_EQ(addOn.field(Author), c.author);
    EXPECT_EQ(addOn.levels, c.levels);
    // Holds for all three cases: the first loses its address with the map's author, and the other
    // two texts have none.
    EXPECT_EQ(addOn.field(Email), "");
  }
  // The maps of the sections are claimed too.
  EXPECT_EQ(readAddOn(lines({"Title : Keep", "  MAP01 - Hall", "  MAP07 - Crypt"})).mapsClaimed,
            (std::vector<std::string>{"MAP01", "MAP07"}));
}

// Between two lines of a value stand as many LFs as blank lines were counted since the last text,
// plus one: one blank line before "Bob" gives two, and two before "Carl" give three. They are
// written only when more text follows, so blank lines at the end of a value drop away by
// themselves. A line that holds just the repeated colon counts as a blank one.
TEST(ReadAddOn, CarriesAValueOnOverTheLinesThatBelongToIt) {
  expectCases({
      {"an answer takes the lines indented under it",
       lines({"Title   : A long title", "          wrapped", "Author  :", "          Ann",
              "          Bob"}),
       {{Title, "A long title\nwrapped"}, {Author, "Ann\nBob"}}},
      {"an answer takes no line at the margin: a heading, a label of the author's own, text",
       lines({"Map #         : MAP01", "* Play Information *", "Title : Keep",
              "Primary Graphics Artist : Ann", "Game : DOOM2", "Some text at the margin."}),
       {{Map, "MAP01"}, {Title, "Keep"}, {Game, "DOOM2"}}},
      {"an answer ends at a blank line, and an empty one stays empty",
       lines({"Title : Keep", "", "        not the title", "Author :", "", "Not an author"}),
       {{Title, "Keep"}}},
      {"a text takes the lines at the margin under it",
       lines({"Editor(s) used : ", "-Paint Shop Pro", "-Wally", "Known Bugs : Browns fade",
              "to red."}),
       {{Editors, "-Paint Shop Pro\n-Wally"}, {Bugs, "Browns fade\nto red."}}},
      {"a text ends at a heading at the margin, which names the field of the text under it",
       lines({"Known Bugs : none", "* Copyright / Permissions *", "Authors MAY use this",
              "Tested with : GZDoom", "== Copyright ==", "text", "* What is included *",
              "no field"}),
       {{Bugs, "none"}, {Permissions, "Authors MAY use this"}, {TestedWith, "GZDoom"}}},
      {"a text ends at a label of the author's own, set apart as the template sets its labels",
       lines({"Known Bugs:     None", "Unknown Bugs:   None", "Tested with : GZDoom",
              "Compilers used : qbsp3", "Additional credits : Ann", "Playtesters: Bob, Carl"}),
       {{Bugs, "None"}, {TestedWith, "GZDoom"}, {Credits, "Ann\nPlaytesters: Bob, Carl"}}},
      {"a text runs on across blank lines over indented lines, not over lines at the margin",
       lines({"Additional Credits to : Ann", "", "                        Bob", "", "",
              "                        Carl", "", "Authors MAY use this level"}),
       {{Credits, "Ann\n\nBob\n\n\nCarl"}}},
      {"continuation lines that repeat the colon give the text after it",
       lines({"Additional Credits to   : Ann", "                        : Bob",
              "                        :", "                        : Carl"}),
       {{Credits, "Ann\nBob\n\nCarl"}}},
      {"an empty text starts after the blank lines that follow its label",
       lines({"Additional Credits to   : ", "", "-My family", "-The team", "", "Known Bugs : ", "",
              "* Copyright *"}),
       {{Credits, "-My family\n-The team"}}},
      {"values and their lines are trimmed, blank lines at a value's end dropped",
       lines({"Title :   Keep   ", "Description :  one  ", "     two   ", "", "", ""}),
       {{Title, "Keep"}, {Description, "one\ntwo"}}},
  });
}

// A description goes on at the margin even after a blank line, where another text would end, so it
// rests on labels, rulers and headings to stop it. After "=====" at the margin no value is open,
// and "  three" is dropped although it is indented; the same rule drawn inside the value's column
// would only part two paragraphs.
TEST(ReadAddOn, ReadsADescriptionOfManyParagraphsToItsEnd) {
  // The file and the value it must give are built side by side: 40 lines, the first on the label
  // line and 39 indented under it. The value joins them with LF and has none at its end.
  std::string forty = "Description : line 1\n";
  std::string fortyLines = "line 1";
  for (int i = 2; i <= 40; ++i) {
    forty += "              line " + std::to_string(i) + "\n";
    fortyLines += "\nline " + std::to_string(i);
  }
  // In the third case each value ends in its own way: "*FEATURES*" closes the description, so "-
  // more" is lost, "[Setup]" closes the credits, and the two blank lines after "a" fall away when
  // the next label comes.
  expectCases({
      {"paragraphs indented or at the margin, up to the next label",
       lines({"Description : My boss level", "", "The story, at the margin,", "goes on here.", "",
              "", "          Indented again.", "", "Additional Credits to : id"}),
       {{Description,
         "My boss level\n\nThe story, at the margin,\ngoes on here.\n\n\nIndented "
         "again."},
        {Credits, "id"}}},
      {"up to a ruler",
       lines({"Description : one", "", "  two", "=====", "  three"}),
       {{Description, "one\n\ntwo"}}},
      {"up to a heading after a blank line: stars, brackets, or a line ending in a colon",
       lines({"Description : one", "", "*FEATURES*", "", "- more", "Known bugs : a", "", "",
              "Additional credits : b", "", "[Setup]", "", "Base : c", "Game : d",
              "General Description : e", "", "A few words :", "", "words"}),
       {{Description, "one"}, {Bugs, "a"}, {Credits, "b"}, {Base, "c"}, {Game, "d"}}},
      {"its text starts after blank lines when the label line holds none",
       lines({"Description: ", "", "", "This wad adds a game mode.", "", "It has 8 levels.", "",
              "*FEATURES*"}),
       {{Description, "This wad adds a game mode.\n\nIt has 8 levels."}}},
      {"no line is cut from a long one", forty, {{Description, fortyLines}}},
  });
}

// A zero byte inside a label must not hide the label, and a lone CR parts lines as CR LF does. In
// the tab case "Title : a" fills 9 columns, so the tab runs on to column 16 and stands for 7
// blanks.
TEST(ReadAddOn, ReadsTheDataOfAFileAsDosAndUnixWroteIt) {
  // The length 15 has to be given, since a string made from the literal alone would stop at its
  // first zero byte. Other literals are cut in two after the escapes 1A and 0C because a hex
  // escape takes in every hex digit that follows: the "A" of "Author" or the "b" would become part
  // of it.
  expectCases({
      {"a UTF-8 byte-order mark is skipped",
       "\xEF\xBB\xBFTitle : Keep\nAuthor : Ann\n",
       {{Title, "Keep"}, {Author, "Ann"}}},
      {"the data ends at a Ctrl-Z",
       "Title : Keep\r\n\x1A"
       "Author : Ann\r\n",
       {{Title, "Keep"}}},
      {"lines end in CR LF, a lone CR or a lone LF",
       "Title : Keep\r\nAuthor : Ann\rDescription : one\r\n   two\n   three\r",
       {{Title, "Keep"}, {Author, "Ann"}, {Description, "one\ntwo\nthree"}}},
      {"zero bytes are dropped", std::string("Ti\0tle : Ke\0ep\n", 15), {{Title, "Keep"}}},
      {"a tab inside a value expands as in the label", "Title : a\tb\n", {{Title, "a       b"}}},
      {"other control bytes are kept",
       "Title : a\x0C"
       "b\x1B\n",
       {{Title,
         "a\x0C"
         "b\x1B"}}},
  });
  // The Ctrl-Z cuts the data before any line is read, so the label after it is not counted either,
  // even where no line end stands before the mark.
  EXPECT_EQ(readAddOn("Title : Keep\x1A"
                      "Author : Ann")
                .labelsFound,
            1u);
}

// One set is chosen from the bytes of the whole file and then used for each value. So the byte
// 0x94 is an o with a diaeresis in the code page 437 case but a closing quotation mark in the
// fourth, where the file as a whole is expected to be Windows-1252. The last text ends its title
// with 0xC3, which in UTF-8 opens a sequence of two bytes; the LF after it cannot complete one, so
// the file is not UTF-8.
TEST(ReadAddOn, DecodesEveryValueFromTheFilesOwnCharacterSet) {
  const struct {
    const char* what;
    std::string file;
    TextEncoding charset;
    Fields fields;
  } cases[] = {
      {"UTF-8 as it is",
       lines({"Author : Ola Bj\xC3\xB6rling", "Title : Caf\xC3\xA9"}),
       TextEncoding::Utf8,
       {{Author, "Ola Bj\xC3\xB6rling"}, {Title, "Caf\xC3\xA9"}}},
      {"code page 437, its lines still parted by LF",
       lines({"Author : Ola Bj\x94rling", "Misc. author info : from \x99stersund,",
              "   Sweden \x0F"}),
       TextEncoding::CodePage437,
       {{Author, "Ola Bj\xC3\xB6rling"},
        {AuthorInfo, "from \xC3\x96stersund,\nSweden \xE2\x98\xBC"}}},
      {"Windows-1252",
       lines({"Title : Unit\xE9", "Description : \x93Jimmy\x94 don\x92t"}),
       TextEncoding::Windows1252,
       {{Title, "Unit\xC3\xA9"}, {Description, "\xE2\x80\x9CJimmy\xE2\x80\x9D don\xE2\x80\x99t"}}},
      {"one set for the whole file, by all its values",
       lines({"Title : Bj\x94rling", "Author : Unit\xE9 and M\xF6ller"}),
       TextEncoding::Windows1252,
       {{Title, "Bj\xE2\x80\x9Drling"}, {Author, "Unit\xC3\xA9 and M\xC3\xB6ller"}}},
      {"the set of the whole file, its values ASCII and its banner not",
       lines({"\xC9\xCD\xCD\xCD\xCD\xCD\xBB", "Title : Keep"}),
       TextEncoding::CodePage437,
       {{Title, "Keep"}}},
      {"broken UTF-8 reads as a single-byte set",
       lines({"Title : caf\xC3"}),
       TextEncoding::CodePage437,
       {{Title, "caf\xE2\x94\x9C"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const AddOn addOn = readAddOn(c.file);
    EXPECT_EQ(addOn.charset, c.charset);
    expectFields(addOn, c.fields);
  }
}

// A label counts when it is met, before its value is judged, so "Title :" and "Author :" make 2
// without saying anything. A repeated label finds its field taken and adds nothing, and a label
// such as "Version" that fills no field is passed over before the count.
TEST(ReadAddOn, TellsADescriptionFileFromAReadme) {
  const struct {
    const char* what;
    std::string file;
    std::size_t labels;
  } cases[] = {
      {"an empty file", "", 0},
      {"a readme without the template",
       lines({"ALIENS TC", "", "My Internet address is: me@example.org", "Install it: run setup."}),
       0},
      {"a readme with one label line", lines({"Author: Ann", "", "Read this first."}), 1},
      {"a label line without a value still counts", lines({"Title :", "Author :"}), 2},
      {"the same label twice counts once", lines({"Title : a", "Title : b"}), 1},
      {"labels that fill no field do not count",
       lines({"Title : a", "Version : 2", "Archive maintainer : x"}), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const AddOn addOn = readAddOn(c.file);
    EXPECT_EQ(addOn.labelsFound, c.labels);
    // Ties the verdict to the same count: 1 is still a readme, 2 is a description file.
    EXPECT_EQ(readsAsTemplate(addOn), c.labels >= 2);
  }
}

// The real corpus: what each file itself says, checked by hand in the file.

constexpr std::string_view kCorpusSkipped =
    "no corpus of real description files next to the source tree";

// The one file of the corpus that is no description file: the readme of a total conversion,
// written before the template, without a single label line of it.
const std::set<std::string> kNotTemplates = {"pd-alientc.txt"};

// Checks what must hold for a value whatever its file says; the exact texts are left to the two
// tests after this one.
TEST(ReadAddOn, ReadsEveryRealDescriptionFileAsOne) {
  const auto corpus = testing::realCorpusDirectory();
  // GTEST_SKIP returns from the test, so *corpus below is reached only when there is a directory.
  if (!corpus) {
    GTEST_SKIP() << kCorpusSkipped;
  }
  // Counted so that an empty or shortened listing cannot pass as a success.
  int files = 0;
  for (const std::string& path : testing::realCorpusFiles(*corpus)) {
    const std::string name = std::filesystem::path(path).filename().string();
    SCOPED_TRACE(name);
    const AddOn addOn = readAddOn(testing::fileBytes(path));
    // Works both ways: a listed readme that begins to read as a template fails too.
    EXPECT_EQ(readsAsTemplate(addOn), !kNotTemplates.contains(name));
    bool beyondAscii = false;
    for (const std::string& value : addOn.fields) {
      EXPECT_TRUE(isValidUtf8(value));
      // The length 3 keeps the leading zero byte in the set; without it the view would be empty
      // and the search could find nothing. Tabs have been expanded and a CR taken as a line end by
      // now, so one found here means that raw bytes got through.
      EXPECT_EQ(value.find_first_of(std::string_view("\0\r\t", 3)), std::string::npos);
      // The cast matters where char is signed: 0xC3 would be negative there and never reach 0x80.
      beyondAscii = beyondAscii || std::any_of(value.begin(), value.end(), [](char c) {
                      return static_cast<unsigned char>(c) >= 0x80;
                    });
    }
    // A file whose values are ASCII reads the same in every set.
    if (beyondAscii) {
      EXPECT_EQ(addOn.charset, testing::judgedEncoding(name));
    }
    ++files;
  }
  // Each of them looked at by hand for kNotTemplates; a file added to the corpus wants the same.
  EXPECT_EQ(files, 81);
}

// To be called only once the corpus directory is known to exist, as both tests below do after
// their skip.
std::string realFile(const std::filesystem::path& corpus, const char* name) {
  return testing::fileBytes((corpus / name).string());
}

// The expected values are UTF-8 whatever set the file is written in. An author given over several
// lines is one value with its LFs kept: the list of nine names holds eight of them.
TEST(ReadAddOn, GivesRealTitlesAndAuthorsAsTheirFilesSay) {
  const auto corpus = testing::realCorpusDirectory();
  if (!corpus) {
    GTEST_SKIP() << kCorpusSkipped;
  }
  // One title is cut in two before an "e", since that letter is a hex digit and would be read into
  // the escape in front of it.
  const struct {
    const char* file;
    const char* title;
    const char* author;
  } cases[] = {
      // Tabs before the colon; Windows-1252.
      {"pd-curse2.txt", "Hexen - Curse of the lost gods", "Kristian 'Kristus' K\xC3\xA4ll"},
      // Code page 437.
      {"pd-tantrum.txt", "Tantrum", "Ola Bj\xC3\xB6rling (aka \"mokum\")"},
      {"pd-erkatane.txt",
       "Erkatt\xC3\xA4\xC3\xB1\xC3\xB1"
       "e: 11 maps, 2 flavors.",
       "Nicolas Monti"},
      {"pd-bstain.txt", "Bloodstain", "Pavel 'Pipicz' Tvrzn\xC3\xADk"},
      // Single blanks around the colon; "Contact :" under the author is not the author.
      {"build-slave-totfatw.txt", "Temple of the Fire and the Water", "pagb666"},
      // Authors one a line, indented with tabs.
      {"pd-3hafinal.txt", "3 Heures d'agonie",
       "JC\nZyklonb\nDarkwave0000\nNecrotikflesh\nImpulse\n[WH]-Wilou84\nFranckfrag\n"
       "Subject_119\nOxyde"},
      // The indented map list after the blank line is no author.
      {"tgr-stdom.txt", "Skulltag Community Domination Project",
       "Team Lead - Ryan Wilshere aka Aabra\nTeam Co-lead - Rivecoder"},
      {"pd-echelon.txt", "ECHELON v1.5",
       "Sverre Andre Kvernmo, aka Soundblock. Msg me on Doomworld if you\nhave feedback, or "
       "post in the WADs & mods thread for Echelon:\n"
       "https://www.doomworld.com/vb/wads-mods/91053-new-megawad-echelon/"},
      {"pd-master-geryon.txt", "Geryon: 6th Canto of INFERNO", "John W. Anderson (aka Dr Sleep)"},
      {"q2-fleshref.txt", "THE FLESH REFINERY", "Chris \"Musashi\" Walker"},
      // Starred labels with no blank after the colon.
      {"ut-ctf-shogunone.txt", "SHOGUN", "Skyfurnace"},
      // A byte-order mark before the first line.
      {"pd-eviternity.txt", "Eviternity (Final version)", "Dragonfly et al"},
      // "Name:" is no label of the template.
      {"tgr-mortres.txt", "", "Nick Baker, WAD compilation by S. 'Metabolist' Woodman"},
      {"pd-32in24-14.txt", "32in24-14: How the Hamburglar Stole Christmas", "The 32in24 Team!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const AddOn addOn = readAddOn(realFile(*corpus, c.file));
    EXPECT_EQ(addOn.field(Title), c.title);
    EXPECT_EQ(addOn.field(Author), c.author);
  }
}

// Where real descriptions begin and end, checked by hand: over blank lines to the next label,
// ruler or heading, story paragraphs at the margin included.
TEST(ReadAddOn, ReadsRealDescriptionsToTheirEnd) {
  const auto corpus = testing::realCorpusDirectory();
  if (!corpus) {
    GTEST_SKIP() << kCorpusSkipped;
  }
  const struct {
    const char* file;
    // Blank lines between paragraphs count too: "one", a blank line and "two" make 3.
    std::size_t lines;
    // `first` and `last` need only be the start and the end of the value, not whole lines.
    const char* first;
    const char* last;
  } cases[] = {
      // One summary line, a blank line, the story at the margin, a blank line and a ruler.
      {"pd-e1m8b.txt", 9, "My Boss level replacement for e1m8...22 years later",
       "the portal must be connected to it somehow. Time to lock and load."},
      // Paragraphs at the margin up to "Additional Credits to".
      {"pd-alfonzon.txt", 15,
       "50 map ideas inspired by 50 speedmidis created by Augustus \"Alfonzo\" Knezevich during "
       "30in30 sessions with James \"Jimmy\" Paddock.",
       "off the shores of doomworld itself and into the unknown.\""},
      // The label line holds no text; the paragraphs end at the heading "*FEATURES*".
      {"tgr-stdom.txt", 6, "This wad adds a new gamemode to Skulltag called \"Domination\".",
       "must stand on it for 3 full seconds in order to claim this point."},
      // Two paragraphs and a ruler right under the last line.
      {"pd-master-geryon.txt", 6, "GERYON is the 6th Canto in my INFERNO",
       "and leisurely jaunt through Hell."},
      // A blank line, then "Additional Credits to".
      {"d4d-readme.txt", 2, "A gameplay mod bringing some of the Doom 4 mechanics",
       "and weapons, with mods included, to DooM."},
      // Ends at the section heading "A few words :".
      {"q2-4u2map12a.txt", 1, "A small 1 on 1 map; don't try it with more.", nullptr},
      // Six paragraphs, 44 lines, up to the padded label "Story" of the author's own.
      {"pd-mek-catk.txt", 44, "Counterattack is a 7-map mini episode for",
       "Note for PrBoom+ users: Use complevel 9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string description = readAddOn(realFile(*corpus, c.file)).field(Description);
    // The last line of a value has no LF after it, hence the one added. An empty description would
    // also count as 1, so it is the check of the start below that tells it from a description of
    // one line.
    EXPECT_EQ(
        static_cast<std::size_t>(std::count(description.begin(), description.end(), '\n')) + 1,
        c.lines);
    EXPECT_TRUE(description.starts_with(c.first)) << description;
    // A null `last` leaves the end uncompared; ends_with must not be given a null pointer, as it
    // reads the text it points to.
    if (c.last != nullptr) {
      EXPECT_TRUE(description.ends_with(c.last)) << description;
    }
  }
}

}  // namespace
}  // namespace wadroll
