// The program's command line: --help and --version answer and end (with no
// display at all), anything it cannot make sense of is refused with the
// usage and status 2, and a file named there is the one the window reads.
#include "window/command_line.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/folder_listing.h"
#include "tests/support/qt_printing.h"
#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

struct Answer {
  int status = -1;
  QString out, err;
};

// The real program, with no display and with a home of the test's own.
Answer RunProgram(const QStringList& arguments, const fs::path& home) {
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    environment.remove(name);
  environment.insert("HOME", QString::fromStdString(home.string()));
  environment.insert("XDG_CONFIG_HOME", QString::fromStdString((home / "config").string()));
  environment.insert("XDG_DATA_HOME", QString::fromStdString((home / "data").string()));
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(MARVELAN_PROGRAM), arguments);
  if (!program.waitForFinished(10000)) {
    program.kill();
    program.waitForFinished();
    return {};
  }
  return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
          QString::fromUtf8(program.readAllStandardOutput()),
          QString::fromUtf8(program.readAllStandardError())};
}

struct AnswerCase {
  const char* name;
  QStringList arguments;
  int status;
  const char* out;  // a piece of stdout; "" for nothing at all
  const char* err;  // a piece of stderr; "" for nothing at all
};

TEST(CommandLine, AnswersAndRefusalsWithTheirStatus) {
  const QString usageArabic = QString::fromUtf8("الاستعمال: marvelan [ملف]");
  const AnswerCase cases[] = {
      {"help", {"--help"}, 0, "Usage: marvelan [FILE]", ""},
      {"short_help", {"-h"}, 0, "Usage: marvelan [FILE]", ""},
      {"help_beside_a_file", {"some.mdb", "--help"}, 0, "Usage: marvelan [FILE]", ""},
      {"version", {"--version"}, 0, "marvelan " MARVELAN_VERSION "\n", ""},
      {"short_version", {"-v"}, 0, "marvelan " MARVELAN_VERSION "\n", ""},
      {"unknown_option", {"--frobnicate"}, 2, "", "Unknown option 'frobnicate'"},
      {"unknown_short_option", {"-x", "some.mdb"}, 2, "", "Unknown option 'x'"},
      {"two_files", {"a.mdb", "b.mdb"}, 2, "", "one directory file at most, not 2"},
      {"empty_name", {""}, 2, "", "an empty file name"},
      {"value_for_qt_missing", {"-platform"}, 2, "", "Missing value after '-platform'"},
  };
  testsupport::TemporaryFolder home;
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Answer answer = RunProgram(c.arguments, home.Path());
    EXPECT_EQ(answer.status, c.status) << answer.err.toStdString();
    if (*c.out == '\0') {
      EXPECT_EQ(answer.out, "");
    } else {
      EXPECT_TRUE(answer.out.contains(QString::fromUtf8(c.out))) << answer.out.toStdString();
    }
    if (*c.err == '\0') {
      EXPECT_EQ(answer.err, "");
    } else {
      EXPECT_TRUE(answer.err.startsWith("marvelan: ")) << answer.err.toStdString();
      EXPECT_TRUE(answer.err.contains(QString::fromUtf8(c.err))) << answer.err.toStdString();
    }
    // The usage, wherever it comes, is in both languages.
    const QString usage = c.status == 0 ? answer.out : answer.err;
    if (!usage.contains("Usage: ")) continue;
    EXPECT_TRUE(usage.contains(usageArabic)) << usage.toStdString();
  }
  EXPECT_EQ(home.Entries(), std::vector<std::string>{});  // nothing written for any of them
}

// The real program started on a file it cannot use keeps running (its
// notice says why; the window's tests read it) and writes nothing: not in
// the file's folder, not in the user's home.
TEST(CommandLine, ABadFileNamedThereWritesNothing) {
  testsupport::TemporaryFolder home;
  testsupport::TemporaryFolder files;
  fs::create_directory(files / "folder.mdb");
  for (const char* name : {"text.mdb", "دليل قديم\n2.mdb"}) {
    std::ofstream(files / name) << "Name,Work\nAdel,Clerk\n";
  }
  fs::create_symlink("loop.mdb", files / "loop.mdb");
  const char* named[] = {"folder.mdb", "text.mdb", "دليل قديم\n2.mdb", "loop.mdb", "gone.mdb"};
  const auto before = testsupport::ListFolder(files.Path());
  for (const char* name : named) {
    SCOPED_TRACE(name);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("HOME", QString::fromStdString(home.Path().string()));
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString((home / "config").string()));
    environment.insert("XDG_DATA_HOME", QString::fromStdString((home / "data").string()));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(MARVELAN_PROGRAM),
                  {QString::fromStdString((files / name).string())});
    ASSERT_TRUE(program.waitForStarted());
    EXPECT_FALSE(program.waitForFinished(1500)) << program.readAllStandardError().toStdString();
    program.kill();
    program.waitForFinished();
  }
  EXPECT_EQ(testsupport::ListFolder(files.Path()), before);
  EXPECT_EQ(home.Entries(), std::vector<std::string>{});
}

struct ReadCase {
  const char* name;
  QStringList arguments;  // after the program's name
  window::CommandLineAction action;
  QString file;  // relative names are from the current folder
};

TEST(CommandLine, WhatIsReadFromIt) {
  const QString here = fs::current_path().string().c_str();
  const ReadCase cases[] = {
      {"nothing", {}, window::CommandLineAction::OpenWindow, ""},
      {"absolute",
       {"/srv/a b/دليل.accdb"},
       window::CommandLineAction::OpenWindow,
       QString::fromUtf8("/srv/a b/دليل.accdb")},
      {"relative", {"people.mdb"}, window::CommandLineAction::OpenWindow, here + "/people.mdb"},
      {"after_qt_options",
       {"-platform", "offscreen", "-style=fusion", "-reverse", "x.mdb"},
       window::CommandLineAction::OpenWindow,
       here + "/x.mdb"},
      {"dash_file_after_double_dash",
       {"--", "-odd.mdb"},
       window::CommandLineAction::OpenWindow,
       here + "/-odd.mdb"},
      {"help_wins", {"x.mdb", "-h"}, window::CommandLineAction::PrintUsage, ""},
      {"two", {"a", "b"}, window::CommandLineAction::Refuse, ""},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    const window::CommandLine line = window::ReadCommandLine(QStringList{"marvelan"} + c.arguments);
    EXPECT_EQ(line.action, c.action) << line.fault.toStdString();
    EXPECT_EQ(line.file, c.file);
  }
}

}  // namespace
