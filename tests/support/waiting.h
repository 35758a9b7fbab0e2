// Waiting in tests for what another process or thread does: the condition is looked at again
// every millisecond until it holds or the limit has passed.
#pragma once

#include <chrono>
#include <functional>

namespace wadroll::testing {

// True as soon as `done` returns true; false when `limit` passes first.
bool waitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(20));

}  // namespace wadroll::testing
