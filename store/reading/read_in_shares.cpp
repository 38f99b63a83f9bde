/*
 * Splits the reading of one table over several threads and joins the parts in share order.
 * SharedRead starts a task for each share; the calling thread waits, passes on progress and turns
 * the caller's cancel into the shares' common stop flag. A failing share sets the same flag, so
 * the others can end early. When all have ended, Finish rethrows the failure that matters or joins
 * the tables. A count of 0 or 1 skips all this and reads on the calling thread.
 */
#include "store/reading/read_in_shares.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "background/run_in_background.h"
#include "background/worker_pool.h"

namespace store::reading {

namespace {

// How often the calling thread passes on progress and looks for a cancel.
constexpr std::chrono::milliseconds kLookEvery{20};

// The cores this process may run on (taskset and cgroups included), which
// can be fewer than the machine has.
std::uint32_t UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0)
    return std::uint32_t(std::max(1, CPU_COUNT(&set)));
  // hardware_concurrency may return 0 when it does not know, hence the minimum of 1.
  return std::max(1u, std::thread::hardware_concurrency());
}

// What one share's thread leaves behind.
struct ShareOutcome {
  // Either read or error is set when the share ends. Neither is locked: the calling thread looks
  // at them only after every share has finished. The two counters are atomic because it reads
  // those meanwhile.
  std::optional<ShareRead> read;
  std::exception_ptr error;
  bool stopped = false;  // it gave up because it was told to
  std::atomic<std::uint64_t> rows{0};
  std::atomic<std::uint64_t> expected{0};
};

// Start must be followed by Finish before the object goes away, as the tasks hold a pointer to it
// and a reference to readOne.
class SharedRead {
 public:
  SharedRead(const ReadRequest& request, std::uint32_t count)
      : request_(request), outcomes_(count) {}

  // Starts every share on a pool thread (one for which no thread can
  // be had is read here, before the next is started).
  void Start(const ReadOneShare& readOne) {
    const auto count = std::uint32_t(outcomes_.size());
    for (std::uint32_t i = 0; i < count; ++i) {
      shares_.push_back(background::Run([this, i, count, &readOne] { Run(i, count, readOne); }));
    }
  }

  // Waits for every share, passing on progress; the first failure in
  // share order stands for the whole read.
  DirectoryTable Finish() {
    background::WhileBlocked([this] {  // the shares may need this thread's core
      Wait();
      // A share counts itself as finished while still inside its task, so its future is awaited
      // too before the results are used.
      for (QFuture<void>& share : shares_) share.waitForFinished();
    });
    // Real failures go first. If share 2 finds damage and share 0 then stops because of it, share
    // 0 is passed over and the damage is reported. Only when no share really failed, as after a
    // cancel, does the second loop throw the stop itself.
    for (ShareOutcome& outcome : outcomes_) {
      if (outcome.error && !outcome.stopped) std::rethrow_exception(outcome.error);
    }
    for (ShareOutcome& outcome : outcomes_) {
      if (outcome.error) std::rethrow_exception(outcome.error);
    }
    return Join();
  }

 private:
  void Run(std::uint32_t index, std::uint32_t count, const ReadOneShare& readOne) {
    ShareOutcome& outcome = outcomes_[index];
    Share share;
    share.index = index;
    share.count = count;
    // The shares watch stop_ and not the caller's flag; Wait copies a cancel into it, normally
    // within about 20 ms.
    share.stop = &stop_;
    share.rowsOfAll = &rowsOfAll_;
    share.progress = [&outcome](std::uint64_t rows, std::uint64_t expected) {
      outcome.rows.store(rows, std::memory_order_relaxed);
      outcome.expected.store(expected, std::memory_order_relaxed);
    };
    try {
      outcome.read = readOne(share);
    } catch (const ShareStopped&) {
      outcome.error = std::current_exception();
      outcome.stopped = true;
    } catch (...) {
      outcome.error = std::current_exception();
      stop_ = true;  // the others need not go on
    }
    // The count changes under the mutex, so Wait cannot miss the wake-up between its check and its
    // sleep.
    const std::lock_guard lock(mutex_);
    ++finished_;
    done_.notify_all();
  }

  void Wait() {
    std::unique_lock lock(mutex_);
    while (finished_ < outcomes_.size()) {
      done_.wait_for(lock, kLookEvery);
      if (request_.cancelled && request_.cancelled->load(std::memory_order_relaxed)) stop_ = true;
      if (request_.progress && finished_ < outcomes_.size()) {
        // The caller's progress function runs without the lock, so a slow one does not hold up
        // shares that are finishing.
        lock.unlock();
        ReportProgress();
        lock.lock();
      }
    }
  }

  void ReportProgress() const {
    std::uint64_t rows = 0, expected = 0;
    for (const ShareOutcome& outcome : outcomes_) {
      rows += outcome.rows.load(std::memory_order_relaxed);
      // Rows are summed but the expected number is the largest, since each reader announces the
      // total of the whole table: four shares with 250 rows each, all expecting 1000, give 1000 of
      // 1000.
      expected = std::max(expected, outcome.expected.load(std::memory_order_relaxed));
    }
    request_.progress(rows, expected);
  }

  [[noreturn]] void FailDamaged(const std::string& why) const {
    throw StoreError(StoreErrorCause::Damaged, request_.filePath,
                     "the directory file is damaged: " + why);
  }

  // Runs only when no share has an error, so every read holds a value. Appending in share order
  // makes the row order independent of which share ended first.
  DirectoryTable Join() {
    DirectoryTable table = std::move(outcomes_.front().read->table);
    std::uint64_t expected = outcomes_.front().read->rowsExpected;
    const auto sameColumn = [](const TableColumn& a, const TableColumn& b) {
      return a.name == b.name && a.kind == b.kind;
    };
    for (std::size_t i = 1; i < outcomes_.size(); ++i) {
      ShareRead& share = *outcomes_[i].read;
      const auto& columns = share.table.Columns();
      if (!std::equal(table.Columns().begin(), table.Columns().end(), columns.begin(),
                      columns.end(), sameColumn)) {
        FailDamaged("the reader's shares of the table disagree on its columns");
      }
      expected = std::max(expected, share.rowsExpected);
      table.AppendTable(std::move(share.table));
    }
    // Rows that every share left out show up only here, in the joined total: 999 rows where 1000
    // were announced count as damage.
    if (table.RowCount() < expected) {
      FailDamaged("only " + std::to_string(table.RowCount()) + " of the table's " +
                  std::to_string(expected) + " rows could be read");
    }
    table.ShrinkToFit();
    if (request_.progress) request_.progress(table.RowCount(), expected);
    return table;
  }

  const ReadRequest& request_;
  std::vector<ShareOutcome> outcomes_;
  std::atomic<bool> stop_{false};
  std::atomic<std::uint64_t> rowsOfAll_{0};
  std::mutex mutex_;
  std::condition_variable done_;
  std::size_t finished_ = 0;
  std::vector<QFuture<void>> shares_;
};

}  // namespace

// One share for each full kBytesPerShare, at least one, but no more than the usable cores or
// kMaxShares: a file of 3.5 times that size gets 3 shares, or 2 on two cores.
std::uint32_t SharesFor(std::uint64_t bytes) {
  const std::uint64_t bySize = std::max<std::uint64_t>(1, bytes / kBytesPerShare);
  return std::uint32_t(std::min<std::uint64_t>({bySize, UsableCores(), kMaxShares}));
}

DirectoryTable ReadInShares(const ReadRequest& request, std::uint32_t count,
                            const ReadOneShare& readOne) {
  if (count > 1) {
    SharedRead read(request, count);
    read.Start(readOne);
    return read.Finish();
  }
  Share whole;
  whole.stop = request.cancelled;
  whole.progress = request.progress;
  return readOne(whole).table;
}

}  // namespace store::reading
