// Colours, frames and captions of the Search window, read from the real
// widgets and from what they draw.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <functional>

#include "tests/window/layout/layout_fixture.h"
#include "window/layout/caption_label.h"
#include "window/layout/captioned_frame.h"

namespace layout_test {
namespace {

class Look : public LaidOutWindow {
 protected:
  // How many pixels inside `area` (window coordinates) `match` accepts.
  int CountPixels(const QImage& image, const QRect& area,
                  const std::function<bool(QColor)>& match) const {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) count += match(image.pixelColor(x, y));
    return count;
  }
};

// The colours as plain red-green-blue, written out here from their meaning
// (a light grey with red F1, green F1, blue ED ...), so that a conversion that
// swaps the bytes of the stored 0x00BBGGRR values shows.
TEST_F(Look, EachControlHasItsColours) {
  struct Case {
    const char* control;
    QPalette::ColorRole role;
    QRgb rgb;
  };
  const Case cases[] = {
      {"Frame1", QPalette::Window, 0xF1F1ED},         {"Frame3", QPalette::Window, 0xF1F1ED},
      {"Frame4", QPalette::Window, 0xF1F1ED},         {"Frame3", QPalette::WindowText, 0xFF0000},
      {"Frame4", QPalette::WindowText, 0xFF0000},     {"Label25(3)", QPalette::Window, 0x004000},
      {"Label25(3)", QPalette::WindowText, 0xFFFF00}, {"Combo1", QPalette::Base, 0xFFFFC0},
      {"Combo2", QPalette::Base, 0xFFFFC0},           {"Combo3", QPalette::Base, 0xFFFFC0},
      {"Label3", QPalette::WindowText, 0xC00000},     {"Label4", QPalette::WindowText, 0xC00000},
      {"Label5", QPalette::WindowText, 0xC00000},     {"Label6", QPalette::WindowText, 0xC00000},
      {"Label7", QPalette::WindowText, 0xC00000},     {"Search", QPalette::Window, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    QWidget* control = c.control == std::string_view("Search") ? window_.get() : Control(c.control);
    EXPECT_EQ(control->palette().color(c.role).rgb() & 0xFFFFFF, c.rgb)
        << c.control << " role " << int(c.role);
  }
  // System colours follow the desktop's palette.
  const QPalette system = QApplication::palette();
  for (const char* box : {"Combo1", "Combo2", "Combo3"})
    EXPECT_EQ(Control(box)->palette().color(QPalette::Text), system.color(QPalette::WindowText));
  EXPECT_EQ(Control("Frame1")->palette().color(QPalette::WindowText),
            system.color(QPalette::WindowText));
  for (const char* caption : {"Label1(0)", "Label1(1)", "Label1(2)", "Label1(3)", "Label1(4)",
                              "Label1(5)", "Label1(6)", "Label1(8)"}) {
    EXPECT_EQ(Control(caption)->palette().color(QPalette::WindowText),
              system.color(QPalette::ButtonText))
        << caption;
    EXPECT_FALSE(Control(caption)->autoFillBackground()) << caption << " not transparent";
  }
  for (QLabel* value : layout_.valueLabels) EXPECT_FALSE(value->autoFillBackground());
  EXPECT_TRUE(Control("Label25(3)")->autoFillBackground()) << "the header strip is opaque";
}

TEST_F(Look, CaptionsAreExactlyAsLaidOut) {
  struct Case {
    const char* control;
    const char16_t* caption;
  };
  // Blanks and tatweel (U+0640) included.
  const Case cases[] = {
      {"Frame4", u"  \u0627\u0644\u0628\u064A\u0627\u0646\u0627\u062A :  "},
      {"Label7", u"-"},
      {"Label6", u"-"},
      {"Label5", u"-"},
      {"Label4", u"-"},
      {"Label3", u"-"},
      {"Label1(1)", u" \u0627\u0644\u0627\u0633\u0640\u0640\u0640\u0645 : "},
      {"Label1(2)", u"\u0627\u0644\u062C\u0640\u0640\u0640\u0640\u0648\u0627\u0644:"},
      {"Label1(4)", u" \u0627\u0644\u0639\u0645\u0640\u0640\u0640\u0640\u0644 :"},
      {"Label1(5)", u"\u0627\u0644\u062C\u0647\u0640\u0640\u0640\u0640\u0629:"},
      {"Label1(8)", u"\u0627\u0644\u0628\u0631\u064A\u0640\u0640\u0640\u062F:"},
      {"Frame3", u"  \u0627\u0644\u0628\u062D\u062B :  "},
      {"Label1(6)", u"\u0627\u0644\u062C\u0640\u0640\u0640\u0640\u0648\u0627\u0644:"},
      {"Label1(3)", u"\u0627\u0644\u062C\u0647\u0640\u0640\u0640\u0640\u0629 :"},
      {"Label1(0)", u"\u0627\u0644\u0627\u0633\u0640\u0640\u0640\u0645 : "},
      {"Label25(3)", u"\u0634\u0627\u0634\u0629 \u0627\u0644\u0628\u062D\u062B"},
  };
  for (const Case& c : cases) {
    QWidget* control = Control(c.control);
    const QString expected = QString::fromUtf16(c.caption);
    if (auto* frame = qobject_cast<QGroupBox*>(control))
      EXPECT_EQ(frame->title(), expected) << c.control;
    else
      EXPECT_EQ(static_cast<QLabel*>(control)->text(), expected) << c.control;
  }
  EXPECT_TRUE(Control<QGroupBox>("Frame1")->title().isEmpty());
  for (QComboBox* box : layout_.searchBoxes) {
    EXPECT_TRUE(box->isEditable());
    EXPECT_TRUE(box->currentText().isEmpty());
    EXPECT_EQ(box->completer(), nullptr);
    EXPECT_EQ(box->insertPolicy(), QComboBox::NoInsert);
  }
}

// What the window draws: white, the picture unscaled at the top left, the
// panel grey, Frame1's plain one-line border against the etched (two-tone)
// border of Frame3, the green header with yellow text, light-yellow boxes,
// red frame captions, dark-red values.
TEST_F(Look, WindowDrawsItsColoursAndBorders) {
  layout_.valueLabels[0]->SetCaption(QString::fromUtf16(u"\u0645\u062D\u0645\u062F"));
  ShowActive();
  const QImage image = Picture();
  const QColor panel(0xF1, 0xF1, 0xED);

  const QImage background(QStringLiteral(":/marvelan/background.gif"));
  ASSERT_EQ(background.size(), QSize(300, 300));
  for (QPoint at : {QPoint(3, 3), QPoint(150, 150), QPoint(296, 40), QPoint(40, 296)})
    EXPECT_EQ(image.pixel(at), background.pixel(at)) << at.x() << "," << at.y();
  EXPECT_EQ(image.pixelColor(150, 315), QColor(Qt::white)) << "below the picture";

  // Frame1 spans x 304..702 in the window; its left border at x 304.
  EXPECT_EQ(image.pixelColor(310, 200), panel);
  EXPECT_EQ(image.pixelColor(304, 200), QApplication::palette().color(QPalette::WindowText));
  EXPECT_EQ(image.pixelColor(305, 200), panel) << "Frame1 is one line thick";
  // Frame3's left border at x 320: a shadow line, then a lighter one.
  const QColor shadow = image.pixelColor(320, 80), light = image.pixelColor(321, 80);
  EXPECT_NE(shadow, panel);
  EXPECT_NE(light, shadow);
  EXPECT_LT(shadow.lightness(), light.lightness());
  EXPECT_EQ(image.pixelColor(323, 80), panel);

  const QRect header = InWindow(*Control("Label25(3)")).intersected(InWindow(*Control("Frame1")));
  EXPECT_EQ(image.pixelColor(header.left() + 2, header.center().y()), QColor(0x00, 0x40, 0x00));
  EXPECT_GT(CountPixels(image, header,
                        [](QColor c) { return c.red() > 200 && c.green() > 200 && c.blue() < 90; }),
            20)
      << "no yellow text on the header";

  for (QComboBox* box : layout_.searchBoxes) {
    const QRect edit = InWindow(*box);
    EXPECT_EQ(image.pixelColor(edit.right() - 8, edit.center().y()), QColor(0xFF, 0xFF, 0xC0))
        << box->objectName().toStdString();
  }

  const auto red = [](QColor c) { return c.red() > 180 && c.green() < 100 && c.blue() < 100; };
  for (const char* name : {"Frame3", "Frame4"}) {
    auto* frame = Control<window::layout::CaptionedFrame>(name);
    const QRect caption = frame->CaptionRect().translated(InWindow(*frame).topLeft());
    EXPECT_GT(CountPixels(image, caption, red), 10) << name << " caption not red";
  }
  const auto darkRed = [](QColor c) {
    return c.red() > 90 && c.red() < 230 && c.green() < 80 && c.blue() < 80;
  };
  EXPECT_GT(CountPixels(image, InWindow(*layout_.valueLabels[0]), darkRed), 5);
}

}  // namespace
}  // namespace layout_test
