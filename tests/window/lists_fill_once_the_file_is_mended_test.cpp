// The window opened on a directory file it could not use (missing, not yet
// a database, unreadable): once the file is put right while the notice shows,
// the file is read, the lists fill and the notice goes, with no restart.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QLabel>
#include <QTest>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/damaged_files.h"
#include "tests/support/run_as_nobody.h"
#include "tests/window/window_on_directory.h"
#include "tools/mkdb/mkdb.h"

namespace {

using windowtest::DirectoryFile;
using windowtest::WindowOnDirectory;

constexpr int kFillWithinMs = 5000;
const std::string kPeople =
    "Name,Work,Place,Email,Mobile\n"
    "Omar,Clerk,Acme,o@a.example,0501\n"
    "Huda,Chemist,Delta,h@d.example,0503\n";

struct MendCase {
  const char* name;
  DirectoryFile file;                            // as the window opens on it
  const char* notice;                            // a piece of the notice it shows
  std::function<void(const std::string&)> mend;  // puts it right, given its path
};

// Written beside it, then moved into its place, as a copy that arrives whole.
void ReplaceWithAGoodOne(const std::string& path) {
  const std::string aside = path + ".new";
  tools::mkdb::writeMdbFromCsv(kPeople, aside);
  std::filesystem::rename(aside, path);
}

void ExpectFilledWithoutANotice(WindowOnDirectory& window, const char* name) {
  const bool filled = QTest::qWaitFor(
      [&] { return window.Entries(0).size() == 2 && window.Window().Notice().text().isEmpty(); },
      kFillWithinMs);
  EXPECT_TRUE(filled) << name << ": the lists " << window.Entries(0).join(",").toStdString()
                      << ", the notice " << window.Window().Notice().text().toStdString();
  EXPECT_EQ(window.Entries(0), QStringList({"Huda", "Omar"})) << name;
  EXPECT_EQ(window.Entries(1), QStringList({"Acme", "Delta"})) << name;
  window.Type("Hu");
  EXPECT_EQ(window.Labels()[0], "Huda") << name << ": a lookup finds the new copy";
}

void RunMend(const MendCase& c) {
  WindowOnDirectory window(c.file);
  const QString notice = window.Window().Notice().text();
  ASSERT_TRUE(notice.contains(QString::fromUtf8(c.notice)))
      << c.name << ": " << notice.toStdString();
  ASSERT_TRUE(window.Entries(0).isEmpty()) << c.name;
  c.mend(window.DirectoryPath());
  ExpectFilledWithoutANotice(window, c.name);
}

TEST(MendedFile, IsReadAndTheListsFillWithoutARestart) {
  const MendCase cases[] = {
      {"a file that appears", DirectoryFile{}, "لم يُعثر على ملف الدليل", ReplaceWithAGoodOne},
      {"a file written in its place", DirectoryFile{}, "لم يُعثر على ملف الدليل",
       [](const std::string& path) { tools::mkdb::writeMdbFromCsv(kPeople, path); }},
      {"a text file replaced by a database",
       DirectoryFile{"", "tel",
                     [](const std::string& path) {
                       testsupport::WriteBytes(path, "Name,Work\nOmar,Clerk\n");
                     }},
       "ليس قاعدة بيانات", ReplaceWithAGoodOne},
      {"a damaged file replaced by a whole one",
       DirectoryFile{testsupport::ManyPeopleCsv(3000), "tel", testsupport::CutInHalfAtAPage},
       "تالف", ReplaceWithAGoodOne},
  };
  for (const MendCase& c : cases) RunMend(c);
}

TEST(MendedFile, ReadOnceItsPermissionIsGranted) {
  if (geteuid() == 0) {  // root reads any file: the test runs again as nobody
    const testsupport::RunAsNobody run =
        testsupport::RunTestAsNobody("MendedFile.ReadOnceItsPermissionIsGranted");
    if (run.ended == testsupport::RunAsNobody::Ended::CannotBecomeNobody) {
      GTEST_SKIP() << "running as root and cannot become nobody: " << run.output;
    }
    EXPECT_EQ(run.ended, testsupport::RunAsNobody::Ended::Passed) << run.output;
    return;
  }
  RunMend({"a permission granted",
           DirectoryFile{kPeople, "tel",
                         [](const std::string& path) { ASSERT_EQ(chmod(path.c_str(), 0), 0); }},
           "لا يمكن قراءة ملف الدليل",
           [](const std::string& path) { ASSERT_EQ(chmod(path.c_str(), 0644), 0); }});
}

}  // namespace
