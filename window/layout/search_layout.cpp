#include "window/layout/search_layout.h"

#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "window/layout/appearance.h"
#include "window/layout/caption_label.h"
#include "window/layout/captioned_frame.h"
#include "window/layout/layout_table.h"
#include "window/layout/left_to_right_text.h"
#include "window/layout/match_stepper.h"
#include "window/layout/notice.h"
#include "window/layout/skip_taskbar.h"
#include "window/search_boxes.h"
#include "window/toolkit/search_combo.h"

// The pictures are compiled into marvelan_assets; naming its initialiser here
// keeps them in a program that links this library statically.
static void RegisterPictures() {
  Q_INIT_RESOURCE(marvelan_assets);
}

namespace window::layout {
namespace {

constexpr Qt::WindowFlags kWindowFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

const QString kPicture = QStringLiteral(":/marvelan/background.gif");
const QString kIcon = QStringLiteral(":/marvelan/marvelan.ico");

constexpr int kValueGap = 3;     // least room between a value and its caption, pixels
constexpr int kFrameInside = 3;  // a value never reaches into its frame's border

using Controls = std::map<std::string_view, QWidget*>;

// The field captions and the value labels size themselves to their text.
bool SizesItself(std::string_view name) {
  return std::ranges::any_of(kSearchBoxes,
                             [&](const SearchBoxRow& row) { return row.captionLabel == name; }) ||
         std::ranges::any_of(kValueLabels, [&](const ValueLabelRow& row) {
           return row.label == name || row.captionLabel == name;
         });
}

void SetUpWindow(QWidget& window) {
  window.setObjectName(QString::fromUtf8(kWindowName.data(), qsizetype(kWindowName.size())));
  window.setWindowFlags(kWindowFlags);
  window.setWindowTitle(QString::fromUtf8(kWindowCaption));
  window.setFixedSize(TwipsToPixels(kWindowInnerWidth), TwipsToPixels(kWindowInnerHeight));
  window.setLayoutDirection(Qt::RightToLeft);
  window.setFont(SearchFont());
  QPalette palette;
  palette.setColor(QPalette::Window, ResolveColour(kWindowBackground, palette));
  window.setPalette(palette);
  window.setAutoFillBackground(true);
  window.setWindowIcon(QIcon(kIcon));
  KeepOutOfTaskbar(window);
}

// Drawn as it is, at the inner area's top-left corner.
QLabel* MakePicture(QWidget& window) {
  auto* picture = new QLabel(&window);
  picture->setObjectName(QStringLiteral("Picture"));
  picture->setFocusPolicy(Qt::NoFocus);
  const QPixmap pixmap(kPicture);
  picture->setPixmap(pixmap);
  picture->setGeometry(QRect(QPoint(0, 0), pixmap.isNull() ? QSize(300, 300) : pixmap.size()));
  return picture;
}

QComboBox* MakeSearchBox(QWidget* container) {
  auto* box = new QComboBox(container);
  toolkit::SetUpSearchCombo(*box);
  return box;
}

QWidget* MakeControl(const ControlSpec& entry, QWidget* container) {
  const QRect place = PixelRect(entry);
  switch (entry.kind) {
    case ControlKind::Frame:
      return new CaptionedFrame(CaptionText(entry), IsFlatFrame(entry.name), container);
    case ControlKind::ComboBox:
      return MakeSearchBox(container);
    case ControlKind::Label:
      if (SizesItself(entry.name)) return new CaptionLabel(CaptionText(entry), place, container);
      auto* label = new QLabel(CaptionText(entry), container);
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(Qt::AlignCenter);
      return label;
  }
  return nullptr;
}

Controls MakeControls(QWidget& window) {
  Controls controls{{kWindowName, &window}};
  for (const ControlSpec& entry : LayoutTable()) {
    QWidget* control = MakeControl(entry, controls.at(entry.container));
    control->setObjectName(QString::fromUtf8(entry.name.data(), qsizetype(entry.name.size())));
    if (entry.kind != ControlKind::ComboBox) control->setFocusPolicy(Qt::NoFocus);
    if (!qobject_cast<CaptionLabel*>(control)) control->setGeometry(PixelRect(entry));
    ApplyLook(*control, entry.name);
    controls.emplace(entry.name, control);
  }
  return controls;
}

// The focus moves along the tab indexes of the controls that take it.
void SetTabOrder(const Controls& controls) {
  std::vector<const ControlSpec*> order;
  for (const ControlSpec& entry : LayoutTable())
    if (controls.at(entry.name)->focusPolicy() != Qt::NoFocus) order.push_back(&entry);
  std::ranges::sort(order, {}, &ControlSpec::tabIndex);
  for (std::size_t i = 1; i < order.size(); ++i)
    QWidget::setTabOrder(controls.at(order[i - 1]->name), controls.at(order[i]->name));
}

CaptionLabel* Caption(const Controls& controls, std::string_view name) {
  return static_cast<CaptionLabel*>(controls.at(name));
}

void NameSearchBoxes(const Controls& controls) {
  for (const SearchBoxRow& row : kSearchBoxes) {
    QWidget* box = controls.at(row.box);
    box->setAccessibleName(Caption(controls, row.captionLabel)->Caption());
    if (ShowsLeftToRight(row.box)) ShowTextLeftToRight(*static_cast<QComboBox*>(box));
  }
}

// The values share one right edge, the layout's, or further left if a field
// caption in this font reaches past it, so that each stays beside its caption.
void SetUpValueLabels(const Controls& controls) {
  int rightEdge = Caption(controls, kValueLabels.front().label)->RightEdge();
  for (const ValueLabelRow& row : kValueLabels)
    rightEdge = std::min(rightEdge, Caption(controls, row.captionLabel)->x() - kValueGap);
  for (const ValueLabelRow& row : kValueLabels) {
    CaptionLabel* value = Caption(controls, row.label);
    value->setAccessibleDescription(Caption(controls, row.captionLabel)->Caption());
    value->SetLeftToRight(ShowsLeftToRight(row.label));
    value->SetLeftLimit(kFrameInside);
    value->SetRightEdge(rightEdge);
    value->SetSelectable(true);            // so that a value can be copied
    value->ShowNoValue(value->Caption());  // "-" until a lookup finds a value
  }
}

// Over the picture, down to the white strip below it: the notice hides only
// part of the picture, never a control.
NoticeLabel* MakeNotice(QWidget& window, const QLabel& picture) {
  constexpr int kMargin = 6;
  const QRect area(kMargin, kMargin, picture.width() - 2 * kMargin, window.height() - 2 * kMargin);
  return new NoticeLabel(area, &window);
}

// In the free space at the left of the details' last row (the mobile
// number, which is short); that value stops short of it while it shows.
MatchStepper* MakeMatchStepper(const Controls& controls) {
  constexpr std::string_view kBesideValue = "Label7";
  constexpr int kWidth = 100;
  CaptionLabel* value = Caption(controls, kBesideValue);
  auto* stepper = new MatchStepper(*value, kValueGap);
  const int height = value->height() + 4;
  stepper->setGeometry(kFrameInside + 3, value->y() + (value->height() - height) / 2, kWidth,
                       height);
  return stepper;
}

}  // namespace

SearchLayout BuildSearchLayout(QWidget& window) {
  RegisterPictures();
  SetUpWindow(window);
  const QLabel* picture = MakePicture(window);
  const Controls controls = MakeControls(window);
  SetTabOrder(controls);
  NameSearchBoxes(controls);
  SetUpValueLabels(controls);

  SearchLayout layout;
  for (std::size_t i = 0; i < kSearchBoxes.size(); ++i)
    layout.searchBoxes[i] = static_cast<QComboBox*>(controls.at(kSearchBoxes[i].box));
  for (std::size_t i = 0; i < kValueLabels.size(); ++i)
    layout.valueLabels[i] = Caption(controls, kValueLabels[i].label);
  layout.notice = MakeNotice(window, *picture);
  layout.matchStepper = MakeMatchStepper(controls);
  return layout;
}

}  // namespace window::layout
