// The links a person's values make: the e-mail address as a mailto: URL
// for the desktop's mail program.
#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace window::details {

// mailto: for a value that is one address ("name@place", blanks around it
// aside); none for anything else the column may hold ("لا يوجد", two
// addresses, a blank).
std::optional<QUrl> MailtoUrl(const QString& email);

}  // namespace window::details
