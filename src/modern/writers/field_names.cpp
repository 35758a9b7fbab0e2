/*
 * Gives the words the outputs print for a record's fields, character set, levels and archive
 * members. One constant table, checked at compile time to lie in the order of loose::Field, serves
 * both the walk over all fields and the lookup of one by its index. The other functions build
 * their text from their arguments alone and keep no state.
 */
#include "modern/writers/field_names.h"

#include <array>
#include <cstddef>
#include <optional>

#include "reading/addon/release_date.h"

namespace wadroll {
namespace {

using enum loose::Field;

// The order of the rows is also that of the CSV's field columns, and a row's index is the number
// by which the page's data names a field's label.
constexpr std::array<FieldName, loose::kFieldCount> kNames = {{
    {Title, "title", "Title"},
    {FileName, "files", "Files"},
    {Engine, "engine", "Engine needed"},
    {Purpose, "purpose", "Primary purpose"},
    {ReleaseDate, "release_date", "Release date"},
    {Author, "author", "Author"},
    {Email, "email", "Email address"},
    {Homepage, "homepage", "Home page"},
    {OtherFiles, "otherfiles", "Other files by author"},
    {AuthorInfo, "authorinfo", "Misc. author info"},
    {Description, "description", "Description"},
    {Credits, "credits", "Additional credits"},
    {Game, "game", "Game"},
    {Map, "map", "Map"},
    {SinglePlayer, "singleplayer", "Single player"},
    {Cooperative, "cooperative", "Cooperative"},
    {Deathmatch, "deathmatch", "Deathmatch"},
    {OtherStyles, "otherstyles", "Other game styles"},
    {Difficulty, "difficulty", "Difficulty settings"},
    {NewLevels, "newlevels", "New levels"},
    {Sounds, "sounds", "Sounds"},
    {Music, "music", "Music"},
    {Graphics, "graphics", "Graphics"},
    {Dehacked, "dehacked", "Dehacked patch"},
    {Demos, "demos", "Demos"},
    {FilesRequired, "required", "Other files required"},
    {Base, "base", "Base"},
    {BuildTime, "buildtime", "Build time"},
    {Editors, "editors", "Editors used"},
    {Bugs, "bugs", "Known bugs"},
    {MayNotRunWith, "maynotrunwith", "May not run with"},
    {TestedWith, "testedwith", "Tested with"},
    {Permissions, "permissions", "Permissions"},
    {WhereToGet, "wheretoget", "Where to get the file"},
}};

// The table is indexed by the field itself.
constexpr bool inFieldOrder() {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (loose::indexOf(kNames[i].field) != i) {
      return false;
    }
  }
  return true;
}
// nameOf indexes without searching, so a row out of place would give a field another's key and
// label; the build stops instead.
static_assert(inFieldOrder());

}  // namespace

std::span<const FieldName> fieldNames() {
  return kNames;
}

const FieldName& nameOf(loose::Field field) {
  return kNames[loose::indexOf(field)];
}

std::string_view charsetName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8:
      return "utf-8";
    case TextEncoding::CodePage437:
      return "ibm437";
    case TextEncoding::CodePage850:
      return "ibm850";
    case TextEncoding::CodePage865:
      return "ibm865";
    case TextEncoding::Windows1252:
      return "windows-1252";
  }
  // Reached only by a value that is none of the enumerators above. The switch has no default, so a
  // compiler can warn when a new encoding lacks its case.
  return "utf-8";
}

std::string releasedOf(const AddOn& addOn) {
  const std::optional<PartialDate> date = readReleaseDate(addOn.field(ReleaseDate));
  return date ? isoDate(*date) : std::string();
}

std::string levelLine(const Level& level) {
  // Each separator depends on what is already there: an author alone gives "by Ann", a title and
  // an author "Entry, by Ann".
  std::string line = level.map;
  if (!level.title.empty()) {
    line += line.empty() ? "" : ": ";
    line += level.title;
  }
  if (!level.author.empty()) {
    line += line.empty() ? "by " : ", by ";
    line += level.author;
  }
  return line;
}

std::string levelLines(const std::vector<Level>& levels) {
  std::string lines;
  for (const Level& level : levels) {
    lines += lines.empty() ? "" : "\n";
    lines += levelLine(level);
  }
  return lines;
}

std::vector<MemberList> memberListsOf(const ArchiveFacts& archive) {
  // Each MemberList refers to a vector of the archive and copies nothing, so the archive must
  // outlive the result. CsvRecordWriter::begin() names these columns itself in this same order;
  // change both together.
  return {{kWadsKey, "WADs", archive.wads},
          {kPk3sKey, "PK3s", archive.pk3s},
          {kPatchesKey, "DeHackEd patches", archive.patches}};
}

}  // namespace wadroll
