// marvelan-mkdb [--jet3 [--codepage N]] INPUT.csv OUTPUT.mdb
// Writes the CSV as the table "tel" of a new .mdb file.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "tools/mkdb/mkdb.h"

namespace {

constexpr int kBadInput = 1;
constexpr int kBadUsage = 2;

constexpr const char* kUsage =
    "usage: marvelan-mkdb [--jet3 [--codepage N]] INPUT.csv OUTPUT.mdb\n"
    "  Writes INPUT.csv (UTF-8, first line = column names, e.g. Name,Work,Age:long)\n"
    "  as the table tel of a new Jet 4 .mdb file; --jet3 writes an Access 97 file\n"
    "  whose text is in code page N (default 1252).\n";

struct Arguments {
  std::string input;
  std::string output;
  mkdb::WriteOptions options;
  bool codePageGiven = false;
};

[[noreturn]] void usageError(const std::string& message) {
  std::cerr << "marvelan-mkdb: " << message << "\n" << kUsage;
  std::exit(kBadUsage);
}

int parseCodePage(std::string_view text) {
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9' || value > 100000) usageError("bad code page: " + std::string(text));
    value = value * 10 + (c - '0');
  }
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
      arguments.options.version = mkdb::JetVersion::Jet3;
    } else if (arg == "--codepage") {
      if (++i == argc) usageError("--codepage needs a number");
      arguments.options.codePage = parseCodePage(argv[i]);
      arguments.codePageGiven = true;
    } else if (arg.starts_with("--")) {
      usageError("unknown option " + std::string(arg));
    } else {
      files.emplace_back(arg);
    }
  }
  if (files.size() != 2) usageError("expected INPUT.csv and OUTPUT.mdb");
  if (arguments.codePageGiven && arguments.options.version != mkdb::JetVersion::Jet3)
    usageError("--codepage applies to Jet 3 files only (add --jet3)");
  arguments.input = files[0];
  arguments.output = files[1];
  return arguments;
}

bool readWholeFile(const std::string& path, std::string& contents) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  contents.resize(static_cast<std::size_t>(size));
  in.seekg(0);
  return static_cast<bool>(in.read(contents.data(), size));
}

}  // namespace

int main(int argc, char** argv) {
  const Arguments arguments = parseArguments(argc, argv);
  std::string csv;
  if (!readWholeFile(arguments.input, csv)) {
    std::perror(("marvelan-mkdb: " + arguments.input).c_str());
    return kBadInput;
  }
  try {
    mkdb::writeMdbFromCsv(csv, arguments.output, arguments.options);
  } catch (const mkdb::InputError& error) {
    std::cerr << "marvelan-mkdb: " << arguments.input << ": " << error.what() << "\n";
    return kBadInput;
  } catch (const std::exception& error) {
    std::cerr << "marvelan-mkdb: " << arguments.output << ": " << error.what() << "\n";
    return kBadInput;
  }
  return 0;
}
