/*
 * Steps gather in a batch that only the caller touches; a full batch goes into one queue that owns
 * it and keeps the order, and into another from which workers take it. A worker runs the tasks and
 * marks the batch done under the mutex, after which the caller alone uses it, popping it from the
 * front and running its `then`s. The caller must use finish() to get the last, partly filled batch
 * through.
 */
#include "modern/catalogue/ordered_work.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/stop_signals.h"

namespace wadroll {
namespace {

// How often the caller, waiting for a task, looks whether a stop was asked for: no signal wakes
// a wait on a condition, and a task may be reading still.
constexpr std::chrono::milliseconds kStopLook{10};

}  // namespace

OrderedWork::OrderedWork(std::size_t workers, std::size_t batch, std::size_t mostBatches)
    : batch_(std::max<std::size_t>(batch, 1)),
      mostBatches_(std::max<std::size_t>(mostBatches, 1)),
      filling_(std::make_unique<Batch>()) {
  workers_.reserve(workers);
  for (std::size_t i = 0; i < workers; ++i) {
    workers_.emplace_back([this] { work(); });
  }
}

OrderedWork::~OrderedWork() {
  {
    // The flag is atomic, yet it is set under the mutex: otherwise a worker could test it, miss
    // the notification and then sleep for good.
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  workWaits_.notify_all();
  for (std::thread& worker : workers_) {
    worker.join();
  }
}

void OrderedWork::add(Task task, Then then) {
  if (workers_.empty()) {
    if (task) {
      throwIfStopRequested();
      task();
      throwIfStopRequested();
    }
    then();
    return;
  }
  filling_->steps.push_back({std::move(task), std::move(then)});
  if (filling_->steps.size() >= batch_) {
    handOver();
    // Leaves room for the next batch: with a limit of 4, this returns only once at most 3 are
    // under way.
    followUp(mostBatches_ - 1);
  }
}

void OrderedWork::finish() {
  if (!filling_->steps.empty()) {
    handOver();
  }
  followUp(0);
}

void OrderedWork::handOver() {
  std::unique_ptr<Batch> batch = std::exchange(filling_, std::make_unique<Batch>());
  filling_->steps.reserve(batch_);
  // A batch without tasks is done from the start and skips the workers, but still queues so that
  // its `then`s wait their turn.
  batch->done = std::none_of(batch->steps.begin(), batch->steps.end(),
                             [](const Step& step) { return static_cast<bool>(step.task); });
  const bool toDo = !batch->done;
  {
    const std::lock_guard lock(mutex_);
    if (toDo) {
      // A plain pointer is enough, as the owning queue lets a batch go only once it is done.
      notBegun_.push_back(batch.get());
    }
    underWay_.push_back(std::move(batch));
  }
  if (toDo) {
    workWaits_.notify_one();
  }
}

void OrderedWork::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    workWaits_.wait(lock, [this] { return ending_ || !notBegun_.empty(); });
    if (ending_) {
      return;
    }
    Batch* const batch = notBegun_.front();
    notBegun_.pop_front();
    lock.unlock();
    for (std::size_t i = 0; i < batch->steps.size() && !batch->failure && !ending_; ++i) {
      if (batch->steps[i].task) {
        try {
          // A stop leaves the tasks not begun, and the `then` of one it cut short (its reads
          // refused) never runs.
          throwIfStopRequested();
          batch->steps[i].task();
          throwIfStopRequested();
        } catch (...) {
          batch->failure = std::current_exception();
          batch->failedAt = i;
        }
      }
    }
    lock.lock();
    batch->done = true;
    // Only the first batch's end lets the caller go on.
    if (batch == underWay_.front().get()) {
      firstDone_.notify_one();
    }
  }
}

void OrderedWork::followUp(std::size_t mostLeft) {
  std::unique_lock lock(mutex_);
  while (!underWay_.empty()) {
    throwIfStopRequested();
    if (!underWay_.front()->done) {
      if (underWay_.size() <= mostLeft) {
        return;
      }
      while (!firstDone_.wait_for(lock, kStopLook, [this] { return underWay_.front()->done; })) {
        throwIfStopRequested();
      }
    }
    const std::unique_ptr<Batch> batch = std::move(underWay_.front());
    underWay_.pop_front();
    // Released so that workers can take and end batches while the `then`s run.
    lock.unlock();
    // If the task at index 2 failed, the `then`s of 0 and 1 run before its exception is raised.
    const std::size_t through = batch->failure ? batch->failedAt : batch->steps.size();
    for (std::size_t i = 0; i < through; ++i) {
      batch->steps[i].then();
    }
    if (batch->failure) {
      std::rethrow_exception(batch->failure);
    }
    lock.lock();
  }
}

}  // namespace wadroll
