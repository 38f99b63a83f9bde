// marvelan-mkdb [--jet3 [--codepage N] | --ace] [--compress-text] [--password TEXT]
//               INPUT.csv OUTPUT.mdb
// Writes the CSV as the table "tel" of a new .mdb file.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "tools/mkdb/mkdb.h"

namespace {

// Also the exit status when the output cannot be written, so a failed write gives 1 just as a
// malformed CSV does; only command-line mistakes give 2.
constexpr int kBadInput = 1;
constexpr int kBadUsage = 2;

constexpr const char* kUsage =
    "usage: marvelan-mkdb [--jet3 [--codepage N] | --ace] [--compress-text] [--password TEXT]\n"
    "                     INPUT.csv OUTPUT.mdb\n"
    "  Writes INPUT.csv (UTF-8, first line = column names, e.g. Name,Work,Age:long)\n"
    "  as the table tel of a new Jet 4 .mdb file; --jet3 writes an Access 97 file\n"
    "  whose text is in code page N (default 1252), --ace an Access 2010 .accdb file.\n"
    "  --compress-text stores text compressed, as Access does. --password gives\n"
    "  the file a password: a database password of at most 20 characters (Jet 3:\n"
    "  printable ASCII), or for --ace up to 255 with which the file is encrypted.\n";

struct Arguments {
  std::string input;
  std::string output;
  tools::mkdb::WriteOptions options;
  // Needed because options.codePage starts at 1252, so its value alone cannot show whether the
  // option was on the command line.
  bool codePageGiven = false;
};

[[noreturn]] void usageError(const std::string& message) {
  std::cerr << "marvelan-mkdb: " << message << "\n" << kUsage;
  std::exit(kBadUsage);
}

int parseCodePage(std::string_view text) {
  int value = 0;
  for (char c : text) {
    // The bound is tested before the next digit is added, so value never exceeds 100000 * 10 + 9 =
    // 1000009 and stays well inside a 32-bit int. A sign or a space is refused as a non-digit.
    if (c < '0' || c > '9' || value > 100000) usageError("bad code page: " + std::string(text));
    value = value * 10 + (c - '0');
  }
  // An empty text skips the loop and would otherwise come back as code page 0.
  if (text.empty()) usageError("bad code page: (empty)");
  return value;
}

Arguments parseArguments(int argc, char** argv) {
  Arguments arguments;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      std::exit(0);
    } else if (arg == "--jet3") {
      arguments.options.version = tools::mkdb::JetVersion::Jet3;
    } else if (arg == "--ace") {
      arguments.options.version = tools::mkdb::JetVersion::Ace;
    } else if (arg == "--codepage") {
      if (++i == argc) usageError("--codepage needs a number");
      arguments.options.codePage = parseCodePage(argv[i]);
      arguments.codePageGiven = true;
    } else if (arg == "--compress-text") {
      arguments.options.compressText = true;
    } else if (arg == "--password") {
      // Steps onto the next argument and takes it whatever it looks like: "--password --ace" makes
      // "--ace" the password and does not select the format.
      if (++i == argc) usageError("--password needs a text");
      arguments.options.password = argv[i];
    } else if (arg.starts_with("--")) {
      usageError("unknown option " + std::string(arg));
    } else {
      files.emplace_back(arg);
    }
  }
  if (files.size() != 2) usageError("expected INPUT.csv and OUTPUT.mdb");
  // Checked only after the loop, so --codepage may stand before --jet3. When --jet3 and --ace are
  // both given, the later one counts.
  if (arguments.codePageGiven && arguments.options.version != tools::mkdb::JetVersion::Jet3)
    usageError("--codepage applies to Jet 3 files only (add --jet3)");
  arguments.input = files[0];
  arguments.output = files[1];
  return arguments;
}

// The CSV mapped read-only: no copy of a file that may hold a million rows.
class MappedFile {
 public:
  // Does not throw on failure: ok() stays false and errno holds the reason, which main prints with
  // perror.
  explicit MappedFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
      size_ = static_cast<std::size_t>(info.st_size);
      // mmap refuses a length of zero, so an empty file counts as read, without a mapping, and
      // text() returns an empty view.
      if (size_ == 0) {
        ok_ = true;
      } else {
        // The mapping outlives the descriptor, which is why fd can be closed at the end of the
        // constructor.
        void* data = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
        if (data != MAP_FAILED) data_ = static_cast<const char*>(data), ok_ = true;
      }
    } else if (errno == 0) {
      // fstat succeeded here, so no call has set errno and a reason must be supplied. This relies
      // on the caller having zeroed errno first.
      errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;  // not a regular file
    }
    ::close(fd);
  }
  ~MappedFile() {
    if (data_ != nullptr) ::munmap(const_cast<char*>(data_), size_);
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  bool ok() const { return ok_; }
  // The view points into the mapping and must not be used after this object is gone.
  std::string_view text() const { return {data_ == nullptr ? "" : data_, size_}; }

 private:
  const char* data_ = nullptr;
  std::size_t size_ = 0;
  bool ok_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  const Arguments arguments = parseArguments(argc, argv);
  errno = 0;
  const MappedFile csv(arguments.input);
  if (!csv.ok()) {
    std::perror(("marvelan-mkdb: " + arguments.input).c_str());
    return kBadInput;
  }
  try {
    tools::mkdb::writeMdbFromCsv(csv.text(), arguments.output, arguments.options);
  } catch (const tools::mkdb::InputError& error) {
    // InputError is itself a std::exception, so it must be caught first. It blames the input file,
    // while other failures are reported against the output path.
    std::cerr << "marvelan-mkdb: " << arguments.input << ": " << error.what() << "\n";
    return kBadInput;
  } catch (const std::exception& error) {
    std::cerr << "marvelan-mkdb: " << arguments.output << ": " << error.what() << "\n";
    return kBadInput;
  }
  return 0;
}
