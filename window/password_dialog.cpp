/*
 * Runs a modal password prompt and passes what was typed to a callback. AskForPassword() builds
 * the dialog on the stack and, only when it is accepted, has TakePassword() empty the field,
 * convert the text to UTF-8 and call the callback. The destructor empties the field again, which
 * covers a cancelled dialog. The local copies are overwritten by ClearSecret() before they are
 * released.
 */
#include "window/password_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "store/reading/reader_password.h"

namespace window {

namespace {

constexpr char16_t kTitle[] = u"كلمة مرور الدليل";
// "The directory file %1 is protected by a password. Type it to open the file."
constexpr char16_t kAsk[] = u"ملف الدليل %1 محميّ بكلمة مرور. اكتب كلمة المرور لفتحه.";
constexpr char16_t kWrong[] = u"كلمة المرور غير صحيحة. اكتبها من جديد.";
constexpr char16_t kShow[] = u"إظهار كلمة المرور";
constexpr char16_t kOpen[] = u"فتح";
constexpr char16_t kCancel[] = u"إلغاء";

// A name reads left to right whatever surrounds it.
QString Isolated(const QString& text) {
  // U+2066 opens a left-to-right isolate and U+2069 closes it; without the closing mark the Arabic
  // after the name would fall inside the isolate too.
  return QChar(0x2066) + text + QChar(0x2069);
}

void Clear(QString& text) {
  // QString shares its buffer between copies, so it detaches before the overwrite, which must not
  // change another holder's text. The size is taken in bytes, 16 for 8 characters, and before
  // clear() makes it zero.
  text.detach();
  store::reading::ClearSecret(text.data(), std::size_t(text.size()) * sizeof(QChar));
  text.clear();
}

}  // namespace

PasswordDialog::PasswordDialog(const QString& filePath, bool wrongBefore, QWidget* parent)
    : QDialog(parent), field_(new QLineEdit(this)), show_(new QCheckBox(this)) {
  setObjectName(QStringLiteral("PasswordDialog"));
  setWindowTitle(QString::fromUtf16(kTitle));
  setLayoutDirection(Qt::RightToLeft);
  setLocale(QLocale(QLocale::Arabic, QLocale::SaudiArabia));

  auto* ask =
      new QLabel(QString::fromUtf16(kAsk).arg(Isolated(QFileInfo(filePath).fileName())), this);
  ask->setObjectName(QStringLiteral("FileName"));
  ask->setToolTip(filePath);
  ask->setWordWrap(true);
  auto* wrong = new QLabel(QString::fromUtf16(kWrong), this);
  wrong->setObjectName(QStringLiteral("WrongPassword"));
  wrong->setVisible(wrongBefore);
  wrong->setStyleSheet(QStringLiteral("color: #b00020;"));

  field_->setObjectName(QStringLiteral("Password"));
  field_->setEchoMode(QLineEdit::Password);
  field_->setMaxLength(int(store::reading::ReaderPassword::kMaxCharacters));
  field_->setMinimumWidth(260);
  show_->setObjectName(QStringLiteral("ShowPassword"));
  show_->setText(QString::fromUtf16(kShow));
  connect(show_, &QCheckBox::toggled, field_, [this](bool shown) {
    field_->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
  });

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QString::fromUtf16(kOpen));
  buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf16(kCancel));
  QPushButton* open = buttons->button(QDialogButtonBox::Ok);
  // The field starts empty and textChanged comes only with a change, so the button's first state
  // is set by hand.
  open->setEnabled(false);
  connect(field_, &QLineEdit::textChanged, open,
          [open](const QString& text) { open->setEnabled(!text.isEmpty()); });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ask);
  layout->addWidget(wrong);
  layout->addWidget(field_);
  layout->addWidget(show_);
  layout->addWidget(buttons);
  field_->setFocus(Qt::OtherFocusReason);
}

// The field is a child widget, deleted by the base class after this body, so it can still be used
// here.
PasswordDialog::~PasswordDialog() {
  ClearField();
}

void PasswordDialog::ClearField() {
  QString text = field_->text();
  field_->clear();
  Clear(text);
}

void PasswordDialog::TakePassword(const std::function<void(std::string_view)>& use) {
  QString text = field_->text();
  field_->clear();
  QByteArray utf8 = text.toUtf8();
  Clear(text);
  // The view points into utf8, which is overwritten as soon as the callback returns: the callback
  // must copy whatever it wants to keep.
  use(std::string_view(utf8.constData(), std::size_t(utf8.size())));
  store::reading::ClearSecret(utf8.data(), std::size_t(utf8.size()));
}

bool AskForPassword(const QString& filePath, bool wrongBefore,
                    const std::function<void(std::string_view)>& use) {
  PasswordDialog dialog(filePath, wrongBefore);
  // On cancel the callback is not called, and the typed text goes with the dialog's destructor.
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.TakePassword(use);
  return true;
}

}  // namespace window
