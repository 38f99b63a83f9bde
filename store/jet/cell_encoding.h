// A column's stored value as a cell of the reader's frames
// (store/frames/frame_format.h): text as UTF-8, numbers in C notation
// straight from their bytes (Currency and Decimal exactly, never through a
// double), dates as calendar fields. Binary, OLE, attachment and
// multi-value columns have no value a directory could show: NULL.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/directory_table.h"
#include "store/jet/frame_buffer.h"
#include "store/jet/page_file.h"
#include "store/jet/row_layout.h"
#include "store/jet/table_definition.h"
#include "store/jet/text_decoding.h"

namespace store::jet {

// What the window is told a column holds.
store::ColumnKind KindOf(const Column& column);

class CellEncoder {
 public:
  explicit CellEncoder(const PageFile& file);

  void Put(const Column& column, const Field& field, FrameBuffer& out);

 private:
  void PutCalculated(const Column& column, const Field& field, FrameBuffer& out);
  void PutText(Bytes stored, FrameBuffer& out);
  void PutMemo(Bytes stored, FrameBuffer& out);

  const PageFile& file_;
  bool jet3_;  // text in a code page, not UCS-2
  CodePageText codePage_;
  std::string codePageText_;
  PageBuffer longValuePage_;
  std::vector<std::uint8_t> longValue_;
};

}  // namespace store::jet
