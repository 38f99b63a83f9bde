// The marvelan-mkdb command: exit status, messages, options.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/temporary_folder.h"
#include "tests/writer/mdb_readback.h"

namespace {

// Binary mode keeps the bytes and line endings as given. The temporary stream closes at the end of
// the statement, so the text is on disk before a command is started on it.
void writeText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST(CommandLine, WritesTheCsvAsTableTel) {
  testsupport::TemporaryFolder folder;
  writeText(folder / "in.csv", "Name,Mobile\nمحمد,0501234567\n");
  // The program is run as a separate process, so its exit status and both output streams are what
  // a shell user would get.
  const auto result = mkdb_test::runCommand(
      {MKDB_PROGRAM_PATH, (folder / "in.csv").string(), (folder / "out.mdb").string()});
  EXPECT_EQ(result.status, 0) << result.errors;
  const auto back = mkdb_test::readTable(folder / "out.mdb");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->rows, (std::vector<std::vector<mkdb_test::Value>>{{"محمد", "0501234567"}}));
}

TEST(CommandLine, Jet3WithCodePage) {
  testsupport::TemporaryFolder folder;
  writeText(folder / "in.csv", "Name\nمحمد\n");
  const auto result =
      mkdb_test::runCommand({MKDB_PROGRAM_PATH, "--jet3", "--codepage", "1256",
                             (folder / "in.csv").string(), (folder / "out.mdb").string()});
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(mkdb_test::runCommand({"/usr/bin/mdb-ver", (folder / "out.mdb").string()}).output,
            "JET3\n");
  // The Arabic name survives only if the code page was recorded in the file, since readTable is
  // not told which one was used.
  const auto back = mkdb_test::readTable(folder / "out.mdb");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->rows, (std::vector<std::vector<mkdb_test::Value>>{{"محمد"}}));
}

TEST(CommandLine, BadInputFailsWithLineAndColumnAndLeavesNoFile) {
  testsupport::TemporaryFolder folder;
  writeText(folder / "in.csv", "Name,Email\na,b\nc,\"d\n");
  const auto result = mkdb_test::runCommand(
      {MKDB_PROGRAM_PATH, (folder / "in.csv").string(), (folder / "out.mdb").string()});
  EXPECT_NE(result.status, 0);
  EXPECT_NE(result.errors.find("in.csv: line 3, column Email:"), std::string::npos)
      << result.errors;
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"in.csv"});
}

TEST(CommandLine, UsageErrors) {
  testsupport::TemporaryFolder folder;
  writeText(folder / "in.csv", "Name\nx\n");
  const std::string in = (folder / "in.csv").string();
  const std::string out = (folder / "out.mdb").string();
  // Each entry is a full argument list, program first. All share one output path, so the folder
  // check after the loop covers every misuse at once.
  const std::vector<std::vector<std::string>> misuses = {
      {MKDB_PROGRAM_PATH},
      {MKDB_PROGRAM_PATH, in},
      {MKDB_PROGRAM_PATH, "--bogus", in, out},
      {MKDB_PROGRAM_PATH, "--codepage", "1256", in, out},  // needs --jet3
      {MKDB_PROGRAM_PATH, "--jet3", "--codepage", "12x", in, out},
      {MKDB_PROGRAM_PATH, "--jet3", "--codepage", "99999", in, out},  // no such code page
      {MKDB_PROGRAM_PATH, (folder / "missing.csv").string(), out},
  };
  for (const auto& arguments : misuses) {
    const auto result = mkdb_test::runCommand(arguments);
    // The argument count hints at which entry failed.
    EXPECT_NE(result.status, 0) << arguments.size();
    EXPECT_FALSE(result.errors.empty());
  }
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"in.csv"});
}

}  // namespace
