// A picture of the laid-out window with a person shown, saved beside the
// test program (layout_window.png, or layout_window_x2.png at scale factor 2)
// for a person to look at; fonts differ between machines, so nothing here
// compares pixels.
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>

#include "tests/window/layout/layout_fixture.h"
#include "window/layout/caption_label.h"

namespace layout_test {
namespace {

class Screenshot : public LaidOutWindow {};

TEST_F(Screenshot, WindowWithAPersonShown) {
  const QString values[] = {
      QString::fromUtf16(u"\u0645\u062D\u0645\u062F \u0639\u0628\u062F\u0627\u0644\u0644\u0647 "
                         u"\u0627\u0644\u0639\u062A\u064A\u0628\u064A"),
      QString::fromUtf16(
          u"\u0645\u062F\u064A\u0631 \u0627\u0644\u0645\u0634\u0627\u0631\u064A\u0639"),
      QString::fromUtf16(u"\u0634\u0631\u0643\u0629 \u0627\u0644\u0623\u0641\u0642 & "
                         u"\u0634\u0631\u0643\u0627\u0647"),
      QStringLiteral("m.alotaibi@example.org"),
      QStringLiteral("+966 50 123 4567"),
  };
  for (int i = 0; i < 5; ++i) layout_.valueLabels[i]->SetCaption(values[i]);
  layout_.searchBoxes[0]->setEditText(values[0]);
  layout_.searchBoxes[1]->setEditText(values[2]);
  layout_.searchBoxes[2]->setEditText(values[4]);
  ShowActive();

  const qreal scale = window_->devicePixelRatioF();
  const QString name =
      scale > 1.5 ? QStringLiteral("layout_window_x2.png") : QStringLiteral("layout_window.png");
  const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(name);
  const QPixmap shot = window_->grab();
  EXPECT_EQ(shot.size(), (QSizeF(716, 323) * scale).toSize());
  ASSERT_TRUE(shot.save(path)) << path.toStdString();
  RecordProperty("screenshot", path.toStdString());
}

// The window as it opens when the directory file cannot be read: empty
// boxes, the values "-", and the notice over the bottom of the picture.
TEST_F(Screenshot, WindowWithANotice) {
  layout_.notice->setText(QString::fromUtf16(
      u"\u062A\u0639\u0630\u0651\u0631 \u0641\u062A\u062D \u062F\u0644\u064A\u0644 "
      u"\u0627\u0644\u0647\u0627\u062A\u0641 \u00AB\u2066/opt/marvelan/dalvorin.mdb\u2069\u00BB: "
      u"\u0627\u0644\u0645\u0644\u0641 \u063A\u064A\u0631 \u0645\u0648\u062C\u0648\u062F."));
  ShowActive();
  const qreal scale = window_->devicePixelRatioF();
  const QString name = scale > 1.5 ? QStringLiteral("layout_window_notice_x2.png")
                                   : QStringLiteral("layout_window_notice.png");
  const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(name);
  ASSERT_TRUE(window_->grab().save(path)) << path.toStdString();
}

}  // namespace
}  // namespace layout_test
