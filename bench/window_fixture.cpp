/*
 * Builds the Search window over a benchmark folder, finds its widgets by object name and times its
 * start-up. StartUp constructs a fixture, whose Parts make the store functions and then the window
 * on top of them, and calls ShowUntilFilled. That call shows the window and pumps events until the
 * paint counter, the window's exposure and the three box counts all agree.
 */
#include "bench/window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QWindow>
#include <stdexcept>

#include "bench/bench_directory.h"
#include "bench/timings.h"
#include "store/functions.h"
#include "window/directory_setup.h"
#include "window/search_window.h"

namespace bench {
namespace {

constexpr std::array<const char*, 3> kBoxNames = {"Combo1", "Combo2", "Combo3"};
constexpr std::array<const char*, 5> kLabelNames = {"Label3", "Label4", "Label5", "Label6",
                                                    "Label7"};
constexpr double kGiveUpSeconds = 600;

// Counts the paint events of the window and its children.
class PaintCounter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    // False lets the event go on to its receiver, so counting doesn't suppress the painting.
    return false;
  }
  int paints = 0;
};

// The search covers nested children too and matches both type and object name; a miss throws
// instead of yielding a null reference.
template <typename Widget>
Widget& Child(QWidget& window, const char* name) {
  Widget* child = window.findChild<Widget*>(name);
  if (!child) throw std::runtime_error(std::string("the window has no ") + name);
  return *child;
}

store::StoreSetup SetupFor(const std::filesystem::path& folder) {
  return window::DirectorySetup(QString::fromStdString(folder.string()),
                                QString::fromStdString(BuiltProgram("marvelan-reader").string()));
}

}  // namespace

// The program's own objects, in the order main() makes them.
struct WindowFixture::Parts {
  // Members are built in declaration order, so functions must stay declared before the window that
  // takes it.
  explicit Parts(const std::filesystem::path& folder)
      : functions(SetupFor(folder)), window(functions) {}
  store::Functions functions;
  window::SearchWindow window;
  PaintCounter paints;
};

WindowFixture::WindowFixture(const std::filesystem::path& folder)
    : parts_(std::make_unique<Parts>(folder)) {}

// Defined here because unique_ptr can delete Parts only where the type is complete.
WindowFixture::~WindowFixture() = default;

QWidget& WindowFixture::Window() const {
  return parts_->window;
}
QComboBox& WindowFixture::Box(int index) const {
  // The index isn't checked: anything outside 0..2 reads beyond the array.
  return Child<QComboBox>(Window(), kBoxNames[static_cast<std::size_t>(index)]);
}
QLabel& WindowFixture::Label(int index) const {
  return Child<QLabel>(Window(), kLabelNames[static_cast<std::size_t>(index)]);
}

double WindowFixture::ShowUntilFilled(int entries) {
  // Installed before show(), so a paint delivered during that call is counted too.
  Window().installEventFilter(&parts_->paints);
  const Stopwatch clock;
  Window().show();
  const double inShow = clock.Seconds();
  auto ready = [&] {
    const QWindow* handle = Window().windowHandle();
    if (!handle || !handle->isExposed() || parts_->paints.paints == 0) return false;
    for (int i = 0; i < 3; ++i) {
      if (Box(i).count() != entries) return false;
    }
    return true;
  };
  while (!ready()) {
    // Checked only between rounds of events, so one long round can overrun the limit.
    if (clock.Seconds() > kGiveUpSeconds) throw std::runtime_error("the window never filled");
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  Window().removeEventFilter(&parts_->paints);
  return inShow;
}

StartUpTimes StartUp(const std::filesystem::path& folder, int entries) {
  const Stopwatch clock;
  WindowFixture fixture(folder);
  const double inShow = fixture.ShowUntilFilled(entries);
  // The total is read before the fixture's destructor runs.
  return {clock.Seconds(), inShow};
}

void UseTheUsersLocale() {
  // LC_ALL would override LANG.
  qunsetenv("LC_ALL");
  qputenv("LANG", "ar_SA.UTF-8");
}

void Settle() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace bench
