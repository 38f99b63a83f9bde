/*
 * Turns the text of a value into a link, or into nothing when the text is not plainly one address
 * or one number. Both functions trim blanks, test the text, and only then build a URL from a
 * scheme and a path. They keep no state, so callers can use them as a test as well as for the
 * link.
 */
#include "window/details/contact_links.h"

#include <algorithm>

#include "text/telephone_number.h"

namespace window::details {

namespace {

// Characters that never stand in one bare address but separate several, or
// set a display name apart.
bool SeparatesAddresses(QChar c) {
  return c.isSpace() || c == u',' || c == u';' || c == u'<' || c == u'>' || c == u'"' ||
         c.category() == QChar::Other_Control;
}

}  // namespace

std::optional<QUrl> MailtoUrl(const QString& email) {
  const QString address = email.trimmed();
  const qsizetype at = address.indexOf(u'@');
  // With no @ the index is -1, and with a leading one it is 0, so one comparison refuses both.
  // "a@b" passes: index 1, last index 2.
  if (at <= 0 || at == address.size() - 1 || address.indexOf(u'@', at + 1) >= 0) {
    return std::nullopt;
  }
  if (std::any_of(address.begin(), address.end(), SeparatesAddresses)) return std::nullopt;
  QUrl url;
  url.setScheme(QStringLiteral("mailto"));
  url.setPath(address);
  if (!url.isValid()) return std::nullopt;
  return url;
}

std::optional<QUrl> TelUrl(const QString& number, std::string_view region) {
  const QByteArray utf8 = number.trimmed().toUtf8();
  // A view into utf8, which must therefore stay alive until parsing is done.
  const std::string_view stored(utf8.constData(), std::size_t(utf8.size()));
  if (!text::LooksLikeTelephoneNumber(stored)) return std::nullopt;
  const std::optional<text::TelephoneNumber> parsed = text::ParseTelephoneNumber(stored, region);
  if (!parsed) return std::nullopt;
  QUrl url;
  url.setScheme(QStringLiteral("tel"));
  url.setPath(QString::fromStdString(text::E164(*parsed)));
  return url;
}

}  // namespace window::details
