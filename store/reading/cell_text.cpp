/*
 * Turns the reader's locale-independent cell values into display text, using formats taken from
 * one QLocale when the object is built. Number edits the text and never goes through a
 * floating-point value, so the digits come out exactly as sent. Date lets Qt format the value and
 * then maps its digits to ASCII. Both return false on bad input and leave the output string as it
 * was.
 */
#include "store/reading/cell_text.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>

namespace store::reading {

namespace {

// The locale's long time form without its time-zone part ("h:mm:ss AP t"
// becomes "h:mm:ss AP"): a stored time has no zone.
QString TimeFormatWithoutZone(const QLocale& locale) {
  QString format = locale.timeFormat(QLocale::LongFormat);
  format.remove(QLatin1Char('t'));
  return format.trimmed();
}

std::string AsciiDigitsUtf8(const QString& text) {
  QString ascii = text;
  for (QChar& c : ascii) {
    // Digits outside ASCII are replaced one for one: Arabic-Indic U+0663 becomes '3'. Other
    // characters stay.
    if (c.category() == QChar::Number_DecimalDigit && c.unicode() >= 0x80) {
      c = QLatin1Char(char('0' + c.digitValue()));
    }
  }
  return ascii.toStdString();
}

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// dateTimeFormat_ is built from dateFormat_, so dateFormat_ must stay declared before it in the
// class.
CellText::CellText(const QLocale& locale)
    : locale_(locale),
      decimalPoint_(locale.decimalPoint().toStdString()),
      exponent_("E"),
      dateFormat_(locale.dateFormat(QLocale::ShortFormat)),
      dateTimeFormat_(dateFormat_ + QLatin1Char(' ') + TimeFormatWithoutZone(locale)) {
  if (decimalPoint_.empty()) decimalPoint_ = ".";
}

// With a decimal comma, "-12.5e+20" splits into "12", "5" and "+20" and becomes "-12,5E+20". The
// pieces are views into cForm, so it must not point into out, which is cleared before they are
// copied.
bool CellText::Number(std::string_view cForm, std::string& out) const {
  std::string_view rest = cForm;
  std::string_view mantissa = rest.substr(0, rest.find('e'));
  std::string_view exponent =
      mantissa.size() < rest.size() ? rest.substr(mantissa.size() + 1) : std::string_view();
  const bool hasExponent = mantissa.size() < rest.size();
  const bool negative = mantissa.starts_with('-');
  if (negative) mantissa.remove_prefix(1);
  const std::size_t point = mantissa.find('.');
  const std::string_view whole = mantissa.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
  if (!AllDigits(whole) || (point != std::string_view::npos && !AllDigits(fraction))) return false;
  if (hasExponent && (exponent.size() < 2 || (exponent[0] != '+' && exponent[0] != '-') ||
                      !AllDigits(exponent.substr(1)))) {
    return false;
  }
  out.clear();
  if (negative) out += '-';
  out += whole;
  if (point != std::string_view::npos) (out += decimalPoint_) += fraction;
  if (hasExponent) (out += exponent_) += exponent;
  return true;
}

bool CellText::Date(const frames::DateTimeFields& f, std::string& out) const {
  const QDate day(f.year, f.month, f.day);
  const QTime time(f.hour, f.minute, f.second);
  if (!day.isValid() || !time.isValid() || f.year < 100 || f.year > 9999) return false;
  const bool midnight = f.hour == 0 && f.minute == 0 && f.second == 0;
  // UTC has no daylight-saving gaps, so a stored time such as 02:30 exists on every day.
  out =
      AsciiDigitsUtf8(midnight ? locale_.toString(day, dateFormat_)
                               : locale_.toString(QDateTime(day, time, Qt::UTC), dateTimeFormat_));
  return true;
}

void CellText::Boolean(bool value, std::string& out) const {
  out = value ? "True" : "False";
}

}  // namespace store::reading
