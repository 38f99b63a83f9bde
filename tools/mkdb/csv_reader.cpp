/*
 * Walks the text once, with at_ as the only position. next() lets a field reader run up to a
 * comma, a line break or the end of the text, then consumes that separator itself and either goes
 * on or closes the record. Unquoted fields are views straight into the text; quoted ones collect
 * in unescaped_ and get their views when the record is complete.
 */
#include "tools/mkdb/csv_reader.h"

namespace tools::mkdb {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isLineBreak(char c) {
  return c == '\n' || c == '\r';
}

// The characters that end or break an unquoted field, looked up in one step.
struct FieldStops {
  bool stop[256] = {};
  constexpr FieldStops() {
    for (unsigned char c : {',', '\n', '\r', '"'}) stop[c] = true;
  }
};
constexpr FieldStops kFieldStops;

}  // namespace

CsvReader::CsvReader(std::string_view text) : text_(text) {
  if (text_.starts_with(kByteOrderMark)) at_ = kByteOrderMark.size();
}

void CsvReader::fail(const std::string& reason, int line) const {
  // fields_ holds just the finished fields, so its size is the index of the one being read: with
  // two finished, an error names the third column, or "#3" if names_ is shorter.
  const std::size_t field = fields_.size();
  std::string column;
  if (field < names_.size())
    column = names_[field];
  else
    column = "#" + std::to_string(field + 1);
  throw InputError(reason, line, column);
}

bool CsvReader::onlyLineBreaksLeft() const {
  for (std::size_t i = at_; i < text_.size(); ++i)
    if (!isLineBreak(text_[i])) return false;
  return true;
}

bool CsvReader::next() {
  fields_.clear();
  pending_.clear();
  unescaped_.clear();
  if (at_ >= text_.size()) return false;
  // A blank line followed by more text is still a record, with one NULL field.
  if (isLineBreak(text_[at_]) && onlyLineBreaksLeft()) return false;
  recordLine_ = line_;
  for (;;) {
    // After a trailing comma at_ may stand at the end of the text; readUnquoted() then adds an
    // empty field, so "a," gives two.
    if (at_ < text_.size() && text_[at_] == '"')
      readQuoted();
    else
      readUnquoted();
    if (at_ >= text_.size()) break;
    const char separator = text_[at_++];
    if (separator == ',') continue;
    // A record ends at LF, CRLF or a lone CR.
    if (separator == '\r' && at_ < text_.size() && text_[at_] == '\n') ++at_;
    ++line_;
    break;
  }
  for (const Pending& p : pending_)
    fields_[p.field].text = std::string_view(unescaped_).substr(p.offset, p.length);
  return true;
}

void CsvReader::readUnquoted() {
  const std::size_t start = at_;
  const std::size_t size = text_.size();
  while (at_ < size && !kFieldStops.stop[static_cast<unsigned char>(text_[at_])]) ++at_;
  if (at_ < size && text_[at_] == '"')
    fail("a quote inside an unquoted field (quote the whole field)", line_);
  const std::size_t length = at_ - start;
  fields_.push_back({length == 0, text_.substr(start, length)});
}

void CsvReader::readQuoted() {
  const int startLine = line_;
  ++at_;  // the opening quote
  const std::size_t offset = unescaped_.size();
  for (;;) {
    const std::size_t quote = text_.find('"', at_);
    if (quote == std::string_view::npos) fail("a quoted field is never closed", startLine);
    const std::string_view run = text_.substr(at_, quote - at_);
    // A CRLF counts once, at its LF; a CR counts by itself only if no LF follows it in the run.
    for (std::size_t i = 0; i < run.size(); ++i)
      if (run[i] == '\n' || (run[i] == '\r' && (i + 1 == run.size() || run[i + 1] != '\n')))
        ++line_;
    unescaped_.append(run);
    at_ = quote + 1;
    if (at_ < text_.size() && text_[at_] == '"') {  // a doubled quote
      unescaped_.push_back('"');
      ++at_;
      continue;
    }
    break;
  }
  if (at_ < text_.size() && text_[at_] != ',' && !isLineBreak(text_[at_]))
    fail("text after the closing quote of a field", line_);
  // The offset is kept instead of a view, since a later append may reallocate unescaped_.
  pending_.push_back({fields_.size(), offset, unescaped_.size() - offset});
  fields_.push_back({false, {}});
}

}  // namespace tools::mkdb
