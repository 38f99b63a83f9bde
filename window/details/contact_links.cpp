#include "window/details/contact_links.h"

#include <algorithm>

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

}  // namespace window::details
