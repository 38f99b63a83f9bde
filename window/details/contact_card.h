// The person as a contact card, vCard 4.0 (RFC 6350), for a contacts or
// mail program to take with a paste or a drop.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "window/details/shown_person.h"

namespace window::details {

// The card in UTF-8, lines ended by CRLF and folded at 75 bytes: FN (the
// name; for someone without one, the first value there is), TITLE, ORG,
// EMAIL and TEL, each only when the person has that value. `telUri` is the
// mobile number as a tel: URI where it could be made one; else the number
// goes as text, as stored. Commas, semicolons, backslashes and line breaks
// inside values are escaped.
QByteArray ContactCard(const ShownPerson& person, const std::optional<QString>& telUri);

// The media type of the card, and the older name some programs still ask for.
inline constexpr char kContactCardType[] = "text/vcard";
inline constexpr char kOldContactCardType[] = "text/x-vcard";

}  // namespace window::details
