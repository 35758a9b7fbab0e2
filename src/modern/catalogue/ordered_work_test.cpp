#include "modern/catalogue/ordered_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/run_error.h"
#include "platform/stop_signals.h"

namespace wadroll {
namespace {

struct Shape {
  std::size_t workers;
  std::size_t batch;
  std::size_t mostBatches;
};

const Shape kShapes[] = {{0, 1, 1}, {1, 1, 1}, {1, 4, 2}, {3, 1, 1}, {3, 16, 2}, {4, 5, 3}};

std::string nameOf(const Shape& shape) {
  return std::to_string(shape.workers) + " workers, batches of " + std::to_string(shape.batch) +
         ", " + std::to_string(shape.mostBatches) + " under way";
}

// Tasks that take uneven times, some steps without one: each `then` runs on the caller's
// thread, after its task, in the order added; and the tasks run beside the caller when there are
// workers.
TEST(OrderedWork, EachThenRunsInTurnOnTheCallersThreadAfterItsTask) {
  constexpr std::size_t kSteps = 101;  // no whole number of batches
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(nameOf(shape));
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<int> results(kSteps, -1);
    std::vector<std::size_t> order;
    std::atomic<bool> besideTheCaller{false};
    {
      OrderedWork work(shape.workers, shape.batch, shape.mostBatches);
      for (std::size_t i = 0; i < kSteps; ++i) {
        OrderedWork::Task task;
        if (i % 7 != 3) {
          task = [&results, &besideTheCaller, caller, i] {
            if (i % 5 == 0) {
              std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            besideTheCaller = besideTheCaller || std::this_thread::get_id() != caller;
            results[i] = static_cast<int>(i);
          };
        }
        work.add(std::move(task), [&, i] {
          EXPECT_EQ(std::this_thread::get_id(), caller);
          EXPECT_EQ(results[i], i % 7 != 3 ? static_cast<int>(i) : -1);
          order.push_back(i);
        });
      }
      work.finish();
    }
    ASSERT_EQ(order.size(), kSteps);
    for (std::size_t i = 0; i < kSteps; ++i) {
      EXPECT_EQ(order[i], i);
    }
    EXPECT_EQ(besideTheCaller.load(), shape.workers > 0);
  }
}

// However many steps are added, no more tasks have begun ahead of the last `then` than the
// batches under way and the one being filled hold.
TEST(OrderedWork, TheTasksAheadOfTheCallerAreBounded) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(nameOf(shape));
    std::atomic<std::size_t> begun{0};
    std::size_t followed = 0;
    std::size_t mostAhead = 0;
    {
      OrderedWork work(shape.workers, shape.batch, shape.mostBatches);
      for (int i = 0; i < 500; ++i) {
        work.add([&begun] { ++begun; },
                 [&] {
                   ++followed;
                   mostAhead = std::max(mostAhead, begun.load() - followed);
                 });
      }
      work.finish();
    }
    EXPECT_EQ(followed, 500u);
    EXPECT_LE(mostAhead, shape.batch * shape.mostBatches);
  }
}

// What a task raises comes out in its turn: every `then` before it has run, none after; the
// work then ends without waiting for the rest.
TEST(OrderedWork, AFailingTaskRaisesInItsTurn) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(nameOf(shape));
    std::vector<int> followed;
    bool raised = false;
    try {
      OrderedWork work(shape.workers, shape.batch, shape.mostBatches);
      for (int i = 0; i < 60; ++i) {
        work.add(
            [i] {
              if (i == 37) {
                throw std::runtime_error("task 37");
              }
            },
            [&followed, i] { followed.push_back(i); });
      }
      work.finish();
    } catch (const std::runtime_error& failure) {
      raised = true;
      EXPECT_STREQ(failure.what(), "task 37");
    }
    EXPECT_TRUE(raised);
    ASSERT_EQ(followed.size(), 37u);
    EXPECT_EQ(followed.back(), 36);
  }
}

// A `then` that raises (the output failing, a stop) ends the work: nothing after it runs, and
// the workers end however many tasks were still waiting.
TEST(OrderedWork, AFailingThenLeavesTheRest) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(nameOf(shape));
    int followed = 0;
    EXPECT_THROW(
        {
          OrderedWork work(shape.workers, shape.batch, shape.mostBatches);
          for (int i = 0; i < 200; ++i) {
            work.add([] {},
                     [&followed, i] {
                       if (i == 10) {
                         throw std::runtime_error("then 10");
                       }
                       ++followed;
                     });
          }
          work.finish();
        },
        std::runtime_error);
    EXPECT_EQ(followed, 10);
  }
}

// A stop asked for in the middle of a task, one that goes on reading for a while: the caller hears
// of it without waiting for that task, no task begins after it, and no `then` from that task on
// runs.
TEST(OrderedWork, AStopEndsTheWorkWithoutWaitingForTheTaskUnderWay) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(nameOf(shape));
    std::atomic<bool> release{false};
    std::atomic<bool> slowEnded{false};
    std::atomic<int> begunAfterTheStop{0};
    std::vector<int> followed;
    int raisedBy = 0;
    bool slowStillRunning = false;
    auto work = std::make_unique<OrderedWork>(shape.workers, shape.batch, shape.mostBatches);
    try {
      for (int i = 0; i < 200; ++i) {
        work->add(
            [&, i] {
              if (pendingStopSignal() != 0) {
                ++begunAfterTheStop;
              }
              if (i == 20) {
                recordStopSignal(SIGTERM);
                // Only on the caller's own thread does nobody release it.
                const auto until = std::chrono::steady_clock::now() +
                                   (shape.workers == 0 ? std::chrono::milliseconds(50)
                                                       : std::chrono::seconds(5));
                while (!release && std::chrono::steady_clock::now() < until) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                slowEnded = true;
              }
            },
            [&followed, i] { followed.push_back(i); });
      }
      work->finish();
    } catch (const StopRequested& stop) {
      raisedBy = stop.signal;
      slowStillRunning = !slowEnded;
    }
    release = true;
    work.reset();
    clearPendingStopSignal();
    EXPECT_EQ(raisedBy, SIGTERM);
    EXPECT_EQ(slowStillRunning, shape.workers > 0);
    EXPECT_LE(begunAfterTheStop.load(), static_cast<int>(shape.workers));
    for (std::size_t at = 0; at < followed.size(); ++at) {
      EXPECT_EQ(followed[at], static_cast<int>(at));
    }
    EXPECT_LE(followed.size(), 20u);
    if (shape.workers == 0) {
      EXPECT_EQ(followed.size(), 20u);
    }
  }
}

}  // namespace
}  // namespace wadroll
