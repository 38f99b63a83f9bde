/*
 * Turns the byte stream of a reader process into a DirectoryTable and checks it as it arrives.
 * Feed adds each piece to pending_ and takes whole frames off its front; DecodeNextFrame checks
 * the header once, then the type and length of each frame, and DecodeFrame passes the payload to
 * the method for its kind. Columns must come before rows, an expected count or an end, and an end
 * or error frame closes the stream. A caller feeds the pieces, calls Finish when the stream ends,
 * and looks at CurrentState before taking the table or the failure.
 */
#include "store/reading/frame_decoder.h"

#include <cstring>
#include <optional>
#include <vector>

#include "store/frames/utf8_check.h"

namespace store::reading {

using namespace frames;

namespace {

[[noreturn]] void Reject(const std::string& what) {
  throw MalformedOutput(what);
}

// Reads little-endian fields off the front of a payload, never past its end.
class PayloadReader {
 public:
  explicit PayloadReader(std::string_view bytes) : rest_(bytes) {}

  std::string_view Bytes(std::size_t n, const char* what) {
    // Comparing n with what is left, not adding it to a position, means that even the largest
    // length cannot overflow the check.
    if (n > rest_.size()) Reject(std::string(what) + " runs past the end of its frame");
    const std::string_view taken = rest_.substr(0, n);
    rest_.remove_prefix(n);
    return taken;
  }
  std::uint64_t Number(int width, const char* what) {
    const std::string_view raw = Bytes(std::size_t(width), what);
    std::uint64_t v = 0;
    // Goes from the last byte to the first, as the last is the most significant: the bytes 34 12
    // (hex) give 0x12, then 0x1234. The cast keeps bytes above 0x7F from being sign-extended.
    for (int i = width - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(raw[i]);
    return v;
  }
  std::uint8_t U8(const char* what) { return std::uint8_t(Number(1, what)); }
  std::uint16_t U16(const char* what) { return std::uint16_t(Number(2, what)); }
  std::uint32_t U32(const char* what) { return std::uint32_t(Number(4, what)); }
  std::uint64_t U64(const char* what) { return Number(8, what); }

  void ExpectEnd(const char* frame) const {
    if (!rest_.empty()) Reject(std::string(frame) + " frame has bytes left over");
  }

 private:
  // The part not yet read. It is a view, so the payload must stay in place while the reader and
  // the views it hands out are in use.
  std::string_view rest_;
};

// The largest payload for each kind, added up from its fields. A columns frame has a 2-byte count,
// then for each column 1 byte of kind, 2 of name length and the name; an error frame has 1 byte of
// cause, 2 of length and the reason. Expected and End carry one 64-bit number.
std::size_t MaxPayloadOf(FrameType type) {
  switch (type) {
    case FrameType::Columns:
      return 2 + kMaxColumns * (3 + kMaxNameBytes);
    case FrameType::Rows:
      return kMaxPayload;
    case FrameType::Expected:
    case FrameType::End:
      return 8;
    case FrameType::Error:
      return 3 + kMaxReasonBytes;
  }
  return 0;
}

// Tests the raw byte before it is cast to FrameType, so that MaxPayloadOf and DecodeFrame meet
// only the five kinds listed here.
bool IsFrameType(std::uint8_t byte) {
  for (FrameType type : {FrameType::Columns, FrameType::Expected, FrameType::Rows, FrameType::End,
                         FrameType::Error}) {
    if (byte == std::uint8_t(type)) return true;
  }
  return false;
}

std::uint32_t LittleEndian32(const char* p) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(p[i]);
  return v;
}

}  // namespace

FrameDecoder::FrameDecoder(std::uint64_t maxRows, CellText cellText, std::uint64_t maxCells)
    : maxRows_(maxRows), maxCells_(maxCells), cellText_(std::move(cellText)) {}

void FrameDecoder::Feed(std::string_view bytes) {
  if (bytes.empty()) return;
  if (state_ != State::Reading) Reject("bytes after the end of the stream");
  pending_.append(bytes);
  // A piece may complete several frames or none. The loop ends when the next frame is incomplete
  // or when an end or error frame has changed state_.
  while (state_ == State::Reading && DecodeNextFrame()) {
  }
  // Catches bytes that came in the same piece as the closing frame; the check at the top of Feed
  // catches those in later pieces.
  if (state_ != State::Reading && consumed_ < pending_.size()) {
    Reject("bytes after the end of the stream");
  }
  // Keep the buffer to one partial frame: drop what has been decoded.
  if (consumed_ > 0) {
    pending_.erase(0, consumed_);
    consumed_ = 0;
  }
}

bool FrameDecoder::DecodeNextFrame() {
  const std::string_view rest = std::string_view(pending_).substr(consumed_);
  if (!headerSeen_) {
    // Check the magic as soon as its bytes arrive, to fail fast on garbage.
    const std::size_t known = std::min(rest.size(), kMagic.size());
    if (rest.substr(0, known) != kMagic.substr(0, known))
      Reject("not the reader's output (bad magic)");
    // Nothing is consumed while the header is incomplete, so the next Feed starts again at the
    // magic.
    if (rest.size() < kHeaderBytes) return false;
    PayloadReader header(rest.substr(kMagic.size(), kHeaderBytes - kMagic.size()));
    const std::uint16_t version = header.U16("version");
    if (version != kVersion) Reject("stream version " + std::to_string(version) + " is not 1");
    if (header.U16("reserved") != 0) Reject("reserved header bytes are not zero");
    headerSeen_ = true;
    consumed_ += kHeaderBytes;
    return true;
  }
  if (rest.empty()) return false;
  const auto typeByte = static_cast<std::uint8_t>(rest[0]);
  if (!IsFrameType(typeByte)) Reject("unknown frame type " + std::to_string(typeByte));
  const auto type = FrameType(typeByte);
  if (rest.size() < kFrameHeadBytes) return false;
  const std::uint32_t length = LittleEndian32(rest.data() + 1);
  // Checked before the payload has arrived, so a huge claimed length fails at once and pending_
  // does not grow while waiting for it.
  if (length > MaxPayloadOf(type)) {
    Reject("a frame claims " + std::to_string(length) + " bytes, more than its kind may hold");
  }
  if (rest.size() < kFrameHeadBytes + length) return false;
  // The payload is a view into pending_, which Feed trims only after its loop, so it stays valid
  // throughout the decoding.
  DecodeFrame(type, rest.substr(kFrameHeadBytes, length));
  consumed_ += kFrameHeadBytes + length;
  return true;
}

void FrameDecoder::DecodeFrame(FrameType type, std::string_view payload) {
  // An error frame may come before the columns, since the reader can fail before it knows them.
  if (type == FrameType::Error) return DecodeError(payload);
  if (type == FrameType::Columns) return DecodeColumns(payload);
  if (!columnsSeen_) Reject("rows or end before the columns");
  if (type == FrameType::Expected) return DecodeExpected(payload);
  if (type == FrameType::Rows) return DecodeRows(payload);
  DecodeEnd(payload);
}

// Accepted at most once and only before the first row. The number is the reader's own forecast: it
// is kept for progress and for the caller to compare, and reserves no memory here.
void FrameDecoder::DecodeExpected(std::string_view payload) {
  if (expectedSeen_) Reject("a second expected-rows frame");
  if (rows_ > 0) Reject("an expected-rows frame after rows");
  PayloadReader in(payload);
  rowsExpected_ = in.U64("expected rows");
  in.ExpectEnd("expected rows");
  expectedSeen_ = true;
}

void FrameDecoder::DecodeColumns(std::string_view payload) {
  if (columnsSeen_) Reject("a second columns frame");
  PayloadReader in(payload);
  const std::uint16_t count = in.U16("column count");
  if (count > kMaxColumns) Reject("more columns than a table can have");
  std::vector<TableColumn> columns;
  columns.reserve(count);
  for (std::uint16_t i = 0; i < count; ++i) {
    const std::uint8_t kind = in.U8("column kind");
    if (kind > std::uint8_t(ColumnKind::Other)) Reject("unknown column kind");
    const std::uint16_t length = in.U16("column name length");
    // The length is a 16-bit field, so it can exceed kMaxNameBytes even in a frame that passed the
    // size cap.
    if (length == 0 || length > kMaxNameBytes) Reject("a column name of bad length");
    const std::string_view name = in.Bytes(length, "column name");
    if (!IsWellFormedUtf8(name)) Reject("a column name that is not UTF-8");
    columns.push_back({std::string(name), ColumnKind(kind)});
  }
  in.ExpectEnd("columns");
  table_ = DirectoryTable(std::move(columns));
  columnsSeen_ = true;
}

void FrameDecoder::DecodeRows(std::string_view payload) {
  PayloadReader in(payload);
  const std::uint32_t count = in.U32("row count");
  if (count == 0) Reject("an empty rows frame");
  const std::size_t columns = table_.ColumnCount();
  // Without columns a row takes no bytes, so the check of cells against the payload size below
  // would let any count through.
  if (columns == 0) Reject("rows for a table without columns");
  // Every cell takes at least its tag byte, so a count the payload cannot
  // hold is caught before any row is built.
  if (std::uint64_t(count) * columns > payload.size()) {
    Reject("a rows frame claims more cells than it holds");
  }
  // fetch_add returns the total before the addition, so count is added again to get the total with
  // this frame: 1000 rows from all shares and a frame of 50 give 1050. Relaxed order is enough
  // because only the number matters, not other data.
  const std::uint64_t held = sharedRows_
                                 ? sharedRows_->fetch_add(count, std::memory_order_relaxed) + count
                                 : rows_ + count;
  if (held > maxRows_) {
    Reject("more than " + std::to_string(maxRows_) + " rows, the most the window will hold");
  }
  // Even a NULL costs the table a few bytes, against one on the wire: a
  // table of very many empty columns must not take the window's memory.
  if (held * columns > maxCells_) {
    Reject("more than " + std::to_string(maxCells_) + " cells, the most the window will hold");
  }
  // A row is built from views: a text points into the payload, other values into converted. Both
  // stay unchanged until AppendRow has run. Every cell sets its entry or resets it, so nothing is
  // left from the row before.
  std::vector<std::optional<std::string_view>> row(columns);
  std::vector<std::string> converted(columns);
  for (std::uint32_t r = 0; r < count; ++r) {
    for (std::size_t c = 0; c < columns; ++c) {
      const auto tag = CellTag(in.U8("cell tag"));
      switch (tag) {
        case CellTag::Null:
          row[c].reset();
          break;
        case CellTag::Text: {
          const std::uint32_t length = in.U32("text length");
          if (length > kMaxTextBytes) Reject("a text longer than a value may be");
          const std::string_view text = in.Bytes(length, "text");
          if (!IsWellFormedUtf8(text)) Reject("a text that is not UTF-8");
          row[c] = text;
          break;
        }
        case CellTag::Number: {
          const std::uint8_t length = in.U8("number length");
          if (length == 0 || length > kMaxNumberBytes) Reject("a number of bad length");
          if (!cellText_.Number(in.Bytes(length, "number"), converted[c])) {
            Reject("a number that is not in C notation");
          }
          row[c] = converted[c];
          break;
        }
        case CellTag::Date: {
          DateTimeFields f;
          f.year = in.U16("year");
          // The order of these pointers is the order of the bytes in the payload: month, day,
          // hour, minute, second, after a 2-byte year.
          int* parts[] = {&f.month, &f.day, &f.hour, &f.minute, &f.second};
          for (int* part : parts) *part = in.U8("date");
          if (!cellText_.Date(f, converted[c])) Reject("a date that does not exist");
          row[c] = converted[c];
          break;
        }
        case CellTag::Boolean: {
          const std::uint8_t value = in.U8("yes/no value");
          if (value > 1) Reject("a yes/no value other than 0 or 1");
          cellText_.Boolean(value == 1, converted[c]);
          row[c] = converted[c];
          break;
        }
        // The tag is cast from a raw byte, so it can have a value that no enumerator names.
        default:
          Reject("unknown cell tag " + std::to_string(int(tag)));
      }
    }
    table_.AppendRow(row);
  }
  in.ExpectEnd("rows");
  // Raised only when the whole frame has been decoded, so RowsDecoded moves in steps of whole
  // frames.
  rows_ += count;
}

void FrameDecoder::DecodeEnd(std::string_view payload) {
  PayloadReader in(payload);
  const std::uint64_t rows = in.U64("row total");
  in.ExpectEnd("end");
  // Compared with this decoder's own rows, not the shared total: each reader counts only what it
  // sent itself.
  if (rows != rows_) {
    Reject("the end frame counts " + std::to_string(rows) + " rows, " + std::to_string(rows_) +
           " arrived");
  }
  table_.ShrinkToFit();
  // From here on Feed refuses further bytes and TakeTable may be called.
  state_ = State::Finished;
}

void FrameDecoder::DecodeError(std::string_view payload) {
  PayloadReader in(payload);
  const std::uint8_t cause = in.U8("error cause");
  // The range is checked on the raw number, before the cast to ReaderFailure below.
  if (cause < std::uint8_t(ReaderFailure::NotADatabase) ||
      cause > std::uint8_t(ReaderFailure::EncryptionUnsupported)) {
    Reject("unknown error cause " + std::to_string(cause));
  }
  const std::uint16_t length = in.U16("reason length");
  if (length > kMaxReasonBytes) Reject("an error reason that is too long");
  const std::string_view reason = in.Bytes(length, "reason");
  if (!IsWellFormedUtf8(reason)) Reject("an error reason that is not UTF-8");
  in.ExpectEnd("error");
  failure_ = ReaderFailure(cause);
  failureReason_ = std::string(reason);
  state_ = State::ReaderFailed;
}

// Passes for a finished table and also for a failure the reader reported, as both are complete
// streams. While state_ is still Reading the output was cut short, and the message says how far it
// got.
void FrameDecoder::Finish() const {
  if (state_ != State::Reading) return;
  if (!headerSeen_)
    Reject(pending_.empty() ? "no output at all" : "output ended inside its header");
  if (!columnsSeen_) Reject("output ended before the columns");
  Reject("output ended after " + std::to_string(rows_) + " rows, before its end frame");
}

DirectoryTable FrameDecoder::TakeTable() {
  // A logic_error, not MalformedOutput: calling too early is the caller's mistake and says nothing
  // about the stream. The table is moved out, so take it once.
  if (state_ != State::Finished) throw std::logic_error("the table is not complete");
  return std::move(table_);
}

// Throws MalformedOutput for a bad or cut-off stream, but returns a failure reported by the reader
// as a result with an empty table.
DecodedStream DecodeStream(std::string_view bytes, std::uint64_t maxRows) {
  FrameDecoder decoder(maxRows);
  decoder.Feed(bytes);
  decoder.Finish();
  DecodedStream result{decoder.CurrentState(), DirectoryTable(), decoder.Failure(),
                       decoder.FailureReason()};
  if (decoder.CurrentState() == FrameDecoder::State::Finished) result.table = decoder.TakeTable();
  return result;
}

}  // namespace store::reading
