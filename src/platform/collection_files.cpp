#include "platform/collection_files.h"

#include <algorithm>
#include <random>
#include <vector>

namespace wadroll {
namespace {

constexpr std::size_t kRandomLength = 6;
constexpr std::string_view kRandomAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

}  // namespace

std::string temporaryPrefix(std::string_view name) {
  // A folder entry holds 255 bytes on POSIX and 255 UTF-16 units on Windows; the dots, the
  // random part and the suffix take 21, and 200 bytes of UTF-8 are never more than 200 units.
  constexpr std::size_t kLongest = 200;
  if (name.size() > kLongest) {
    std::size_t cut = kLongest;
    // Not inside a UTF-8 character, so the name stays readable where a person sees it.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
      --cut;
    }
    name = name.substr(0, cut);
  }
  std::string prefix = ".";
  prefix.append(name);
  prefix += '.';
  return prefix;
}

std::string newTemporaryName(std::string_view prefix) {
  static std::mt19937_64 random{std::random_device{}()};
  std::string name(prefix);
  for (std::size_t i = 0; i < kRandomLength; ++i) {
    name += kRandomAlphabet[random() % kRandomAlphabet.size()];
  }
  name.append(kReplacementSuffix);
  return name;
}

bool isTemporaryOf(std::string_view entry, std::string_view prefix) {
  if (entry.size() != prefix.size() + kRandomLength + kReplacementSuffix.size() ||
      !entry.starts_with(prefix) || !entry.ends_with(kReplacementSuffix)) {
    return false;
  }
  return entry.substr(prefix.size(), kRandomLength).find_first_not_of(kRandomAlphabet) ==
         std::string_view::npos;
}

std::string withoutDotSteps(std::string_view absolute) {
  std::vector<std::string_view> steps;
  for (std::size_t at = 0; at <= absolute.size();) {
    const std::size_t end = std::min(absolute.find('/', at), absolute.size());
    const std::string_view step = absolute.substr(at, end - at);
    if (step == "..") {
      if (!steps.empty()) {
        steps.pop_back();
      }
    } else if (!step.empty() && step != ".") {
      steps.push_back(step);
    }
    at = end + 1;
  }
  std::string normal;
  for (const std::string_view step : steps) {
    normal += '/';
    normal += step;
  }
  return normal.empty() ? "/" : normal;
}

}  // namespace wadroll
