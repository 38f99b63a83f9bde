// The progress window of a start-up that reads for a while: it shows the
// file's name and the rows read, and is gone by the time the Search window
// shows, filled, with the focus in Combo1. A quick start-up shows none.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include "store/functions.h"
#include "tests/support/temporary_folder.h"
#include "tools/mkdb/mkdb.h"
#include "window/directory_setup.h"
#include "window/search_window.h"
#include "window/toolkit/search_box.h"

namespace {

constexpr int kRows = 2000;

// What the progress window showed, looked at every few milliseconds.
struct Seen {
  bool shown = false;
  QString fileName;
  int rowsOfAll = 0;  // the bar's maximum
};

QWidget* ProgressWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == u"ReadProgress" && widget->isVisible()) return widget;
  }
  return nullptr;
}

void WriteDirectory(const QString& folder) {
  std::string csv = "Name,Work,Place,Email,Mobile\n";
  for (int i = 0; i < kRows; ++i) {
    csv += "Person " + std::to_string(i) + ",Clerk,Acme,p@acme.example,05" +
           std::to_string(10000000 + i) + "\n";
  }
  tools::mkdb::TableData table = tools::mkdb::parseCsv(csv);
  table.name = "tel";
  tools::mkdb::writeMdb(table, store::DirectoryFilePath(folder).toStdString());
}

// The real reader, its output held up for a second after its first bytes
// (the stream's header, the columns and the row count): a read as slow as
// a large directory's.
QString SlowReader(const QString& folder) {
  QString path = folder + "/slow-reader";
  QFile script(path);
  EXPECT_TRUE(script.open(QIODevice::WriteOnly));
  script.write("#!/bin/sh\n'" MARVELAN_READER_PATH
               "' \"$@\" | { dd bs=1 count=80 2>/dev/null; sleep 1; cat; }\n");
  script.close();
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return path;
}

struct ProgressCase {
  const char* name;
  bool slow;
};

TEST(ReadProgress, ShownWhileASlowReadLastsAndGoneWhenTheSearchWindowShows) {
  for (const ProgressCase& c : {ProgressCase{"slow", true}, ProgressCase{"quick", false}}) {
    SCOPED_TRACE(c.name);
    const testsupport::TemporaryFolder temporary;
    const QString folder = QString::fromStdString(temporary.Path());
    WriteDirectory(folder);
    const QString reader = c.slow ? SlowReader(folder) : QString(MARVELAN_READER_PATH);
    store::Functions functions(window::DirectorySetup(folder, reader));
    window::SearchWindow search(functions);

    Seen seen;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&seen] {
      QWidget* progress = ProgressWindow();
      if (!progress) return;
      seen.shown = true;
      seen.fileName = progress->findChild<QLabel*>("FileName")->text();
      seen.rowsOfAll =
          std::max(seen.rowsOfAll, progress->findChild<QProgressBar*>("RowsRead")->maximum());
    });
    look.start(5);
    search.show();
    look.stop();
    search.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&search));

    EXPECT_EQ(seen.shown, c.slow);
    if (c.slow) {
      EXPECT_EQ(seen.fileName, "dalvorin.mdb");
      EXPECT_EQ(seen.rowsOfAll, kRows);
    }
    EXPECT_EQ(ProgressWindow(), nullptr);
    EXPECT_TRUE(search.isVisible());
    EXPECT_EQ(search.Box(0).Combo().count(), kRows);
    EXPECT_EQ(QApplication::focusWidget(), &search.Box(0).Combo());
  }
}

}  // namespace
