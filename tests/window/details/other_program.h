// What another program on the test's X server gets from the window: the
// clipboard as clipboard_reader reads it, and a contact card as an
// independent parser (Python's vobject) reads it.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace detailstest {

// The clipboard's data of `type` as another process reads it, while this
// one serves it; none when the clipboard offers no such data.
std::optional<QByteArray> ClipboardOfAnotherProgram(const QString& type);

// The card's properties ("fn", "org", "tel", "tel_params" ...) as vobject
// parses them; each property is a list of its values.
QJsonObject ParsedCard(const QByteArray& card);

}  // namespace detailstest
