/*
 * Packs the person into one data object in several formats, so that the receiving program picks
 * the one it understands; the same card bytes go under both media types.
 */
#include "window/details/person_transfer.h"

#include <QMimeData>

#include "window/details/contact_card.h"

namespace window::details {

std::unique_ptr<QMimeData> PersonAsContact(const ShownPerson& person,
                                           const std::optional<QString>& telUri) {
  auto data = std::make_unique<QMimeData>();
  data->setText(PersonText(person));
  const QByteArray card = ContactCard(person, telUri);
  data->setData(QString::fromLatin1(kContactCardType), card);
  data->setData(QString::fromLatin1(kOldContactCardType), card);
  return data;
}

}  // namespace window::details
