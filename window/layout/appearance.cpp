#include "window/layout/appearance.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <array>
#include <optional>

namespace window::layout {
namespace {

struct SystemColour {
  quint32 index;
  QPalette::ColorRole role;
};

constexpr std::array kSystemColours{
    SystemColour{8, QPalette::WindowText},
    SystemColour{18, QPalette::ButtonText},
};

constexpr quint32 kSystemFlag = 0x80000000;

// Which palette roles a control's background and text colours go to.
enum class Surface { Plain, EditField };

struct Look {
  std::string_view name;
  Surface surface;
  std::optional<StoredColour> background;  // none: transparent
  StoredColour text;
};

constexpr StoredColour kPanel = 0x00EDF1F1;          // light grey
constexpr StoredColour kFrameCaption = 0x000000FF;   // red
constexpr StoredColour kHeaderBack = 0x00004000;     // dark green
constexpr StoredColour kHeaderText = 0x0000FFFF;     // yellow
constexpr StoredColour kValueText = 0x000000C0;      // dark red
constexpr StoredColour kSearchBoxBack = 0x00C0FFFF;  // light yellow

// clang-format off
constexpr std::array kLooks = std::to_array<Look>({
  {"Frame1",     Surface::Plain,     kPanel,         kSystemWindowText},
  {"Frame3",     Surface::Plain,     kPanel,         kFrameCaption},
  {"Frame4",     Surface::Plain,     kPanel,         kFrameCaption},
  {"Label25(3)", Surface::Plain,     kHeaderBack,    kHeaderText},
  {"Label1(0)",  Surface::Plain,     std::nullopt,   kSystemButtonText},
  {"Label1(1)",  Surface::Plain,     std::nullopt,   kSystemButtonText},
  {"Label1(2)",  Surface::Plain,     std::nullopt,   kSystemButtonText},
  {"Label1(3)",  Surface::Plain,     std::nullopt,   kSystemButtonText},
  {"Label1(4)",  Surface::Plain,     std::nullopt,   kSystemButtonText},
  {"Label1(5)",  Surface::Plain,     std::nullopt,   kSystemButtonText},
  {"Label1(6)",  Surface::Plain,     std::nullopt,   kSystemButtonText},
  {"Label1(8)",  Surface::Plain,     std::nullopt,   kSystemButtonText},
  {"Label3",     Surface::Plain,     std::nullopt,   kValueText},
  {"Label4",     Surface::Plain,     std::nullopt,   kValueText},
  {"Label5",     Surface::Plain,     std::nullopt,   kValueText},
  {"Label6",     Surface::Plain,     std::nullopt,   kValueText},
  {"Label7",     Surface::Plain,     std::nullopt,   kValueText},
  {"Combo1",     Surface::EditField, kSearchBoxBack, kSystemWindowText},
  {"Combo2",     Surface::EditField, kSearchBoxBack, kSystemWindowText},
  {"Combo3",     Surface::EditField, kSearchBoxBack, kSystemWindowText},
});
// clang-format on

constexpr std::array<std::string_view, 3> kLeftToRight{"Label6", "Label7", "Combo3"};
constexpr std::array<std::string_view, 1> kFlatFrames{"Frame1"};

struct Roles {
  QPalette::ColorRole background;
  QPalette::ColorRole text;
};

constexpr Roles RolesOf(Surface surface) {
  return surface == Surface::EditField ? Roles{QPalette::Base, QPalette::Text}
                                       : Roles{QPalette::Window, QPalette::WindowText};
}

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::ranges::find(names, name) != names.end();
}

}  // namespace

QColor ResolveColour(StoredColour stored, const QPalette& system) {
  if (stored & kSystemFlag) {
    const quint32 index = stored & ~kSystemFlag;
    const auto* found = std::ranges::find(kSystemColours, index, &SystemColour::index);
    return system.color(found != kSystemColours.end() ? found->role : QPalette::WindowText);
  }
  return QColor(int(stored & 0xFF), int((stored >> 8) & 0xFF), int((stored >> 16) & 0xFF));
}

// DejaVu Sans at 11 pixels has the line height (13 px) and close to the
// caption widths of the 8.25-point dialog font the layout was measured in,
// and covers Arabic; the Noto families stand in where it is missing. The
// size is in pixels so that text keeps its size against a layout measured
// in pixels, whatever dots per inch the desktop reports; Qt scales both.
QFont SearchFont() {
  QFont font;
  font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans"),
                    QStringLiteral("Noto Sans Arabic")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  font.setWeight(QFont::Normal);
  return font;
}

void ApplyLook(QWidget& control, std::string_view name) {
  const auto* look = std::ranges::find(kLooks, name, &Look::name);
  if (look == kLooks.end()) return;
  const QPalette system = QApplication::palette();
  const Roles roles = RolesOf(look->surface);
  // Only the roles set here are the control's own; the rest follow its container.
  QPalette palette;
  palette.setColor(roles.text, ResolveColour(look->text, system));
  if (look->background)
    palette.setColor(roles.background, ResolveColour(*look->background, system));
  control.setPalette(palette);
  if (look->surface == Surface::Plain) control.setAutoFillBackground(look->background.has_value());
}

bool ShowsLeftToRight(std::string_view name) {
  return Contains(kLeftToRight, name);
}

bool IsFlatFrame(std::string_view name) {
  return Contains(kFlatFrames, name);
}

}  // namespace window::layout
