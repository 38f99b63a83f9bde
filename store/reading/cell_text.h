// The user's-locale text of number, date and yes/no cells. The reader sends
// them in locale-independent forms; this turns them into what the window
// shows: the locale's decimal point, no group separators, the locale's short
// date (and its time when the value is not at midnight).
//
// Digits (and the exponent's "E") stay ASCII whatever the locale, as the platform's own conversions
// of numbers and dates to text give them, so a number typed into a search
// box compares with the stored one.
#pragma once

#include <QLocale>
#include <QString>
#include <string>
#include <string_view>

#include "store/frames/frame_format.h"

namespace store::reading {

class CellText {
 public:
  // The locale's forms are read once; QLocale() by default.
  explicit CellText(const QLocale& locale = QLocale());

  // False unless `cForm` is a number in C form (store/frames/number_form.h).
  bool Number(std::string_view cForm, std::string& out) const;
  // False for a day that does not exist or a time out of range.
  bool Date(const frames::DateTimeFields& fields, std::string& out) const;
  void Boolean(bool value, std::string& out) const;

 private:
  QLocale locale_;
  std::string decimalPoint_;
  std::string exponent_;
  QString dateFormat_;
  QString dateTimeFormat_;
};

}  // namespace store::reading
