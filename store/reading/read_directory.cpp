/*
 * Reads a directory file through reader processes and turns whatever goes wrong into a StoreError
 * with a cause and a detail for the user. ReadDirectoryFile opens and checks the file once, scales
 * the limits to its size, chooses the number of shares and lets ReadInShares call ReadShare for
 * each. ReadShare launches one reader on the open file, feeds its output to a FrameDecoder as it
 * arrives, and then judges how the run ended. Shares can run at the same time; they have the
 * request and the open file in common and only read them.
 */
#include "store/reading/read_directory.h"

#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>

#include "store/reading/file_check.h"
#include "store/reading/frame_decoder.h"
#include "store/reading/read_in_shares.h"
#include "store/reading/reader_process.h"

namespace store::reading {

namespace {

using frames::ReaderFailure;

const std::string kDamaged = "the directory file is damaged";

// A reader's last words on stderr are the best hint at what went wrong
// when it ended without a reason; a line or two is enough for a notice.
std::string LastWords(const std::string& stderrTail) {
  constexpr std::size_t kShown = 300;
  std::string_view text = stderrTail;
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
  // Keeps the end of the text, where the last message stands. Trailing newlines and spaces are
  // already gone and do not use up the 300 bytes.
  if (text.size() > kShown) text = text.substr(text.size() - kShown);
  std::string shown(text);
  // Line breaks and tabs become spaces, so the words fit into the single line of a StoreError
  // detail.
  for (char& c : shown) {
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  return shown;
}

std::string WithLastWords(std::string detail, const ChildRun& run) {
  const std::string words = LastWords(run.stderrTail);
  if (!words.empty()) detail += " (reader's stderr: " + words + ")";
  return detail;
}

std::string SignalName(int signal) {
  // Gives the name without its prefix, or null for a number it does not know: signal 11 becomes
  // "signal 11 SIGSEGV" on Linux.
  const char* name = sigabbrev_np(signal);
  return "signal " + std::to_string(signal) + (name ? std::string(" SIG") + name : "");
}

// Describes the end of a run in words. The limits it quotes are those of the request it is given,
// which ReadShare has already scaled, so the message shows the allowance that really applied.
std::string WhatHappened(const ChildRun& run, const ReadRequest& request) {
  using End = ChildRun::End;
  switch (run.end) {
    case End::TimedOut:
      return "the reader did not finish within " + std::to_string(request.limits.wallTime.count()) +
             " ms and was stopped";
    case End::Refused:
      return "the reader sent malformed output";
    case End::OutputTooLarge:
      return "the reader sent more than " + std::to_string(request.limits.outputBytes) +
             " bytes and was stopped";
    case End::Signalled:
      // The kernel sends SIGXCPU when a process passes its CPU limit, so this is a limit reached
      // and not a crash.
      if (run.signal == SIGXCPU) {
        return "the reader used up its " + std::to_string(request.limits.cpuSeconds) +
               " s of CPU time";
      }
      // The reader's sandbox kills it at a system call reading does not need.
      if (run.signal == SIGSYS) return "the reader's sandbox stopped it at a forbidden system call";
      return "the reader crashed (" + SignalName(run.signal) + ")";
    case End::Exited:
      return "the reader stopped with exit status " + std::to_string(run.exitCode);
    case End::Cancelled:
      return "the read was stopped before it finished";
  }
  return "the reader failed";
}

[[noreturn]] void FailDamaged(const ReadRequest& request, const ChildRun& run,
                              const std::string& what) {
  throw StoreError(StoreErrorCause::Damaged, request.filePath,
                   WithLastWords(kDamaged + ": " + what, run));
}

// Turns a failure the reader reported in an error frame into a StoreError. Several reader failures
// share the cause Damaged, and the reader's reason, added to the detail, keeps them apart.
[[noreturn]] void FailAsReported(const ReadRequest& request, const ChildRun& run,
                                 ReaderFailure failure, const std::string& reason) {
  struct Mapping {
    ReaderFailure failure;
    StoreErrorCause cause;
    const char* lead;  // nullptr: the reader's reason stands alone
  };
  static constexpr Mapping kMappings[] = {
      {ReaderFailure::NotADatabase, StoreErrorCause::NotADatabase,
       "the directory file is not a Jet database"},
      {ReaderFailure::CatalogUnreadable, StoreErrorCause::Damaged, "the directory file is damaged"},
      {ReaderFailure::NoTable, StoreErrorCause::NoTable, nullptr},
      {ReaderFailure::ColumnsUnreadable, StoreErrorCause::Damaged, "the directory file is damaged"},
      {ReaderFailure::RowsMissing, StoreErrorCause::Damaged, "the directory file is damaged"},
      {ReaderFailure::OutOfMemory, StoreErrorCause::Damaged, "the directory file is damaged"},
      {ReaderFailure::PasswordProtected, StoreErrorCause::PasswordProtected,
       "the directory file has a password"},
      {ReaderFailure::Encrypted, StoreErrorCause::Encrypted,
       "the directory file is encrypted with a password"},
      {ReaderFailure::WrongPassword, StoreErrorCause::WrongPassword,
       "the password does not open the directory file"},
      {ReaderFailure::EncryptionUnsupported, StoreErrorCause::EncryptionUnsupported,
       "the directory file's encryption cannot be read"},
      {ReaderFailure::BadArguments, StoreErrorCause::ReaderMissing,
       "marvelan-reader refused to run"},
  };
  for (const Mapping& m : kMappings) {
    if (m.failure != failure) continue;
    // With a lead the detail reads "the directory file has a password: " and the reason; for
    // NoTable, which has none, it is "the directory file: " and the reason.
    std::string detail =
        m.lead ? std::string(m.lead) + ": " + reason : "the directory file: " + reason;
    throw StoreError(m.cause, request.filePath, WithLastWords(detail, run));
  }
  // Reached for a failure without an entry in the table, which then counts as damage.
  FailDamaged(request, run, reason);
}

// The limits for a file of `bytes`: the time allowances grow with its size.
ReaderLimits ScaledFor(const ReaderLimits& limits, std::uint64_t bytes) {
  // Works in fractions of a GiB, so small files get a small share of the extra time. A file of 256
  // MiB is 0.25 GiB: with the default limits its wall time is 10,000 + 30,000 = 40,000 ms and its
  // CPU time 10 + 30 = 40 s.
  const double gib = double(bytes) / double(1ull << 30);
  ReaderLimits scaled = limits;
  scaled.wallTime +=
      std::chrono::milliseconds(std::llround(double(limits.wallTimePerGiB.count()) * gib));
  scaled.cpuSeconds += std::uint64_t(std::llround(double(limits.cpuSecondsPerGiB) * gib));
  return scaled;
}

// Builds the reader's command line: options first, then the file and the table name. With
// byDescriptor false the reader gets the file's path instead of the descriptor.
std::vector<std::string> ReaderArguments(const ReadRequest& request, const Share& share,
                                         bool byDescriptor) {
  std::vector<std::string> arguments{"--address-space",
                                     std::to_string(request.limits.addressSpaceBytes),
                                     "--cpu-seconds", std::to_string(request.limits.cpuSeconds)};
  // Parts are counted from 1 on the command line: index 0 of 4 shares becomes "1/4". A whole read
  // passes no --part.
  if (share.count > 1) {
    arguments.insert(arguments.end(), {"--part", std::to_string(share.index + 1) + "/" +
                                                     std::to_string(share.count)});
  }
  // The password comes through the pipe at fd 4 (reader_process.h).
  if (request.password) arguments.insert(arguments.end(), {"--password-fd", "4"});
  // The reader opens the very file checked here, through fd 3.
  arguments.insert(arguments.end(),
                   {byDescriptor ? "/dev/fd/3" : request.filePath, request.tableName});
  return arguments;
}

// One reader process for one share of the table (the whole of it when
// share.count is 1). `request` holds the limits scaled for the file.
ShareRead ReadShare(const ReadRequest& request, const CheckedFile& file, const Share& share) {
  // Tests whether /dev/fd can be used here, by looking for descriptor 0 in it; if that is not
  // found, the reader is given the path.
  const bool byDescriptor = access("/dev/fd/0", F_OK) == 0;

  ChildSpec launch;
  launch.program = request.readerProgram;
  launch.arguments = ReaderArguments(request, share, byDescriptor);
  // Only lent to the launch: the CheckedFile keeps the descriptor and closes it after all shares
  // are done.
  launch.inheritedFd = file.Fd();
  if (request.password) launch.pipedInput = request.password->Utf8();
  // Taken out of the reader's environment, so that settings in the user's session do not change
  // how it reads the file.
  launch.removedVariables = {"MDBICONV", "MDB_JET3_CHARSET", "MDBOPTS", "MDBPATH"};
  const ChildLimits limits{request.limits.wallTime, request.limits.outputBytes,
                           request.limits.stderrBytes, share.stop};

  FrameDecoder decoder(request.limits.rows);
  if (share.rowsOfAll) decoder.ShareRowCount(share.rowsOfAll);
  std::string malformed;
  // Runs for each piece of output. A malformed stream is caught here and answered with false,
  // which ends the run as Refused; the message is kept in malformed for the error below.
  const auto decode = [&](std::string_view bytes) {
    try {
      decoder.Feed(bytes);
      if (share.progress) share.progress(decoder.RowsDecoded(), decoder.RowsExpected());
      return true;
    } catch (const MalformedOutput& e) {
      malformed = e.what();
      return false;
    }
  };
  ChildRun run;
  try {
    run = RunChild(launch, limits, decode);
  } catch (const SpawnFailed& e) {
    throw StoreError(StoreErrorCause::ReaderMissing, request.filePath,
                     std::string("the directory cannot be read: ") + e.what());
  }

  // A stopped run gets its own exception type, so that ReadInShares can tell a share that was told
  // to stop from one that failed.
  if (run.end == ChildRun::End::Cancelled) {
    throw ShareStopped(StoreErrorCause::Unreadable, request.filePath,
                       "the read of the directory file was stopped before it finished");
  }
  if (run.end == ChildRun::End::Refused) {
    FailDamaged(request, run, WhatHappened(run, request) + ": " + malformed);
  }
  // Comes before decoder.Finish: a reader that was killed has usually left its output incomplete
  // too, and how it ended explains more than the missing end frame.
  if (run.end != ChildRun::End::Exited) FailDamaged(request, run, WhatHappened(run, request));
  try {
    decoder.Finish();
  } catch (const MalformedOutput& e) {
    FailDamaged(request, run,
                WhatHappened(run, request) + " before the whole table was sent (" + e.what() + ")");
  }
  // Looked at before the exit status, because the reason the reader sent says more than a number.
  if (decoder.CurrentState() == FrameDecoder::State::ReaderFailed) {
    FailAsReported(request, run, decoder.Failure(), decoder.FailureReason());
  }
  // Even a complete table is refused if the reader then exits with an error.
  if (run.exitCode != 0) FailDamaged(request, run, WhatHappened(run, request));
  return {decoder.TakeTable(), decoder.RowsExpected()};
}

}  // namespace

DirectoryTable ReadDirectoryFile(const ReadRequest& asked) {
  const CheckedFile file = OpenCheckedFile(asked.filePath);
  ReadRequest request = asked;
  // Done on a copy, before any share starts, so each reader gets the allowance for the whole file
  // and the caller's request stays as it was.
  request.limits = ScaledFor(asked.limits, file.Stamp().size);
  // A number asked for is capped at kMaxShares; 0 leaves the choice to SharesFor.
  const std::uint32_t shares =
      asked.shares > 0 ? std::min(asked.shares, kMaxShares) : SharesFor(file.Stamp().size);
  return ReadInShares(request, shares,
                      [&](const Share& share) { return ReadShare(request, file, share); });
}

}  // namespace store::reading
