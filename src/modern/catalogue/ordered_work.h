// OrderedWork: tasks run on a few threads of their own while the caller goes on, and what
// follows each task done on the caller's thread in the order the tasks were added, with a bound
// on how many are under way. Tasks go to the threads in batches, since handing over one task
// of a few microseconds at a time would cost more than it saves. A run reads and parses its next
// files while it writes the ones before, and still writes every record and every line on standard
// error in the order of a run that does one file at a time, in memory that does not grow with the
// number of files. A stop request (platform/stop_signals.h) ends the work at once: it is looked
// for before and after every task and in every wait of the caller's, and raised on the caller's
// thread; a task under way is waited for only to its end (the run's reads end at a stop too).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace wadroll {

class OrderedWork {
 public:
  // Runs on a worker; it may share nothing with the caller but what it is given.
  using Task = std::function<void()>;
  // Runs on the caller's thread, once its task and everything added before it are through.
  using Then = std::function<void()>;

  // With no workers each task runs on the caller's thread as it is added, and then at once.
  // Otherwise tasks are handed over `batch` at a time (at least 1), and at most `mostBatches`
  // batches (at least 1) are under way, so that memory stays bounded.
  OrderedWork(std::size_t workers, std::size_t batch, std::size_t mostBatches);
  // Waits for the tasks under way; those that have not begun never run.
  ~OrderedWork();
  OrderedWork(const OrderedWork&) = delete;
  OrderedWork& operator=(const OrderedWork&) = delete;

  // Adds `task` (empty for nothing to do beside the caller) and its `then`. Once a batch is
  // full it is handed over, the `then` of every earlier task that is through is run, and the
  // caller waits while `mostBatches` are under way. What a task raises is raised here or in
  // finish() in its turn, in place of its `then`; so is what a `then` raises, and the tasks
  // after it are left. A stop request raises StopRequested here or in finish() as soon as it is
  // seen, without waiting for the tasks under way.
  void add(Task task, Then then);
  // Hands over what is left and runs the `then` of every task added, in turn.
  void finish();

 private:
  struct Step {
    Task task;
    Then then;
  };
  struct Batch {
    std::vector<Step> steps;
    bool done = false;
    std::exception_ptr failure;  // raised by the task of steps[failedAt]
    std::size_t failedAt = 0;
  };

  void work();
  void handOver();
  // Follows the batches that are through, in order, waiting for the first while more than
  // `mostLeft` are under way.
  void followUp(std::size_t mostLeft);

  std::size_t batch_;
  std::size_t mostBatches_;
  std::unique_ptr<Batch> filling_;
  std::mutex mutex_;
  std::condition_variable workWaits_;            // for the workers: a batch to begin, or the end
  std::condition_variable firstDone_;            // for the caller: the first batch is through
  std::deque<std::unique_ptr<Batch>> underWay_;  // in the order added
  std::deque<Batch*> notBegun_;
  std::atomic<bool> ending_ = false;  // read by the workers between tasks too
  std::vector<std::thread> workers_;
};

}  // namespace wadroll
