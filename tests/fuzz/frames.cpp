// Fuzz harness: the decoder of marvelan-reader's output, which the window's
// process treats as untrusted. Any bytes must end in a table, a reported
// reader failure or MalformedOutput — never a crash, and never an
// allocation beyond the format's caps.
//
// Each input is decoded twice: whole, and fed in pieces whose sizes come
// from the input itself (the pipe hands the bytes over in pieces of any
// size). Both must come to the same result.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "store/reading/frame_decoder.h"

namespace {

struct Result {
  std::optional<std::string> malformed;  // why, when the stream was rejected
  store::reading::FrameDecoder::State state = store::reading::FrameDecoder::State::Reading;
  std::size_t rows = 0;
  std::size_t columns = 0;
  std::string reason;
};

// A small row cap, so that a stream of tiny rows is stopped early and the
// cap's own check is reached.
constexpr std::uint64_t kMaxRows = 5000;

Result Summary(store::reading::FrameDecoder& decoder) {
  Result r;
  r.state = decoder.CurrentState();
  if (r.state == store::reading::FrameDecoder::State::Finished) {
    const store::DirectoryTable table = decoder.TakeTable();
    r.rows = table.RowCount();
    r.columns = table.ColumnCount();
    // Every cell can be read back.
    for (std::size_t row = 0; row < r.rows; ++row)
      for (std::size_t col = 0; col < r.columns; ++col) (void)table.Cell(row, col);
  } else if (r.state == store::reading::FrameDecoder::State::ReaderFailed) {
    r.reason = decoder.FailureReason();
  }
  return r;
}

Result DecodeInPieces(std::string_view bytes, std::string_view pieceSizes) {
  store::reading::FrameDecoder decoder(kMaxRows);
  try {
    std::size_t next = 0;
    while (!bytes.empty()) {
      // Without piece sizes (or once they run out) the rest goes in at once.
      const std::size_t size = next < pieceSizes.size()
                                   ? 1 + static_cast<unsigned char>(pieceSizes[next++])
                                   : bytes.size();
      const std::string_view piece = bytes.substr(0, size);
      decoder.Feed(piece);
      bytes.remove_prefix(piece.size());
    }
    decoder.Finish();
  } catch (const store::reading::MalformedOutput& e) {
    Result r;
    r.malformed = e.what();
    return r;
  }
  return Summary(decoder);
}

bool Same(const Result& a, const Result& b) {
  if (a.malformed.has_value() != b.malformed.has_value()) return false;
  if (a.malformed) return true;  // the reason may name the piece it failed in
  return a.state == b.state && a.rows == b.rows && a.columns == b.columns && a.reason == b.reason;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const Result whole = DecodeInPieces(bytes, {});
  // The bytes themselves give the piece sizes of the second decoding.
  const Result pieces = DecodeInPieces(bytes, bytes);
  if (!Same(whole, pieces)) std::abort();
  if (whole.malformed && whole.malformed->empty()) std::abort();  // a failure says why
  return 0;
}
