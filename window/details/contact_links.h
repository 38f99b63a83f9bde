// The links a person's values make: the e-mail address as a mailto: URL
// for the desktop's mail program, the mobile number as a tel: URL in E.164
// form for whatever calls (a phone-link program, a softphone).
#pragma once

#include <QString>
#include <QUrl>
#include <optional>
#include <string_view>

namespace window::details {

// mailto: for a value that is one address ("name@place", blanks around it
// aside); none for anything else the column may hold ("لا يوجد", two
// addresses, a blank).
std::optional<QUrl> MailtoUrl(const QString& email);

// tel:+966501234567 for a value that is one telephone number (digits and
// the separators numbers are written with), a number written nationally
// read in `region`; none for anything else ("لا يوجد", "050 … (عمل)").
std::optional<QUrl> TelUrl(const QString& number, std::string_view region);

}  // namespace window::details
