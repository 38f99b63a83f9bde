/*
 * Builds the window's actions from one table and keeps each in step with the person shown and with
 * what the desktop can open. The constructor makes the actions, hands them to the value labels,
 * sets their enabled state and then starts the background question about link schemes. Enabled and
 * visible are separate: PersonShown sets the first after a lookup, the desktop's answer sets the
 * second. Nothing about the person is stored here; each test or run reads the labels again.
 */
#include "window/details/details_actions.h"

#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMimeData>
#include <QWidget>
#include <algorithm>

#include "background/run_in_background.h"
#include "window/details/contact_links.h"
#include "window/details/desktop_schemes.h"
#include "window/details/person_transfer.h"
#include "window/layout/caption_label.h"

namespace window::details {

// One action as data: how it looks, what it depends on, and the member functions that test and run
// it. A new action needs a row here, an enumerator in DetailsAction, and room in both arrays of
// five.
struct DetailsActions::Row {
  DetailsAction id;
  const char* objectName;
  const char16_t* text;
  QKeyCombination key;          // Key_unknown: none
  std::string_view scheme;      // the desktop must open links of it; "": none
  std::string_view linkColumn;  // the value shown as the action's link; "": none
  bool (DetailsActions::*works)() const;
  void (DetailsActions::*run)() const;
};

namespace {

// Qt opens no link on these platforms (tests and tools): nothing to ask.
constexpr std::array<std::string_view, 2> kPlatformsWithoutLinks{"offscreen", "minimal"};

constexpr QKeyCombination kNoKey{};

}  // namespace

// The keys are free in a search box: Ctrl with Shift types nothing there,
// and the box's own shortcuts (copy, paste, undo) have no Shift+C or Shift+M.
const std::array<DetailsActions::Row, 5>& DetailsActions::Rows() {
  // Static, because the triggered handlers keep references to the rows for as long as the actions
  // live.
  static const std::array<Row, 5> rows{{
      {DetailsAction::CopyPerson, "CopyPerson", u"انسخ بيانات الشخص",
       Qt::CTRL | Qt::SHIFT | Qt::Key_C, "", "", &DetailsActions::HasPerson,
       &DetailsActions::CopyPerson},
      {DetailsAction::CopyMobile, "CopyMobile", u"انسخ رقم الجوال",
       Qt::CTRL | Qt::SHIFT | Qt::Key_M, "", "", &DetailsActions::HasMobile,
       &DetailsActions::CopyMobile},
      {DetailsAction::CopyContact, "CopyContact", u"انسخ كجهة اتصال", kNoKey, "", "",
       &DetailsActions::HasPerson, &DetailsActions::CopyContact},
      {DetailsAction::SendMail, "SendMail", u"أرسل بريدًا", kNoKey, "mailto", "Email",
       &DetailsActions::HasMailto, &DetailsActions::SendMail},
      {DetailsAction::Call, "Call", u"اتصل", kNoKey, "tel", "Mobile", &DetailsActions::HasTel,
       &DetailsActions::Call},
  }};
  return rows;
}

// The labels are used without a null check here and in Person(), so all of them must exist before
// this runs.
DetailsActions::DetailsActions(QWidget& window, const ValueLabels& labels,
                               std::function<std::string()> numberRegion)
    : QObject(&window), window_(window), labels_(labels), numberRegion_(std::move(numberRegion)) {
  QList<QAction*> menu;
  for (const Row& row : Rows()) {
    auto* action = new QAction(QString::fromUtf16(row.text), &window_);
    action->setObjectName(QString::fromLatin1(row.objectName));
    if (row.key != kNoKey) {
      action->setShortcut(QKeySequence(row.key));
      action->setShortcutContext(Qt::WindowShortcut);
      action->setShortcutVisibleInContextMenu(true);
    }
    // An action that needs a scheme starts hidden and appears only if the desktop's answer says
    // so; the copy actions show at once.
    action->setVisible(row.scheme.empty());
    connect(action, &QAction::triggered, this, [this, &row] {
      // Tested again at the moment of use, since the enabled state dates from the last PersonShown
      // and the labels may have changed since.
      if (Works(row)) (this->*row.run)();
    });
    window_.addAction(action);
    // The enumerator's value is the index, so the order of rows in the table need not match the
    // enum.
    actions_[std::size_t(row.id)] = action;
    menu.append(action);
  }
  for (std::size_t i = 0; i < kValueLabels.size(); ++i) {
    labels_[i]->SetMenuActions(menu);
    // Ties a link to the label of its column: the Email label gets SendMail and the Mobile label
    // gets Call. Rows with an empty column match no label.
    for (const Row& row : Rows())
      if (row.linkColumn == kValueLabels[i].column) labels_[i]->SetLinkAction(&Action(row.id));
  }
  // Must come after the loop that fills actions_, since Action() dereferences its entries.
  PersonShown();
  AskForSchemes();
}

QAction& DetailsActions::Action(DetailsAction which) const {
  return *actions_.at(std::size_t(which));
}

void DetailsActions::AskForSchemes() {
  const std::string platform = QGuiApplication::platformName().toStdString();
  // Returning here leaves the link actions hidden and desktopAnswered_ false.
  if (std::ranges::find(kPlatformsWithoutLinks, platform) != kPlatformsWithoutLinks.end()) return;
  std::vector<std::string_view> schemes;
  for (const Row& row : Rows())
    if (!row.scheme.empty()) schemes.push_back(row.scheme);
  background::RunThen(
      [schemes] {
        std::map<std::string_view, bool> handled;
        for (std::string_view scheme : schemes) handled[scheme] = DesktopHandlesScheme(scheme);
        return handled;
      },
      *this,
      [this](const std::map<std::string_view, bool>& handled) {
        for (const Row& row : Rows()) {
          // Rows without a scheme are not in the map, so their visibility stays as the constructor
          // set it.
          if (const auto scheme = handled.find(row.scheme); scheme != handled.end())
            Action(row.id).setVisible(scheme->second);
        }
        desktopAnswered_ = true;
      },
      background::Priority::BelowTheWindow, background::NoThread::Skip);
}

ShownPerson DetailsActions::Person() const {
  ShownPerson person;
  for (std::size_t i = 0; i < kValueLabels.size(); ++i) {
    // A label without a value leaves its entry unset, which differs from a value that is an empty
    // string.
    if (labels_[i]->HoldsValue()) person.values[i] = labels_[i]->Caption();
  }
  return person;
}

void DetailsActions::PersonShown() {
  for (const Row& row : Rows()) Action(row.id).setEnabled(Works(row));
}

bool DetailsActions::Works(const Row& row) const {
  return (this->*row.works)();
}

// Goes by the text that would be copied, so a person whose values are all empty counts as none and
// the copy actions are disabled.
bool DetailsActions::HasPerson() const {
  return !PersonText(Person()).isEmpty();
}

bool DetailsActions::HasMobile() const {
  const std::optional<QString> mobile = Person().Value("Mobile");
  return mobile && !mobile->isEmpty();
}

bool DetailsActions::HasMailto() const {
  const std::optional<QString> email = Person().Value("Email");
  return email && MailtoUrl(*email).has_value();
}

bool DetailsActions::HasTel() const {
  return TelUrl().has_value();
}

// The region is asked for on each call, so a change of region takes effect without rebuilding
// anything.
std::optional<QUrl> DetailsActions::TelUrl() const {
  const std::optional<QString> mobile = Person().Value("Mobile");
  if (!mobile) return std::nullopt;
  // Qualified because the member of the same name hides the free function.
  return details::TelUrl(*mobile, numberRegion_());
}

void DetailsActions::CopyPerson() const {
  QGuiApplication::clipboard()->setText(PersonText(Person()));
}

void DetailsActions::CopyMobile() const {
  QGuiApplication::clipboard()->setText(Person().Value("Mobile").value_or(QString()));
}

std::unique_ptr<QMimeData> DetailsActions::PersonAsContact() const {
  // The null result tells a drag that there is nothing to carry.
  if (!HasPerson()) return nullptr;
  const std::optional<QUrl> tel = TelUrl();
  return details::PersonAsContact(Person(), tel ? std::optional(tel->toString()) : std::nullopt);
}

void DetailsActions::CopyContact() const {
  // The clipboard takes ownership of the data, hence release().
  QGuiApplication::clipboard()->setMimeData(PersonAsContact().release());
}

// A desktop that fails to open the link says so itself, if at all; the
// window goes on as it was.
void DetailsActions::SendMail() const {
  if (const auto url = MailtoUrl(Person().Value("Email").value_or(QString())))
    QDesktopServices::openUrl(*url);
}

void DetailsActions::Call() const {
  if (const auto url = TelUrl()) QDesktopServices::openUrl(*url);
}

}  // namespace window::details
