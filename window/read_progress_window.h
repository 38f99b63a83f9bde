// While a large directory file is read at start-up: a small window with the
// file's name and a bar of the rows read, so that the wait shows as one.
// It appears only once the start-up has taken about half a second, and
// goes when the Search window shows.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QWidget>
#include <chrono>
#include <cstdint>

class QCloseEvent;
class QLabel;
class QProgressBar;

namespace window {

class ReadProgressWindow : public QWidget {
  Q_OBJECT

 public:
  // How long a start-up runs before the window appears.
  static constexpr std::chrono::milliseconds kShowAfter{500};

  // Counts the start-up's time from now.
  explicit ReadProgressWindow(const QString& filePath);

  // The rows read so far and the rows the table holds (0: not known); shows
  // the window once the start-up has run long enough, and lets it paint.
  void RowsRead(std::uint64_t rows, std::uint64_t expected);
  // The same while this thread runs its event loop, which paints the
  // window: shows it once due and moves the bar.
  void Update(std::uint64_t rows, std::uint64_t expected);
  // The reading is over and the lists are being filled: the window, when
  // it is up, stays up and keeps painting.
  void StillWorking();

 signals:
  // The user (or the desktop) closed the window: the start-up is to stop.
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // Whether the window is to appear, or to paint again, now.
  bool Due() const;
  void ShowRows();
  void ShowAndPaint();

  QLabel* name_;
  QProgressBar* bar_;
  QElapsedTimer sinceStart_;
  QElapsedTimer sincePaint_;
  std::uint64_t rows_ = 0;
  std::uint64_t expected_ = 0;
};

}  // namespace window
