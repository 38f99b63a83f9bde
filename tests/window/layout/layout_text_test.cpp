// How the self-sizing labels and the search boxes show text: right edges
// that stay put, left-to-right values inside the right-to-left window,
// ampersands as stored, overlong values, and what a screen reader hears.
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <functional>

#include "tests/window/layout/layout_fixture.h"
#include "window/layout/caption_label.h"
#include "window/layout/layout_table.h"

namespace layout_test {
namespace {

const QString kMobile = QStringLiteral("+966 50 123 4567");
// The same number with another last digit: digits share one width, so
// nothing else moves.
const QString kOtherMobile = QStringLiteral("+966 50 123 4568");

// The columns in which two images of one size differ.
std::vector<int> ColumnsThatDiffer(const QImage& a, const QImage& b) {
  std::vector<int> columns;
  for (int x = 0; x < std::min(a.width(), b.width()); ++x)
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
      if (a.pixel(x, y) != b.pixel(x, y)) {
        columns.push_back(x);
        break;
      }
  return columns;
}

// The column just right of the rightmost ink in `image`: any pixel that
// differs from the top-left one.
int InkEnd(const QImage& image) {
  for (int x = image.width() - 1; x >= 0; --x)
    for (int y = 0; y < image.height(); ++y)
      if (image.pixel(x, y) != image.pixel(0, 0)) return x + 1;
  return 0;
}

// The leftmost column of ink in `image`.
int InkStart(const QImage& image) {
  for (int x = 0; x < image.width(); ++x)
    for (int y = 0; y < image.height(); ++y)
      if (image.pixel(x, y) != image.pixel(0, 0)) return x;
  return image.width();
}

// Whether a telephone number is drawn as one left-to-right run ("+" first,
// last digit at the right end). `draw(text)` renders the text as the widget
// under test shows it. Changing the last digit must change only the
// rightmost glyph; read right to left, the last group "4567" would be drawn
// first, at the left, and the "+" at the right end.
testing::AssertionResult ReadsLeftToRight(const std::function<QImage(const QString&)>& draw) {
  const QImage shown = draw(kMobile), other = draw(kOtherMobile);
  const std::vector<int> changed = ColumnsThatDiffer(shown, other);
  if (changed.empty()) return testing::AssertionFailure() << "the last digit was not drawn";
  const int from = InkEnd(shown) - int(14 * shown.devicePixelRatio());  // one digit and a bit
  if (changed.front() < from)
    return testing::AssertionFailure() << "drawing changed from column " << changed.front()
                                       << ", left of the last digit (from " << from << ")";
  return testing::AssertionSuccess();
}

class Text : public LaidOutWindow {};

TEST_F(Text, LabelsGrowLeftwardsAndKeepTheirRightEdge) {
  const QString captions[] = {
      QString::fromUtf16(u"\u0639\u0628\u062F\u0627\u0644\u0631\u062D\u0645\u0646 "
                         u"\u0628\u0646 \u0645\u062D\u0645\u062F "
                         u"\u0627\u0644\u0642\u062D\u0637\u0627\u0646\u064A"),
      QStringLiteral("x"),
      QStringLiteral("someone.with.a.long.name@example.org"),
      QStringLiteral("-"),
  };
  for (const char* name : {"Label3", "Label4", "Label5", "Label6", "Label7", "Label1(1)"}) {
    auto* label = Control<window::layout::CaptionLabel>(name);
    const int right = label->geometry().right(), top = label->y();
    for (const QString& caption : captions) {
      label->SetCaption(caption);
      EXPECT_EQ(label->geometry().right(), right) << name;
      EXPECT_EQ(label->y(), top) << name;
      EXPECT_GE(label->width(), QFontMetricsF(label->font()).horizontalAdvance(caption)) << name;
    }
    // A caller holding the label as a CaptionLabel may also use setText.
    label->setText(captions[0]);
    EXPECT_EQ(label->geometry().right(), right) << name;
    EXPECT_EQ(label->text(), captions[0]);
  }
}

TEST_F(Text, TelephoneNumbersAndMailReadLeftToRight) {
  ShowActive();
  auto* mobile = Control<window::layout::CaptionLabel>("Label7");
  auto* name = Control<window::layout::CaptionLabel>("Label3");
  const auto drawLabel = [](window::layout::CaptionLabel* label) {
    return [label](const QString& text) {
      label->SetCaption(text);
      return label->grab().toImage();
    };
  };
  EXPECT_TRUE(ReadsLeftToRight(drawLabel(mobile))) << "Label7";
  EXPECT_TRUE(ReadsLeftToRight(drawLabel(Control<window::layout::CaptionLabel>("Label6"))))
      << "Label6";
  // The check itself tells the two apart: a right-to-left label draws the
  // same text in the other order.
  EXPECT_FALSE(ReadsLeftToRight(drawLabel(name)));
  EXPECT_EQ(mobile->geometry().right(), name->geometry().right()) << "still right-aligned";

  QComboBox* box = layout_.searchBoxes[2];
  EXPECT_TRUE(ReadsLeftToRight([box](const QString& text) {
    box->setEditText(text);
    return box->lineEdit()->grab().toImage();
  })) << "Combo3's edit field";

  box->addItem(kMobile);
  box->addItem(kOtherMobile);
  box->addItem(QStringLiteral("0500000000"));
  box->setCurrentIndex(2);  // the two rows compared are drawn alike, not highlighted
  box->showPopup();
  QAbstractItemView* list = box->view();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
  const QImage shown = list->viewport()->grab().toImage();
  const auto row = [&](const QString& text) {
    const QRect rect = list->visualRect(box->model()->index(box->findText(text), 0));
    const qreal scale = shown.devicePixelRatio();
    QImage image =
        shown.copy(0, int(rect.top() * scale), shown.width(), int(rect.height() * scale));
    image.setDevicePixelRatio(scale);
    return image;
  };
  EXPECT_TRUE(ReadsLeftToRight(row)) << "Combo3's list";
  box->hidePopup();
}

TEST_F(Text, AmpersandIsShownAsStored) {
  ShowActive();
  auto* label = layout_.valueLabels[2];
  const auto inkWidth = [&](const QString& text) {
    label->SetCaption(text);
    const QImage image = label->grab().toImage();
    return InkEnd(image) - InkStart(image);
  };
  const int plain = inkWidth(QStringLiteral("Johnson Johnson"));
  const int withAmpersand = inkWidth(QStringLiteral("Johnson & Johnson"));
  EXPECT_EQ(label->text(), QStringLiteral("Johnson & Johnson"));
  EXPECT_GE(withAmpersand - plain, QFontMetrics(label->font()).horizontalAdvance(u'&') - 1)
      << "the ampersand was not drawn";
  label->SetCaption(QStringLiteral("a&&b"));
  EXPECT_EQ(label->text(), QStringLiteral("a&&b"));
  EXPECT_EQ(label->width(),
            int(std::ceil(QFontMetricsF(label->font()).horizontalAdvance(QStringLiteral("a&&b")))));
}

TEST_F(Text, OverlongValueIsElidedInsideItsFrame) {
  auto* label = Control<window::layout::CaptionLabel>("Label6");
  const int right = label->geometry().right();
  const QString address = QStringLiteral("a.very.long.address.that.goes.on.and.on@") +
                          QStringLiteral("an-organisation-with-a-long-name.example.org");
  label->SetCaption(address);
  EXPECT_GE(label->x(), 2) << "reaches into the border of Frame4";
  EXPECT_EQ(label->geometry().right(), right);
  EXPECT_EQ(label->text(), address);
  EXPECT_EQ(label->toolTip(), address);
  EXPECT_EQ(label->accessibleName(), address);
  label->SetCaption(QStringLiteral("a@b.org"));
  EXPECT_TRUE(label->toolTip().isEmpty());
}

// A screen reader says what each box is for, and reads each value with its
// field's caption.
TEST_F(Text, ScreenReadersHearCaptionsAndValues) {
  const std::pair<const char*, const char*> boxes[] = {
      {"Combo1", "Label1(0)"}, {"Combo2", "Label1(3)"}, {"Combo3", "Label1(6)"}};
  for (const auto& [box, caption] : boxes) {
    QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(Control(box));
    ASSERT_NE(a11y, nullptr);
    EXPECT_EQ(a11y->text(QAccessible::Name),
              window::layout::CaptionText(*window::layout::FindControl(caption)))
        << box;
  }
  const std::pair<const char*, const char*> values[] = {{"Label3", "Label1(1)"},
                                                        {"Label4", "Label1(4)"},
                                                        {"Label5", "Label1(5)"},
                                                        {"Label6", "Label1(8)"},
                                                        {"Label7", "Label1(2)"}};
  for (const auto& [value, caption] : values) {
    auto* label = Control<window::layout::CaptionLabel>(value);
    QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(label);
    ASSERT_NE(a11y, nullptr);
    EXPECT_EQ(a11y->text(QAccessible::Name), QStringLiteral("-")) << value;
    label->SetCaption(QStringLiteral("Johnson & Johnson"));
    EXPECT_EQ(a11y->text(QAccessible::Name), QStringLiteral("Johnson & Johnson")) << value;
    EXPECT_EQ(a11y->text(QAccessible::Description),
              window::layout::CaptionText(*window::layout::FindControl(caption)))
        << value;
  }
}

}  // namespace
}  // namespace layout_test
