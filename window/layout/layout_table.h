// The Search window's controls as laid out: one row per control, in the order
// of the window's description (every container comes before what it holds,
// and a later control lies on top of an earlier one).
#pragma once

#include <QRect>
#include <QString>
#include <span>
#include <string_view>

namespace window::layout {

enum class ControlKind { Frame, Label, ComboBox };

// Places and sizes are in twips, relative to the container's top-left corner
// (for the window: its inner area). `caption` is nullptr for "none".
struct ControlSpec {
  std::string_view name;
  ControlKind kind;
  std::string_view container;
  int left;
  int top;
  int width;
  int height;
  int tabIndex;
  const char8_t* caption;
};

inline constexpr std::string_view kWindowName = "Search";
inline constexpr char8_t kWindowCaption[] = u8" Marvelan";
inline constexpr int kWindowInnerWidth = 10740;  // twips
inline constexpr int kWindowInnerHeight = 4845;  // twips

// 15 twips make a pixel at 96 dots per inch; Qt scales device-independent
// pixels for other screens itself.
inline constexpr int kTwipsPerPixel = 15;

constexpr int TwipsToPixels(int twips) {
  // Round to nearest, symmetrically for the negative left of the header strip.
  return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                    : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

std::span<const ControlSpec> LayoutTable();

// The row named `name`; nullptr when there is none.
const ControlSpec* FindControl(std::string_view name);

// The control's place in device-independent pixels, relative to its container.
QRect PixelRect(const ControlSpec& entry);

// The caption as text ("" for a control without one).
QString CaptionText(const ControlSpec& entry);

}  // namespace window::layout
