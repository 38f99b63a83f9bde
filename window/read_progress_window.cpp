#include "window/read_progress_window.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "window/layout/centre_on_screen.h"

namespace window {

namespace {

// "Reading the directory" and the bar's "rows of all" (Arabic).
constexpr char kReading[] = "جارٍ قراءة الدليل";
constexpr char kRowsOfAll[] = "%v من %m";

// Often enough for the bar to move smoothly, seldom enough to cost nothing.
constexpr qint64 kPaintEveryMs = 50;

int BarValue(std::uint64_t rows) {
  return static_cast<int>(std::min<std::uint64_t>(rows, std::numeric_limits<int>::max()));
}

}  // namespace

ReadProgressWindow::ReadProgressWindow(const QString& filePath)
    : QWidget(nullptr, Qt::SplashScreen | Qt::WindowStaysOnTopHint),
      name_(new QLabel(QFileInfo(filePath).fileName(), this)),
      bar_(new QProgressBar(this)) {
  setObjectName(QStringLiteral("ReadProgress"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setLayoutDirection(Qt::RightToLeft);
  setLocale(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
  name_->setObjectName(QStringLiteral("FileName"));
  name_->setToolTip(filePath);
  bar_->setObjectName(QStringLiteral("RowsRead"));
  bar_->setFormat(QString::fromUtf8(kRowsOfAll));
  bar_->setRange(0, 0);  // busy until the row count is known
  bar_->setMinimumWidth(320);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QString::fromUtf8(kReading), this));
  layout->addWidget(name_);
  layout->addWidget(bar_);
  sinceStart_.start();
}

void ReadProgressWindow::RowsRead(std::uint64_t rows, std::uint64_t expected) {
  rows_ = rows;
  expected_ = expected;
  // The bar paints at once when its value changes: only as often as it is
  // due, not for every piece of the reader's output.
  if (!Due()) return;
  ShowRows();
  ShowAndPaint();
}

void ReadProgressWindow::Update(std::uint64_t rows, std::uint64_t expected) {
  rows_ = rows;
  expected_ = expected;
  if (!Due()) return;
  ShowRows();
  if (!isVisible()) {
    adjustSize();
    layout::CentreOnScreen(*this);
    show();
  }
  sincePaint_.start();
}

void ReadProgressWindow::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  emit Closed();
}

void ReadProgressWindow::ShowRows() {
  if (expected_ == 0) return;
  // A damaged file may send more rows than it said it holds.
  bar_->setRange(0, BarValue(std::max(rows_, expected_)));
  bar_->setValue(BarValue(rows_));
}

void ReadProgressWindow::StillWorking() {
  if (!Due()) return;
  ShowRows();
  if (!isVisible()) {
    ShowAndPaint();
    return;
  }
  // Painted here and now: the events of a window whose lists are being
  // filled would have the combo boxes measure their whole lists each time.
  sincePaint_.start();
  repaint();
}

bool ReadProgressWindow::Due() const {
  if (sinceStart_.elapsed() < kShowAfter.count()) return false;
  return !isVisible() || sincePaint_.elapsed() >= kPaintEveryMs;
}

void ReadProgressWindow::ShowAndPaint() {
  if (!isVisible()) {
    adjustSize();
    layout::CentreOnScreen(*this);
    show();
  }
  sincePaint_.start();
  // Only painting and the like: the user's keys and clicks wait for the
  // Search window, which has not been shown yet.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace window
