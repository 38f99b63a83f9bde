// What the user does with the person the details show: copy the person as
// text, copy the mobile number alone, copy the person as a contact, write
// an e-mail, call. Each is an action of the window, so that its key works
// from a search box; the value labels list them in their right-click menu,
// and the e-mail and the mobile number are links that run the last two.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "window/details/shown_person.h"
#include "window/search_boxes.h"

class QAction;
class QMimeData;
class QWidget;

namespace window::layout {
class CaptionLabel;
}

namespace window::details {

enum class DetailsAction { CopyPerson, CopyMobile, CopyContact, SendMail, Call };

using ValueLabels = std::array<layout::CaptionLabel*, kValueLabels.size()>;

class DetailsActions : public QObject {
  Q_OBJECT

 public:
  // `labels` in the order of kValueLabels; `numberRegion` gives the region
  // the mobile number shown is read in when written nationally. Asks the
  // desktop, off the window's thread, which links it can open.
  DetailsActions(QWidget& window, const ValueLabels& labels,
                 std::function<std::string()> numberRegion);

  QAction& Action(DetailsAction which) const;
  ShownPerson Person() const;
  // The mobile number shown as a tel: link, where it makes one.
  std::optional<QUrl> TelUrl() const;
  // The person as text and as a contact card, for the clipboard or a drag;
  // nullptr while nobody is shown.
  std::unique_ptr<QMimeData> PersonAsContact() const;

  // Run after every lookup: which actions work for the person now shown.
  void PersonShown();
  // Whether the desktop has said yet which links it opens; until then, and
  // where it cannot say, no link is offered.
  bool DesktopAnswered() const { return desktopAnswered_; }

 private:
  struct Row;
  static const std::array<Row, 5>& Rows();
  void AskForSchemes();
  bool Works(const Row& row) const;
  bool HasPerson() const;
  bool HasMobile() const;
  bool HasMailto() const;
  bool HasTel() const;
  void CopyPerson() const;
  void CopyMobile() const;
  void CopyContact() const;
  void SendMail() const;
  void Call() const;

  QWidget& window_;
  ValueLabels labels_;
  std::function<std::string()> numberRegion_;
  std::array<QAction*, 5> actions_{};
  bool desktopAnswered_ = false;
};

}  // namespace window::details
