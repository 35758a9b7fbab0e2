// Waiting in tests for what another process or thread does: the condition is looked at again
// every few milliseconds until it holds or the limit has passed.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace wadroll::testing {

// True as soon as `done` returns true; false when `limit` passes first.
inline bool waitUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace wadroll::testing
