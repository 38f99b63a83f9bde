// A stand-in for marvelan-reader that misbehaves on purpose, to show that
// the window's side survives a reader that hangs, crashes or talks
// nonsense. It takes the real reader's arguments; the last one (the table
// name) picks the misbehaviour.
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "store/frames/frame_format.h"
#include "store/reader/reader_limits.h"
#include "store/reader/reader_sandbox.h"

namespace {

using namespace store::frames;

void Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(1, bytes.data(), bytes.size());
    if (n <= 0) std::_Exit(9);
    bytes.remove_prefix(std::size_t(n));
  }
}

// The start of a good stream: header and one text column "Name".
std::string GoodStart() {
  std::string out = Header();
  std::string columns;
  PutU16(columns, 1);
  PutU8(columns, 0);
  PutU16(columns, 4);
  columns += "Name";
  PutFrame(out, FrameType::Columns, columns);
  return out;
}

std::string OneRow(std::string_view name) {
  std::string rows;
  PutU32(rows, 1);
  PutText(rows, name);
  std::string out;
  PutFrame(out, FrameType::Rows, rows);
  return out;
}

std::string End(std::uint64_t rows) {
  std::string end, out;
  PutU64(end, rows);
  PutFrame(out, FrameType::End, end);
  return out;
}

[[noreturn]] void Hang() {
  for (;;) pause();
}

// The real reader's own limits, so that tests can show what they stop.
void ApplyLimitsFrom(int argc, char** argv) {
  store::reader::SelfLimits limits;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--address-space") == 0)
      limits.addressSpaceBytes = std::stoull(argv[i + 1]);
    if (std::strcmp(argv[i], "--cpu-seconds") == 0) limits.cpuSeconds = std::stoull(argv[i + 1]);
  }
  const std::string problem = store::reader::ApplySelfLimits(limits);
  if (!problem.empty()) {
    std::fprintf(stderr, "fake reader: %s\n", problem.c_str());
    std::exit(5);
  }
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Crash by signal, as marvelan-reader does in this build.
extern "C" const char* __asan_default_options() {
  return "detect_leaks=0:handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_abort=0";
}
#endif

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[argc - 1] : "";
  ApplyLimitsFrom(argc, argv);
  if (mode == "spin") {
    volatile unsigned long counter = 0;
    for (;;) counter = counter + 1;
  }
  if (mode == "allocate") {  // stops at 4 GiB should the limit not hold
    for (int i = 0; i < 64; ++i) {
      auto* block = static_cast<char*>(std::malloc(64u << 20));
      if (!block) std::abort();
      std::memset(block, 1, 64u << 20);
    }
    return 0;
  }
  if (mode == "hang") Hang();
  if (mode == "hang-after-rows") {
    Send(GoodStart() + OneRow("a"));
    Hang();
  }
  if (mode == "hang-after-closing") {  // closes its pipes but never exits
    Send(GoodStart() + OneRow("a") + End(1));
    close(1);
    close(2);
    Hang();
  }
  if (mode == "crash") {
    Send(GoodStart() + OneRow("a"));
    std::fputs("fake reader: about to crash\n", stderr);
    raise(SIGSEGV);
  }
  if (mode == "forbidden-call") {  // taken over by its file, it reaches out
    Send(GoodStart() + OneRow("a"));
    if (!store::reader::EnterSandbox().empty()) return 6;
    socket(AF_INET, SOCK_STREAM, 0);
    return 7;
  }
  if (mode == "garbage") {
    Send("MZ\x90\x00\x03\x00\x00\x00 not a reader stream at all");
    return 0;
  }
  if (mode == "truncated") {  // stops in the middle of a rows frame
    const std::string row = OneRow("abcdef");
    Send(GoodStart() + row.substr(0, row.size() - 3));
    return 0;
  }
  if (mode == "no-end") {
    Send(GoodStart() + OneRow("a"));
    return 0;
  }
  if (mode == "exit-nonzero") {  // a whole table, then a failing status
    Send(GoodStart() + OneRow("a") + End(1));
    return 4;
  }
  if (mode == "stderr-flood") {  // chatter far beyond the cap, then a good table
    const std::string line(1023, 'w');
    for (int i = 0; i < 4096; ++i) {
      std::fprintf(stderr, "%s\n", i == 4095 ? "the last line" : line.c_str());
    }
    std::fflush(stderr);
    Send(GoodStart() + OneRow("a") + End(1));
    return 0;
  }
  if (mode == "output-flood") {  // endless well-formed rows
    Send(GoodStart());
    const std::string row = OneRow(std::string(1000, 'x'));
    for (;;) Send(row);
  }
  if (mode == "slow") {  // a good table, after a while
    usleep(600'000);
    Send(GoodStart() + OneRow("a") + End(1));
    return 0;
  }
  if (mode == "good") {
    Send(GoodStart() + OneRow("a") + End(1));
    return 0;
  }
  std::fprintf(stderr, "fake reader: unknown mode %s\n", mode.c_str());
  return 2;
}
