// Decodes what marvelan-reader writes (frame_format.h) into a
// DirectoryTable, as untrusted input: every length is checked against what
// is left and against the format's caps before anything is allocated, and
// anything our reader would never send is rejected.
#pragma once

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "store/directory_table.h"
#include "store/frames/frame_format.h"
#include "store/reading/cell_text.h"

namespace store::reading {

// Bytes that are not a well-formed reader stream.
class MalformedOutput : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FrameDecoder {
 public:
  enum class State { Reading, Finished, ReaderFailed };

  // The most cells (rows × columns) a table may have: every valid directory
  // file stays far below it, a hostile one cannot fill the window's memory.
  static constexpr std::uint64_t kMaxCells = 500'000'000;

  explicit FrameDecoder(std::uint64_t maxRows = 100'000'000, CellText cellText = CellText(),
                        std::uint64_t maxCells = kMaxCells);

  // Decoders of the shares of one table hold their rows together to
  // maxRows and maxCells: each adds its rows to `rows` as they arrive.
  void ShareRowCount(std::atomic<std::uint64_t>* rows) { sharedRows_ = rows; }

  // Takes the next bytes of the stream, in pieces of any size. Throws
  // MalformedOutput; after a throw the decoder must not be fed again.
  void Feed(std::string_view bytes);
  // The stream has ended: throws MalformedOutput unless it was complete.
  void Finish() const;

  State CurrentState() const { return state_; }
  std::uint64_t RowsDecoded() const { return rows_; }
  // The rows the reader expects to send (its 'N' frame), 0 until it says.
  std::uint64_t RowsExpected() const { return rowsExpected_; }

  // Once Finished.
  DirectoryTable TakeTable();
  // Once ReaderFailed: what the reader reported.
  frames::ReaderFailure Failure() const { return failure_; }
  const std::string& FailureReason() const { return failureReason_; }

 private:
  bool DecodeNextFrame();
  void DecodeFrame(frames::FrameType type, std::string_view payload);
  void DecodeColumns(std::string_view payload);
  void DecodeRows(std::string_view payload);
  void DecodeExpected(std::string_view payload);
  void DecodeEnd(std::string_view payload);
  void DecodeError(std::string_view payload);

  std::uint64_t maxRows_;
  std::uint64_t maxCells_;
  std::atomic<std::uint64_t>* sharedRows_ = nullptr;
  CellText cellText_;
  std::string pending_;
  std::size_t consumed_ = 0;
  bool headerSeen_ = false;
  bool columnsSeen_ = false;
  bool expectedSeen_ = false;
  std::uint64_t rowsExpected_ = 0;
  State state_ = State::Reading;
  DirectoryTable table_;
  std::uint64_t rows_ = 0;
  frames::ReaderFailure failure_ = frames::ReaderFailure::NotADatabase;
  std::string failureReason_;
};

// The whole of a stream at once (tests and the fuzz harness).
struct DecodedStream {
  FrameDecoder::State state;
  DirectoryTable table;
  frames::ReaderFailure failure;
  std::string failureReason;
};
DecodedStream DecodeStream(std::string_view bytes, std::uint64_t maxRows = 100'000'000);

}  // namespace store::reading
