// At 180 of 180 the window showed "١٨ من ٨٠": the count had room for two
// digits. Through the real window, at scale 1 and (a ctest run of its own)
// at scale 2: the count of 7, 150 and 12,345 matches, and the largest a
// directory can hold, is drawn whole, its buttons beside it, the mobile
// number still on its row.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <string>

#include "tests/support/qt_printing.h"
#include "tests/window/window_on_directory.h"
#include "window/layout/caption_label.h"
#include "window/layout/match_stepper.h"

namespace {

using windowtest::Csv;
using windowtest::WindowOnDirectory;

struct Organisation {
  const char* name;
  int people;
  const char* first;  // the count on its first person
  const char* last;   // and on its last
};

constexpr Organisation kOrganisations[] = {
    {"مدرسة الفجر", 7, "١ من ٧", "٧ من ٧"},
    {"وزارة الصحة", 150, "١ من ١٥٠", "١٥٠ من ١٥٠"},
    {"شركة النور", 12'345, "١ من ١٢٬٣٤٥", "١٢٬٣٤٥ من ١٢٬٣٤٥"},
};

std::string Directory() {
  std::string csv = "Name,Work,Place,Email,Mobile\n";
  int n = 0;
  for (const Organisation& organisation : kOrganisations) {
    for (int i = 0; i < organisation.people; ++i, ++n) {
      csv += "p" + std::to_string(n) + ",w," + organisation.name + ",e@x.example,+966 50 " +
             std::to_string(1'000'000 + n) + "\n";
    }
  }
  return csv;
}

class MatchCount : public ::testing::Test {
 protected:
  window::layout::MatchStepper& Stepper() const { return directory_.Window().Stepper(); }

  // The count's text fits its button, the button lies inside the stepper
  // beside both arrows, the stepper inside the details frame and left of
  // the mobile number, which keeps its row.
  void ExpectDrawnWhole(const QString& text) const {
    SCOPED_TRACE(text.toStdString());
    const QToolButton& count = Stepper().Count();
    ASSERT_TRUE(count.isVisible());
    EXPECT_EQ(count.text(), text);
    const qreal textWidth = QFontMetricsF(count.font()).horizontalAdvance(text);
    EXPECT_GE(count.width(), std::ceil(textWidth)) << "the count is cut";
    EXPECT_GE(count.height(), std::floor(QFontMetricsF(count.font()).height()));
    EXPECT_TRUE(Stepper().rect().contains(count.geometry()));
    for (const char* arrow : {"NextMatch", "PreviousMatch"}) {
      const auto* button = Stepper().findChild<QToolButton*>(arrow);
      ASSERT_NE(button, nullptr);
      EXPECT_TRUE(Stepper().rect().contains(button->geometry())) << arrow;
      EXPECT_FALSE(button->geometry().intersects(count.geometry())) << arrow;
    }
    const QWidget& frame = *Stepper().parentWidget();
    EXPECT_TRUE(frame.rect().contains(Stepper().geometry()));
    const window::layout::CaptionLabel& mobile = directory_.Window().ValueLabel(4);
    EXPECT_GT(mobile.x(), Stepper().geometry().right());
    EXPECT_GT(mobile.width(), 0);
  }

  WindowOnDirectory directory_{Csv(Directory())};
};

TEST_F(MatchCount, EveryCountIsDrawnWhole) {
  directory_.Type("{TAB}");
  for (const Organisation& organisation : kOrganisations) {
    directory_.Type("{PASTE " + QString::fromUtf8(organisation.name) + "}");
    ExpectDrawnWhole(QString::fromUtf8(organisation.first));
    directory_.Type("{SHIFT+F3}");  // round to the last
    ExpectDrawnWhole(QString::fromUtf8(organisation.last));
    directory_.Type("{CTRL+A}{BS}");
  }
}

// The reader sends at most 100,000,000 rows: the widest count there is.
TEST_F(MatchCount, TheLargestCountADirectoryCanHoldFits) {
  Stepper().ShowPosition(99'999'999, 100'000'000);
  ExpectDrawnWhole(QStringLiteral("١٠٠٬٠٠٠٬٠٠٠ من ١٠٠٬٠٠٠٬٠٠٠"));
  // A shorter count gives the mobile number its room back.
  const int wide = Stepper().width();
  Stepper().ShowPosition(0, 2);
  EXPECT_LT(Stepper().width(), wide);
  ExpectDrawnWhole(QStringLiteral("١ من ٢"));
}

}  // namespace
