// The window's decoder of the reader's output, fed bytes directly: what the
// reader sends comes out whole however the bytes are split, and every kind
// of malformed stream is refused with its reason before anything large is
// allocated.
#include "store/reading/frame_decoder.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <string>
#include <vector>

#include "store/frames/frame_format.h"

namespace {

using namespace store::frames;
using store::reading::CellText;
using store::reading::FrameDecoder;
using store::reading::MalformedOutput;

// Builds streams from the Put functions of frame_format.h and feeds them to FrameDecoder with no
// process or pipe between. A good stream is a header, a columns frame, an expected row count, rows
// and an end frame; small helpers make each piece, so that a case can leave out, repeat, cut or
// falsify one. Decoding runs through Feed, Finish and then TakeTable. Malformed bytes surface as a
// thrown MalformedOutput, whereas an error the reader itself reports ends in the state
// ReaderFailed.
std::string Frame(FrameType type, const std::string& payload) {
  std::string out;
  PutFrame(out, type, payload);
  return out;
}

// Layout: a 16-bit column count, then for each column its kind in one byte, a 16-bit name length
// and the name without a terminator. Neither kinds nor names are checked, so kind 9 or an empty
// name can be sent on purpose.
std::string ColumnsPayload(std::initializer_list<std::pair<const char*, std::uint8_t>> columns) {
  std::string p;
  PutU16(p, std::uint16_t(columns.size()));
  for (const auto& [name, kind] : columns) {
    PutU8(p, kind);
    PutU16(p, std::uint16_t(std::strlen(name)));
    p += name;
  }
  return p;
}

// Header and the columns Name (text), Age (integer), Born (date).
std::string Start() {
  // Rows that follow this need three cells each, in this order.
  return Header() +
         Frame(FrameType::Columns, ColumnsPayload({{"Name", 0}, {"Age", 1}, {"Born", 4}}));
}

// The count is written as given and never compared with the cells, which lets a case claim a
// million rows over three bytes.
std::string RowsFrame(std::uint32_t count, const std::string& cells) {
  std::string p;
  PutU32(p, count);
  return Frame(FrameType::Rows, p + cells);
}

// The total is likewise the caller's word, so it can disagree with the rows sent.
std::string EndFrame(std::uint64_t rows) {
  std::string p;
  PutU64(p, rows);
  return Frame(FrameType::End, p);
}

std::string ExpectedFrame(std::uint64_t rows) {
  std::string p;
  PutU64(p, rows);
  return Frame(FrameType::Expected, p);
}

// One full row for the columns of Start(): text, number, date. The date is fixed, and the decoding
// test expects it back as "01.03.24 13:45:10".
std::string Cells(std::string_view name, std::string_view age) {
  std::string c;
  PutText(c, name);
  PutNumber(c, age);
  PutDate(c, {2024, 3, 1, 13, 45, 10});
  return c;
}

std::string GoodStream() {
  std::string nullRow;
  PutText(nullRow, "");
  PutNull(nullRow);
  PutNull(nullRow);
  // All three counts must say 2: the one announced, the one in the rows frame and the total at the
  // end. The second row holds an empty text and two NULLs, so the test can tell "" from NULL.
  return Start() + ExpectedFrame(2) + RowsFrame(2, Cells("أحمد", "-42") + nullRow) + EndFrame(2);
}

TEST(FrameDecoder, DecodesTheSameTableHoweverTheBytesAreSplit) {
  const std::string stream = GoodStream();
  // Single bytes split every multi-byte length and every Arabic letter; 3 and 7 move the cuts
  // elsewhere, and the last size sends all of it in one call.
  for (std::size_t piece : {std::size_t(1), std::size_t(3), std::size_t(7), stream.size()}) {
    // A set locale makes the expected date text independent of the machine's own settings.
    FrameDecoder decoder(1000, CellText(QLocale(QLocale::German, QLocale::Germany)));
    for (std::size_t at = 0; at < stream.size(); at += piece) {
      // substr stops at the end of the stream, so the last piece may be shorter than the others.
      decoder.Feed(std::string_view(stream).substr(at, piece));
    }
    decoder.Finish();
    ASSERT_EQ(decoder.CurrentState(), FrameDecoder::State::Finished) << "pieces of " << piece;
    EXPECT_EQ(decoder.RowsExpected(), 2u);
    const store::DirectoryTable table = decoder.TakeTable();
    ASSERT_EQ(table.RowCount(), 2u);
    EXPECT_EQ(table.Columns()[2].kind, store::ColumnKind::DateTime);
    EXPECT_EQ(table.Cell(0, 0), "أحمد");
    EXPECT_EQ(table.Cell(0, 1), "-42");
    EXPECT_EQ(table.Cell(0, 2), "01.03.24 13:45:10");
    EXPECT_EQ(table.Cell(1, 0), "");
    EXPECT_EQ(table.Cell(1, 1), std::nullopt);
  }
}

TEST(FrameDecoder, PassesOnWhatTheReaderReported) {
  std::string error;
  PutU8(error, std::uint8_t(ReaderFailure::NoTable));
  // The length in bytes of the text appended next; change the two together.
  PutU16(error, 15);
  error += "it has no table";
  const auto decoded = store::reading::DecodeStream(Header() + Frame(FrameType::Error, error));
  EXPECT_EQ(decoded.state, FrameDecoder::State::ReaderFailed);
  EXPECT_EQ(decoded.failure, ReaderFailure::NoTable);
  EXPECT_EQ(decoded.failureReason, "it has no table");
}

struct Malformed {
  const char* what;
  // A std::string rather than a char pointer, because streams contain zero bytes.
  std::string stream;
  const char* reason;  // part of the decoder's message
};

std::string Payload(std::initializer_list<std::uint8_t> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

std::vector<Malformed> MalformedStreams() {
  std::string textPastEnd;
  PutU8(textPastEnd, std::uint8_t(CellTag::Text));
  // Claims 1000 bytes where only five of text follow.
  PutU32(textPastEnd, 1000);
  textPastEnd += "short";
  // Fills the row up to three cells, so that the first cell is the only fault the decoder can
  // find.
  const auto oneCellOf = [](const std::string& first) {
    std::string c = first;
    PutNull(c);
    PutNull(c);
    return c;
  };
  // Puts the text in the Age column, between two one-byte cells, to make an otherwise complete
  // row.
  const auto number = [&](std::string_view text) {
    std::string c;
    PutNumber(c, text);
    return Start() + RowsFrame(1, std::string(Payload({0})) + c + Payload({0}));
  };
  // Two one-byte cells come first, so the date lands in the third column, Born.
  const auto date = [&](DateTimeFields f) {
    std::string c;
    PutDate(c, f);
    return Start() + RowsFrame(1, Payload({0, 0}) + c);
  };
  const auto text = [&](std::string_view bytes) {
    std::string c;
    PutText(c, bytes);
    return Start() + RowsFrame(1, oneCellOf(c));
  };
  std::string error99;
  PutU8(error99, 99);
  PutU16(error99, 0);
  std::string hugeRows;
  // The frame's head is written by hand, since Frame() would need the 4 GiB payload in memory.
  PutU8(hugeRows, std::uint8_t(FrameType::Rows));
  PutU32(hugeRows, 0xffffffffu);  // no payload follows: refused on its head alone

  // Literals with zero bytes inside are given an explicit length, as the constructor would
  // otherwise stop at the first one. Sizes are picked to miss narrowly: an end frame holds 8 bytes
  // and gets 9, and cutting 4 bytes off the good stream leaves its end frame half there.
  return {
      {"nothing at all", "", "no output at all"},
      {"another program's output", std::string("MZ\x90\x00 garbage", 12), "bad magic"},
      {"a later version", std::string("MVRD\x02\x00\x00\x00", 8), "version"},
      {"an unknown frame type", Header() + "Z", "unknown frame type"},
      {"rows before columns", Header() + RowsFrame(1, Payload({0})), "before the columns"},
      {"the row count before the columns", Header() + ExpectedFrame(1), "before the columns"},
      {"two row counts", Start() + ExpectedFrame(1) + ExpectedFrame(1), "second expected-rows"},
      {"a row count after rows", Start() + RowsFrame(1, Payload({0, 0, 0})) + ExpectedFrame(1),
       "after rows"},
      {"a row count of the wrong size", Start() + Frame(FrameType::Expected, std::string(4, 0)),
       "expected rows"},
      {"two columns frames", Start() + Frame(FrameType::Columns, ColumnsPayload({{"A", 0}})),
       "second columns frame"},
      {"too many columns", Header() + Frame(FrameType::Columns, Payload({0x2c, 0x01})),
       "more columns"},
      {"an unknown column kind", Header() + Frame(FrameType::Columns, ColumnsPayload({{"A", 9}})),
       "unknown column kind"},
      {"an empty column name", Header() + Frame(FrameType::Columns, ColumnsPayload({{"", 0}})),
       "bad length"},
      {"a column name not in UTF-8",
       Header() + Frame(FrameType::Columns, ColumnsPayload({{"\xff", 0}})), "not UTF-8"},
      {"a frame longer than its kind allows", Header() + Frame(FrameType::End, std::string(9, 0)),
       "more than its kind may hold"},
      {"a rows frame of 4 GiB", Start() + hugeRows, "more than its kind may hold"},
      {"an empty rows frame", Start() + RowsFrame(0, ""), "empty rows frame"},
      {"more rows claimed than bytes", Start() + RowsFrame(1'000'000, Payload({0, 0, 0})),
       "more cells than it holds"},
      {"a text past its frame", Start() + RowsFrame(1, oneCellOf(textPastEnd)), "past the end"},
      {"an overlong UTF-8 form", text("\xc0\xaf"), "not UTF-8"},
      {"a UTF-16 surrogate in UTF-8", text("\xed\xa0\x80"), "not UTF-8"},
      {"a decimal comma", number("1,5"), "C notation"},
      {"a bare point", number("1."), "C notation"},
      {"two signs", number("--1"), "C notation"},
      {"an exponent without sign", number("1e5"), "C notation"},
      {"an empty number", number(""), "bad length"},
      {"the 30th of February", date({2023, 2, 30, 0, 0, 0}), "does not exist"},
      {"the hour 24", date({2023, 2, 1, 24, 0, 0}), "does not exist"},
      {"a yes/no value of 2", Start() + RowsFrame(1, Payload({4, 2, 0, 0})), "other than 0 or 1"},
      {"an unknown cell tag", Start() + RowsFrame(1, Payload({7, 0, 0})), "unknown cell tag"},
      {"bytes left in a rows frame", Start() + RowsFrame(1, Payload({0, 0, 0, 0})), "left over"},
      {"a wrong row total", Start() + RowsFrame(1, Payload({0, 0, 0})) + EndFrame(2),
       "counts 2 rows"},
      {"bytes after the end", GoodStream() + "x", "after the end"},
      {"an unknown error cause", Header() + Frame(FrameType::Error, error99),
       "unknown error cause"},
      {"a stream cut in a frame", GoodStream().substr(0, GoodStream().size() - 4),
       "before its end frame"},
      {"a stream cut in its header", "MVRD", "inside its header"},
      {"rows beyond the cap", Start() + RowsFrame(3, Payload({0, 0, 0, 0, 0, 0, 0, 0, 0})),
       "the most the window will hold"},
  };
}

// A table of many empty columns is cheap on the wire but not in memory.
TEST(FrameDecoder, RefusesMoreCellsThanItsCap) {
  // The third argument caps cells and the first caps rows. Two rows of three columns make six
  // cells, over the cap of 5 but far below 100 rows, so only the cell cap can refuse them.
  FrameDecoder decoder(100, CellText(), 5);
  try {
    // Finish is not called, so the refusal has to come from Feed itself.
    decoder.Feed(Start() + RowsFrame(2, Payload({0, 0, 0, 0, 0, 0})));
    ADD_FAILURE() << "six cells accepted under a cap of five";
  } catch (const MalformedOutput& e) {
    EXPECT_NE(std::string(e.what()).find("more than 5 cells"), std::string::npos) << e.what();
  }
}

TEST(FrameDecoder, RefusesMalformedStreamsWithTheirReason) {
  for (const Malformed& m : MalformedStreams()) {
    // Room for two rows: enough for the good stream that some cases extend or cut, and one too few
    // for the case that sends three.
    FrameDecoder decoder(2);
    try {
      decoder.Feed(m.stream);
      // Inside the try as well, because a stream that is empty or stops early can only be
      // recognised once no more bytes are coming.
      decoder.Finish();
      ADD_FAILURE() << m.what << ": accepted";
    } catch (const MalformedOutput& e) {
      EXPECT_NE(std::string(e.what()).find(m.reason), std::string::npos)
          << m.what << ": " << e.what();
    }
  }
}

}  // namespace
