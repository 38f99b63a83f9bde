// The password dialog on its own: Open only once something is typed, no
// more than the 255 characters Access takes, the typed text handed on as
// UTF-8 and gone from the field, "wrong" only when the last one was.
#include "window/password_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <string>

namespace {

struct Controls {
  QLineEdit* field;
  QPushButton* open;
  QLabel* wrong;
};

Controls ControlsOf(window::PasswordDialog& dialog) {
  auto* buttons = dialog.findChild<QDialogButtonBox*>();
  return {dialog.findChild<QLineEdit*>("Password"),
          buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr,
          dialog.findChild<QLabel*>("WrongPassword")};
}

TEST(PasswordDialog, OpensOnlyWithSomethingTypedAndHandsItOnOnce) {
  window::PasswordDialog dialog("/srv/dir/dalvorin.mdb", false);
  dialog.show();
  const Controls c = ControlsOf(dialog);
  ASSERT_TRUE(c.field && c.open && c.wrong);
  EXPECT_FALSE(c.wrong->isVisible());
  EXPECT_FALSE(c.open->isEnabled()) << "no empty password";
  const QString arabic = QString::fromUtf8("كلمة السر");
  c.field->insert(arabic);
  EXPECT_TRUE(c.open->isEnabled());
  std::string handed;
  dialog.TakePassword([&](std::string_view utf8) { handed = utf8; });
  EXPECT_EQ(handed, arabic.toStdString());
  EXPECT_TRUE(c.field->text().isEmpty()) << "the field keeps no copy";
}

TEST(PasswordDialog, TakesAtMost255CharactersAndSaysWhenTheLastWasWrong) {
  window::PasswordDialog dialog("dalvorin.mdb", true);
  dialog.show();
  const Controls c = ControlsOf(dialog);
  ASSERT_TRUE(c.field && c.wrong);
  EXPECT_TRUE(c.wrong->isVisible());
  c.field->insert(QString(300, u'x'));
  EXPECT_EQ(c.field->text().size(), 255);
}

}  // namespace
