// marvelan-bench-encrypted [ROWS] [ROUNDS]: reading an encrypted directory
// against reading the same rows unencrypted, side by side in one run. Both
// files are our writer's ACE files of the benchmark's rows (cached in the
// benchmarks' data folder), one with agile encryption (AES-256, SHA-512,
// 100,000 spins of the password). Each round opens both as the window does
// (the check, the readers in shares, the decoding) and runs one reader over
// each on its own, in turns; the medians and their ratio are printed. The
// target: the encrypted read takes at most 1.5 times the plain one.
#include <sys/resource.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_directory.h"
#include "bench/directory_generator.h"
#include "store/reading/read_directory.h"
#include "store/reading/reader_password.h"
#include "tools/mkdb/mkdb.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr char kPassword[] = "كلمة سر الدليل";

fs::path AceFile(std::size_t rows, bool encrypted) {
  const fs::path folder = bench::DataRoot() / ("ace-v" + std::to_string(bench::kGeneratorVersion) +
                                               "-" + std::to_string(rows));
  fs::path file = folder / (encrypted ? "encrypted.accdb" : "plain.accdb");
  if (fs::exists(file)) return file;
  fs::create_directories(folder);
  std::fprintf(stderr, "generating %zu rows into %s\n", rows, file.c_str());
  tools::mkdb::WriteOptions options;
  options.version = tools::mkdb::JetVersion::Ace;
  if (encrypted) options.password = kPassword;
  tools::mkdb::writeMdb(bench::GenerateDirectory(rows), file, options);
  return file;
}

// The CPU time of the reader processes ended so far, which a busy machine
// changes less than the wall time.
double ReadersCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Timing {
  double wall = 0;
  double readersCpu = 0;
};

// How long reading `file` takes, in `shares` readers (0: as the window
// chooses); ends the program when it does not hold `rows` rows.
Timing TimeToRead(const fs::path& file, bool encrypted, std::uint32_t shares, std::size_t rows) {
  store::reading::ReadRequest request;
  request.readerProgram = bench::BuiltProgram("marvelan-reader").string();
  request.filePath = file.string();
  request.shares = shares;
  if (encrypted) request.password = std::make_shared<store::reading::ReaderPassword>(kPassword);
  const double cpuBefore = ReadersCpuSeconds();
  const Clock::time_point start = Clock::now();
  const store::DirectoryTable table = store::reading::ReadDirectoryFile(request);
  const Timing timing{std::chrono::duration<double>(Clock::now() - start).count(),
                      ReadersCpuSeconds() - cpuBefore};
  if (table.RowCount() != rows) {
    std::fprintf(stderr, "%s: %zu rows read, not %zu\n", file.c_str(), table.RowCount(), rows);
    std::exit(2);
  }
  return timing;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Pair {
  const char* name;
  std::uint32_t shares;
  std::vector<double> plain, encrypted;        // wall time
  std::vector<double> plainCpu, encryptedCpu;  // the readers' CPU time

  void Add(bool isEncrypted, const Timing& t) {
    (isEncrypted ? encrypted : plain).push_back(t.wall);
    (isEncrypted ? encryptedCpu : plainCpu).push_back(t.readersCpu);
  }
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const std::size_t rows = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1'000'000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
  const fs::path plain = AceFile(rows, false);
  const fs::path encrypted = AceFile(rows, true);
  const fs::path empty = AceFile(0, true);
  std::vector<Pair> pairs = {{"open as the window does (readers in shares)", 0, {}, {}, {}, {}},
                             {"one reader alone", 1, {}, {}, {}, {}}};
  std::vector<double> keyOnly;
  for (int round = 0; round < rounds; ++round) {
    for (Pair& pair : pairs) {
      // Which goes first alternates, so that neither always has the warmer cache.
      if (round % 2 == 0) pair.Add(false, TimeToRead(plain, false, pair.shares, rows));
      pair.Add(true, TimeToRead(encrypted, true, pair.shares, rows));
      if (round % 2 == 1) pair.Add(false, TimeToRead(plain, false, pair.shares, rows));
    }
    keyOnly.push_back(TimeToRead(empty, true, 1, 0).wall);
  }
  std::printf("Reading %zu rows, encrypted (AES-256, SHA-512 key) vs unencrypted, medians of %d:\n",
              rows, rounds);
  bool met = true;
  for (const Pair& pair : pairs) {
    const double p = Median(pair.plain), e = Median(pair.encrypted);
    const double ratio = e / p;
    met = met && ratio <= 1.5;
    std::printf(
        "  %s: encrypted %.3f s vs unencrypted %.3f s = %.2fx %s (target <= 1.5x); "
        "the readers' CPU %.3f s vs %.3f s = %.2fx\n",
        pair.name, e, p, ratio, ratio <= 1.5 ? "met" : "NOT MET", Median(pair.encryptedCpu),
        Median(pair.plainCpu), Median(pair.encryptedCpu) / Median(pair.plainCpu));
  }
  std::printf(
      "  of which the password's key (100,000 SHA-512 rounds), one reader on an empty "
      "table: %.3f s\n",
      Median(keyOnly));
  return met ? 0 : 1;
}
