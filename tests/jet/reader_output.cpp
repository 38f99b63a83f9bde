/*
 * Runs the built reader as a child process and decodes what it writes to stdout into plain values
 * that tests can compare. After a header come frames, each a type byte, a four-byte length and a
 * payload; RunReader walks them and Decode adds each to one ReaderOutput, reading through an
 * Input. Column frames must come before row frames, since the names gathered so far set the width
 * of a row. Output that is cut short throws, while a refusal by the reader comes back as a failure
 * number and a reason.
 */
#include "tests/jet/reader_output.h"

#include <QProcess>
#include <QStringList>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "store/frames/frame_format.h"

#ifndef MARVELAN_READER
#error "MARVELAN_READER must name the built marvelan-reader"
#endif

namespace jettest {

namespace {

using namespace store::frames;

class Input {
 public:
  explicit Input(const std::string& bytes) : bytes_(bytes) {}
  bool AtEnd() const { return at_ >= bytes_.size(); }
  // Reads low byte first by starting at the last byte: 0x2C 0x01 gives 1, then 1 * 256 + 44 = 300.
  // A width above 8 would lose the top bytes.
  std::uint64_t Number(int width) {
    Need(std::size_t(width));
    std::uint64_t v = 0;
    for (int i = width - 1; i >= 0; --i) v = v << 8 | std::uint8_t(bytes_[at_ + std::size_t(i)]);
    at_ += std::size_t(width);
    return v;
  }
  std::string Text(std::size_t length) {
    Need(length);
    std::string t = bytes_.substr(at_, length);
    at_ += length;
    return t;
  }

 private:
  // Compares with what is left, as at_ + n could overflow; at_ never passes the end, so the
  // subtraction cannot wrap.
  void Need(std::size_t n) const {
    if (bytes_.size() - at_ < n) throw std::runtime_error("the reader's output is cut short");
  }
  // Not a copy: the string must outlive the Input.
  const std::string& bytes_;
  std::size_t at_ = 0;
};

Value Cell(Input& in) {
  switch (CellTag(in.Number(1))) {
    case CellTag::Null:
      return std::nullopt;
    case CellTag::Text:
      return in.Text(in.Number(4));
    case CellTag::Number:
      return in.Text(in.Number(1));
    case CellTag::Date: {
      const auto year = int(in.Number(2));
      int f[5];
      for (int& part : f) part = int(in.Number(1));
      char text[32];
      std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, f[0], f[1], f[2],
                    f[3], f[4]);
      return std::string(text);
    }
    case CellTag::Boolean:
      return std::string(in.Number(1) ? "1" : "0");
  }
  throw std::runtime_error("the reader sent an unknown cell");
}

void Decode(const std::string& payload, char type, ReaderOutput& out) {
  Input in(payload);
  if (type == 'C') {
    for (auto count = in.Number(2); count > 0; --count) {
      out.kinds.push_back(std::uint8_t(in.Number(1)));
      out.names.push_back(in.Text(in.Number(2)));
    }
  } else if (type == 'R') {
    for (auto count = in.Number(4); count > 0; --count) {
      std::vector<Value> row;
      for (std::size_t c = 0; c < out.names.size(); ++c) row.push_back(Cell(in));
      out.rows.push_back(std::move(row));
    }
  } else if (type == 'X') {
    out.failure = int(in.Number(1));
    out.reason = in.Text(in.Number(2));
  }
}

}  // namespace

ReaderOutput RunReader(const std::string& file, const std::string& table,
                       const std::vector<std::string>& options,
                       const std::optional<std::string>& password) {
  QStringList arguments;
  for (const std::string& option : options) arguments << QString::fromStdString(option);
  if (password)
    arguments << "--password-fd"
              << "0";
  arguments << QString::fromStdString(file) << QString::fromStdString(table);
  QProcess process;
  process.start(MARVELAN_READER, arguments);
  if (password) {
    process.write(password->data(), qint64(password->size()));
    // Closing gives the reader the end of its input, which marks where the password stops.
    process.closeWriteChannel();
  }
  process.waitForFinished(120'000);
  const QByteArray all = process.readAllStandardOutput();
  ReaderOutput out;
  // -1 stands for a crash, which no expected exit code matches.
  out.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  const std::string bytes(all.constData(), std::size_t(all.size()));
  // A reader that could not be started ends here too, having sent nothing.
  if (bytes.size() < kHeaderBytes || bytes.compare(0, 4, kMagic) != 0) {
    throw std::runtime_error("the reader sent no header");
  }
  Input in(bytes);
  in.Text(kHeaderBytes);
  while (!in.AtEnd()) {
    // Read in a statement of its own, because the order in which call arguments are evaluated is
    // not fixed.
    const char type = char(in.Number(1));
    Decode(in.Text(in.Number(4)), type, out);
  }
  return out;
}

std::optional<std::string> RealAccessPassword(const std::string& fileName) {
  static const struct {
    const char* file;
    const char* password;
  } kPasswords[] = {{"V2003_with-password.mdb", "password"},
                    {"office-agile-4.4.accdb", "password"},
                    {"db2013-enc.accdb", "1234"}};
  for (const auto& entry : kPasswords) {
    if (fileName == entry.file) return entry.password;
  }
  return std::nullopt;
}

// An absent folder gives an empty string, on which callers leave the real files out.
std::string RealAccessFolder() {
  const std::filesystem::path folder =
      std::filesystem::path(MARVELAN_SOURCE_DIR) / ".." / "shared" / "real-access-files";
  return std::filesystem::is_directory(folder) ? folder.lexically_normal().string() : "";
}

}  // namespace jettest
