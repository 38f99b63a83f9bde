// The person as the clipboard and a drag hand it to other programs: plain
// text, and a contact card for those that take one.
#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "window/details/shown_person.h"

class QMimeData;

namespace window::details {

// text/plain: PersonText; text/vcard (and text/x-vcard): ContactCard.
std::unique_ptr<QMimeData> PersonAsContact(const ShownPerson& person,
                                           const std::optional<QString>& telUri);

}  // namespace window::details
