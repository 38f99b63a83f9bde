/*
 * Holds the window's controls as constant rows and turns a row into what a widget needs: a pixel
 * rectangle and a caption. The rows are fixed at compile time, so the span, the row pointers and
 * the names handed out stay valid for the whole run.
 */
#include "window/layout/layout_table.h"

#include <algorithm>
#include <array>

namespace window::layout {
namespace {

using enum ControlKind;

// clang-format off
constexpr std::array kControls = std::to_array<ControlSpec>({
  // name          kind      inside    left   top  width height tab caption
  {"Frame1",     Frame,    "Search", 4560,  120, 5985, 4485,  1, nullptr},
  {"Frame4",     Frame,    "Frame1",  240, 1920, 5475, 2325,  5, u8"  البيانات :  "},
  {"Label7",     Label,    "Frame4", 3960, 1800,  420,  255, 15, u8"-"},
  {"Label6",     Label,    "Frame4", 3960, 1440,  420,  255, 14, u8"-"},
  {"Label5",     Label,    "Frame4", 4080, 1080,  300,  195, 13, u8"-"},
  {"Label4",     Label,    "Frame4", 3960,  720,  420,  195, 12, u8"-"},
  {"Label3",     Label,    "Frame4", 4320,  360,   60,  195, 11, u8"-"},
  {"Label1(1)",  Label,    "Frame4", 4515,  360,  765,  195, 10, u8" الاســـم : "},
  {"Label1(2)",  Label,    "Frame4", 4560, 1800,  660,  195,  9, u8"الجــــوال:"},
  {"Label1(4)",  Label,    "Frame4", 4560,  720,  735,  195,  8, u8" العمــــل :"},
  {"Label1(5)",  Label,    "Frame4", 4560, 1080,  615,  195,  7, u8"الجهــــة:"},
  {"Label1(8)",  Label,    "Frame4", 4560, 1440,  555,  195,  6, u8"البريـــد:"},
  {"Frame3",     Frame,    "Frame1",  240,  360, 5475, 1530,  3, u8"  البحث :  "},
  {"Combo3",     ComboBox, "Frame3",  480,  960, 3975,  315, 18, nullptr},
  {"Combo2",     ComboBox, "Frame3",  480,  600, 3975,  315, 16, nullptr},
  {"Combo1",     ComboBox, "Frame3",  480,  240, 3975,  315,  0, nullptr},
  {"Label1(6)",  Label,    "Frame3", 4560,  990,  660,  195, 19, u8"الجــــوال:"},
  {"Label1(3)",  Label,    "Frame3", 4560,  630,  660,  195, 17, u8"الجهــــة :"},
  {"Label1(0)",  Label,    "Frame3", 4500,  270,  720,  195,  4, u8"الاســـم : "},
  {"Label25(3)", Label,    "Frame1", -600,    0, 7065,  255,  2, u8"شاشة البحث"},
});
// clang-format on

}  // namespace

// Row order matters to MakeControls: it looks each container up among the controls made so far,
// with at(), so a row placed before its container would throw.
std::span<const ControlSpec> LayoutTable() {
  return kControls;
}

const ControlSpec* FindControl(std::string_view name) {
  const auto* found = std::ranges::find(kControls, name, &ControlSpec::name);
  return found == kControls.end() ? nullptr : found;
}

// The current rows are multiples of 15, so -600 becomes exactly -40. Each number is rounded
// separately: left 22 and width 22 would give 1 + 1 = 2, though 44 twips together round to 3.
QRect PixelRect(const ControlSpec& entry) {
  return QRect(TwipsToPixels(entry.left), TwipsToPixels(entry.top), TwipsToPixels(entry.width),
               TwipsToPixels(entry.height));
}

// Spaces around a caption are kept and count in the width that CaptionedFrame measures.
QString CaptionText(const ControlSpec& entry) {
  return entry.caption ? QString::fromUtf8(entry.caption) : QString();
}

}  // namespace window::layout
