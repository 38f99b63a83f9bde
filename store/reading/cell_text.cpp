/*
 * Turns a cell's locale-independent value into text in the user's locale. The constructor takes
 * the separators and date patterns from the locale once, and the const conversions reuse them.
 * Each conversion replaces what `out` held; a refused number or date returns false and leaves it
 * as it was.
 */
#include "store/reading/cell_text.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>

#include "store/frames/number_form.h"

namespace store::reading {

namespace {

// The locale's long time form without its time-zone part ("h:mm:ss AP t"
// becomes "h:mm:ss AP"): a stored time has no zone.
QString TimeFormatWithoutZone(const QLocale& locale) {
  QString format = locale.timeFormat(QLocale::LongFormat);
  format.remove(QLatin1Char('t'));
  return format.trimmed();
}

// Arabic-Indic three (U+0663) has digit value 3 and becomes '3'; separators and letters pass
// through unchanged.
std::string AsciiDigitsUtf8(const QString& text) {
  QString ascii = text;
  for (QChar& c : ascii) {
    if (c.category() == QChar::Number_DecimalDigit && c.unicode() >= 0x80) {
      c = QLatin1Char(char('0' + c.digitValue()));
    }
  }
  return ascii.toStdString();
}

}  // namespace

CellText::CellText(const QLocale& locale)
    : locale_(locale),
      decimalPoint_(locale.decimalPoint().toStdString()),
      exponent_("E"),
      dateFormat_(locale.dateFormat(QLocale::ShortFormat)),
      dateTimeFormat_(dateFormat_ + QLatin1Char(' ') + TimeFormatWithoutZone(locale)) {
  // With an empty point, 1.5 would be written as 15.
  if (decimalPoint_.empty()) decimalPoint_ = ".";
}

bool CellText::Number(std::string_view cForm, std::string& out) const {
  if (!frames::IsNumberInCForm(cForm)) return false;
  // Without an 'e', find gives npos and the mantissa is the whole text. With a decimal comma,
  // "-1.5e-07" becomes "-1,5E-07".
  std::string_view mantissa = cForm.substr(0, cForm.find('e'));
  const bool hasExponent = mantissa.size() < cForm.size();
  const std::string_view exponent = hasExponent ? cForm.substr(mantissa.size() + 1) : "";
  const bool negative = mantissa.starts_with('-');
  if (negative) mantissa.remove_prefix(1);
  const std::size_t point = mantissa.find('.');
  // `cForm` must not view `out`'s own text: the pieces are still read after this clearing.
  out.clear();
  if (negative) out += '-';
  out += mantissa.substr(0, point);
  if (point != std::string_view::npos) (out += decimalPoint_) += mantissa.substr(point + 1);
  if (hasExponent) (out += exponent_) += exponent;
  return true;
}

bool CellText::Date(const frames::DateTimeFields& f, std::string& out) const {
  const QDate day(f.year, f.month, f.day);
  const QTime time(f.hour, f.minute, f.second);
  if (!day.isValid() || !time.isValid() || f.year < 100 || f.year > 9999) return false;
  const bool midnight = f.hour == 0 && f.minute == 0 && f.second == 0;
  // UTC has no daylight-saving gaps, so every valid time of day is kept as stored.
  out =
      AsciiDigitsUtf8(midnight ? locale_.toString(day, dateFormat_)
                               : locale_.toString(QDateTime(day, time, Qt::UTC), dateTimeFormat_));
  return true;
}

void CellText::Boolean(bool value, std::string& out) const {
  out = value ? "True" : "False";
}

}  // namespace store::reading
