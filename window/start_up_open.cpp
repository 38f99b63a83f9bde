#include "window/start_up_open.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "background/run_in_background.h"
#include "window/run_step.h"

namespace window {

namespace {

// How often the progress window is told of the rows read.
constexpr int kProgressEveryMs = 20;
// How long a closed start-up waits for its read to stop.
constexpr std::chrono::milliseconds kStopWait{2000};

// What the reading thread and this one share; kept alive by both.
struct OpenState {
  std::atomic<std::uint64_t> rows{0};
  std::atomic<std::uint64_t> expected{0};
  std::atomic<bool> cancelled{false};
  std::atomic<bool> finished{false};
};

void Open(store::Functions& functions, const std::shared_ptr<OpenState>& state) {
  RunStep([&] {
    functions.OpenDirectory(
        [&state](std::uint64_t rows, std::uint64_t expected) {
          state->rows.store(rows, std::memory_order_relaxed);
          state->expected.store(expected, std::memory_order_relaxed);
        },
        &state->cancelled);
  });
  state->finished = true;
}

// The read is asked to stop; waits a little for it, or ends the program.
void StopOrEnd(QFuture<void>& reading, const OpenState& state) {
  const auto deadline = std::chrono::steady_clock::now() + kStopWait;
  while (!state.finished && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (state.finished) {
    reading.waitForFinished();
    return;
  }
  // The read waits on a folder that does not answer: neither it nor the
  // objects it uses can be waited for.
  std::fflush(nullptr);
  std::_Exit(EXIT_SUCCESS);
}

}  // namespace

StartUpOpen OpenWhileEventsRun(store::Functions& functions, ReadProgressWindow& progress) {
  auto state = std::make_shared<OpenState>();
  QEventLoop loop;
  bool abandoned = false;
  // Where no thread can be had, the read runs here before the loop begins
  // (the progress window does not paint then) and the loop ends at once.
  QFuture<void> reading = background::RunThen([&functions, state] { Open(functions, state); }, loop,
                                              [&loop] { loop.quit(); });
  QTimer tell;
  QObject::connect(&tell, &QTimer::timeout, &progress, [&] {
    progress.Update(state->rows.load(std::memory_order_relaxed),
                    state->expected.load(std::memory_order_relaxed));
  });
  tell.start(kProgressEveryMs);
  QObject::connect(&progress, &ReadProgressWindow::Closed, &loop, [&] {
    abandoned = true;
    loop.quit();
  });
  // The read may have ended before the loop began: its quit then waits in
  // the queue for the loop.
  loop.exec();
  tell.stop();
  if (!abandoned) {
    reading.waitForFinished();
    return StartUpOpen::Finished;
  }
  state->cancelled = true;
  StopOrEnd(reading, *state);
  return StartUpOpen::Abandoned;
}

}  // namespace window
