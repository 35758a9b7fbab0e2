// Helpers for tests that check failures: the RunError an action raises, written out as a test
// compares it, "53 File not found" or, with the place that failed, "53 File not found at 0102".
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "platform/run_error.h"

namespace wadroll::testing {

template <typename Action>
std::optional<RunError> failureOf(Action action) {
  try {
    action();
  } catch (const RunError& failure) {
    return failure;
  }
  return std::nullopt;
}

// "53 File not found", or "none".
inline std::string numberOf(const std::optional<RunError>& failure) {
  return failure ? std::to_string(static_cast<int>(failure->number())) + " " +
                       std::string(failure->message())
                 : "none";
}

inline std::string numberOf(ErrorNumber number) {
  return numberOf(RunError(number, {}));
}

// "53 File not found at 0102": the number, then the operation's number and the channel.
inline std::string failureAt(const std::optional<RunError>& failure) {
  if (!failure) {
    return "none";
  }
  char place[8];
  std::snprintf(place, sizeof place, "%04X", static_cast<unsigned>(failure->location()));
  return numberOf(failure) + " at " + place;
}

inline std::string failureAt(ErrorNumber number, FailingOperation operation, int channel) {
  return failureAt(RunError(number, operation, channel));
}

}  // namespace wadroll::testing
