#include "window/search_window.h"

#include <QComboBox>
#include <QTimer>

#include "store/functions.h"
#include "window/directory_notice.h"
#include "window/keyboard/arabic_input.h"
#include "window/layout/caption_label.h"
#include "window/layout/centre_on_screen.h"
#include "window/layout/match_stepper.h"
#include "window/read_progress_window.h"
#include "window/run_step.h"
#include "window/start_up_open.h"
#include "window/toolkit/search_box.h"

namespace window {

namespace {

// The control of the window by its name, or `laidOut` if the window has no
// control of that name.
template <typename Control>
Control& ControlNamed(QWidget& window, std::string_view name, Control* laidOut) {
  auto* control =
      window.findChild<Control*>(QString::fromUtf8(name.data(), qsizetype(name.size())));
  return control ? *control : *laidOut;
}

}  // namespace

SearchWindow::SearchWindow(store::Functions& functions, QWidget* parent)
    : QWidget(parent), functions_(functions), layout_(layout::BuildSearchLayout(*this)) {
  for (std::size_t i = 0; i < kSearchBoxes.size(); ++i) {
    auto* box =
        new toolkit::SearchBox(ControlNamed(*this, kSearchBoxes[i].box, layout_.searchBoxes.at(i)),
                               kSearchBoxes[i].spelling);
    box->OnGotFocus([this] { GotFocus(); });
    box->OnChange([this, i] { ShowRecord(i); });
    box->OnClick([this, i](qsizetype entry) { ShowPickedRecord(i, entry); });
    box->OnKeyPress([this, i](QString& key) { CompleteEntry(i, key); });
    box->OnStepMatch([this](int direction) { StepMatch(direction); });
    boxes_[i] = box;
  }
  for (std::size_t i = 0; i < kValueLabels.size(); ++i) {
    layout_.valueLabels[i] = &ControlNamed(*this, kValueLabels[i].label, layout_.valueLabels[i]);
  }
  connect(&functions_, &store::Functions::ReloadFinished, this,
          &SearchWindow::ShowDirectoryProblem);
  connect(&functions_, &store::Functions::ReloadFinished, this, &SearchWindow::RefillLists);
  connect(layout_.matchStepper, &layout::MatchStepper::Stepped, this, &SearchWindow::StepMatch);
  SetUpDetails();
  SetUpMatchList();
}

SearchWindow::~SearchWindow() {
  // The boxes go with their combo boxes, after this object: from now on
  // their events have no routine to run.
  for (toolkit::SearchBox* box : boxes_) {
    box->OnGotFocus({});
    box->OnChange({});
    box->OnClick({});
    box->OnKeyPress({});
    box->OnStepMatch({});
  }
}

void SearchWindow::setVisible(bool visible) {
  if (visible && !loaded_) {
    loaded_ = true;
    if (!Load()) return;
    layout::CentreOnScreen(*this);
    Box(0).Combo().setFocus(Qt::ActiveWindowFocusReason);
  }
  QWidget::setVisible(visible);
}

store::Cursor& SearchWindow::CursorOf(std::size_t box) const {
  return functions_.KeyCursor(kSearchBoxes[box].keyColumn);
}

void SearchWindow::GotFocus() {
  keyboard::ActivateArabicInput();
}

bool SearchWindow::Load() {
  // Goes with this routine's end, before the Search window shows.
  ReadProgressWindow progress(functions_.FilePath());
  RunStep([] { keyboard::ActivateArabicInput(); });
  if (OpenWhileEventsRun(functions_, progress) == StartUpOpen::Abandoned) {
    startUpAbandoned_ = true;
    return false;
  }
  for (std::size_t box = 0; box < kSearchBoxes.size(); ++box) {
    RunStep([this, box] { functions_.OpenWholeTable(CursorOf(box)); });
  }
  FillLists(progress);
  for (toolkit::SearchBox* box : boxes_) box->StartSortingList();
  for (toolkit::SearchBox* box : boxes_) box->SortList();
  // The first keys typed look up at once, not after the rest of the index.
  RunStep([this] { functions_.AwaitLookups(); });
  ShowDirectoryProblem();
  return true;
}

void SearchWindow::MoveFocusOnFrom(std::size_t box) {
  // As a Tab key would, once the key being handled is done with.
  toolkit::SearchBox& next = Box((box + 1) % kSearchBoxes.size());
  QTimer::singleShot(0, this, [&next] { next.Combo().setFocus(Qt::TabFocusReason); });
}

void SearchWindow::ShowDirectoryProblem() {
  const std::optional<store::StoreError> problem = functions_.Problem();
  if (!problem) {
    directoryRead_ = true;
    Notice().setText({});
    Notice().setToolTip({});
    return;
  }
  const DirectoryRead when = directoryRead_ ? DirectoryRead::Again : DirectoryRead::AtStart;
  Notice().setText(DirectoryNotice(*problem, when));
  Notice().setToolTip(QString::fromStdString(problem->Detail()));
}

}  // namespace window
