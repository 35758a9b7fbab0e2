#include "reading/archives/description_member.h"

#include <algorithm>

#include "text/ascii.h"

namespace wadroll {
namespace {

bool equalFolded(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return asciiLower(x) == asciiLower(y);
         });
}

std::string_view leafOf(std::string_view name) {
  const std::size_t slash = name.find_last_of('/');
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// The leaf without its last four bytes, the ending the caller has checked.
std::string_view stemOf(std::string_view name) {
  const std::string_view leaf = leafOf(name);
  return leaf.substr(0, leaf.size() - 4);
}

std::size_t depthOf(std::string_view name) {
  return static_cast<std::size_t>(std::count(name.begin(), name.end(), '/'));
}

// The top-most of the indexes, in the archive's order among equals.
std::optional<std::size_t> topMost(const std::vector<ArchiveMember>& members,
                                   const std::vector<std::size_t>& indexes) {
  std::optional<std::size_t> best;
  for (const std::size_t index : indexes) {
    if (!best || depthOf(members[index].name) < depthOf(members[*best].name)) {
      best = index;
    }
  }
  return best;
}

}  // namespace

std::optional<std::size_t> descriptionMember(std::string_view archiveName,
                                             const std::vector<ArchiveMember>& members,
                                             const ReadsAsTemplate& readsAsTemplate) {
  std::vector<std::size_t> texts;
  std::optional<std::size_t> mainWad;
  for (std::size_t index = 0; index < members.size(); ++index) {
    const std::string_view name = members[index].name;
    if (endsWithFolded(name, ".txt")) {
      texts.push_back(index);
    } else if (endsWithFolded(name, ".wad") &&
               (!mainWad || members[index].size > members[*mainWad].size)) {
      mainWad = index;
    }
  }
  if (texts.empty()) {
    return std::nullopt;
  }
  const std::string_view ownName = archiveBaseName(archiveName);
  std::vector<std::size_t> named;
  for (const std::size_t index : texts) {
    const std::string_view stem = stemOf(members[index].name);
    if (equalFolded(stem, ownName) ||
        (mainWad && equalFolded(stem, stemOf(members[*mainWad].name)))) {
      named.push_back(index);
    }
  }
  if (!named.empty()) {
    return topMost(members, named);
  }
  if (texts.size() == 1) {
    return texts.front();
  }
  // Top-most first, so that the first to read as the template is the top-most of those that
  // do; only the first few are read, each from the archive's start, so a hostile archive of
  // thousands of texts costs a few reads.
  std::stable_sort(texts.begin(), texts.end(), [&members](std::size_t a, std::size_t b) {
    return depthOf(members[a].name) < depthOf(members[b].name);
  });
  const std::size_t looks = std::min(texts.size(), kMostTemplateLooks);
  for (std::size_t at = 0; at < looks; ++at) {
    if (readsAsTemplate(texts[at])) {
      return texts[at];
    }
  }
  return texts.front();
}

MemberKinds memberKinds(const std::vector<ArchiveMember>& members) {
  MemberKinds kinds;
  for (const ArchiveMember& member : members) {
    const std::string_view name = member.name;
    if (endsWithFolded(name, ".wad")) {
      kinds.wads.push_back(member.name);
    } else if (endsWithFolded(name, ".pk3") || endsWithFolded(name, ".pk7") ||
               endsWithFolded(name, ".pke") || endsWithFolded(name, ".ipk3")) {
      kinds.pk3s.push_back(member.name);
    } else if (endsWithFolded(name, ".deh") || endsWithFolded(name, ".bex")) {
      kinds.patches.push_back(member.name);
    }
  }
  return kinds;
}

}  // namespace wadroll
