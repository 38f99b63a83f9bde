// How the Search window's controls look: their colours, written the way the
// layout stores them, and the one font every control shows.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QtGlobal>
#include <string_view>

class QWidget;

namespace window::layout {

// 0x00BBGGRR (blue, green and red bytes), or 0x800000NN for the system
// colour number NN (8 window text, 18 button text).
using StoredColour = quint32;

inline constexpr StoredColour kWindowBackground = 0x00FFFFFF;  // white
inline constexpr StoredColour kSystemWindowText = 0x80000008;
inline constexpr StoredColour kSystemButtonText = 0x80000012;

// The colour `stored` stands for; system colours are taken from `system`.
QColor ResolveColour(StoredColour stored, const QPalette& system);

// The font of the window and of every control in it: one that shows Arabic
// at the size of an 8.25-point dialog font at 96 dots per inch.
QFont SearchFont();

// Gives the control named `name` (a name of the layout table) its colours,
// background and text direction. Controls without a look of their own are
// left as they are.
void ApplyLook(QWidget& control, std::string_view name);

// Whether the control shows its text as a left-to-right run (e-mail
// addresses and telephone numbers) inside the right-to-left window.
bool ShowsLeftToRight(std::string_view name);

// Whether the frame named `name` is drawn flat (a plain one-line border)
// rather than three-dimensional.
bool IsFlatFrame(std::string_view name);

}  // namespace window::layout
