#include "window/search_window.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include "store/functions.h"
#include "window/directory_notice.h"
#include "window/keyboard/arabic_input.h"
#include "window/layout/caption_label.h"
#include "window/layout/centre_on_screen.h"
#include "window/layout/match_stepper.h"
#include "window/layout/notice.h"
#include "window/open_with_password.h"
#include "window/read_progress_window.h"
#include "window/run_step.h"
#include "window/start_up_open.h"
#include "window/toolkit/search_box.h"

namespace window {

SearchWindow::SearchWindow(store::Functions& functions, QWidget* parent)
    : QWidget(parent), functions_(functions), layout_(layout::BuildSearchLayout(*this)) {
  for (std::size_t i = 0; i < kSearchBoxes.size(); ++i) {
    boxes_[i] = MakeBox(i);
    layout_.searchBoxes[i]->lineEdit()->installEventFilter(this);
  }
  connect(&functions_, &store::Functions::ReloadFinished, this,
          &SearchWindow::ShowDirectoryProblem);
  connect(&functions_, &store::Functions::ReloadFinished, this, &SearchWindow::RefillLists);
  connect(layout_.matchStepper, &layout::MatchStepper::Stepped, this, &SearchWindow::StepMatch);
  connect(&layout_.notice->OpenButton(), &QPushButton::clicked, this,
          &SearchWindow::ChooseDirectoryFile);
  new QShortcut(QKeySequence::Open, this, this, &SearchWindow::ChooseDirectoryFile);
  setAcceptDrops(true);
  // Arabic is for typing into this window: another program gets the layout
  // back that the user had before, and Arabic comes again with the focus
  // (GotFocus) when the user returns.
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive) keyboard::GiveBackUserInput();
  });
  connect(qGuiApp, &QCoreApplication::aboutToQuit, this, [] { keyboard::GiveBackUserInput(); });
  SetUpDetails();
  SetUpMatchList();
}

toolkit::SearchBox* SearchWindow::MakeBox(std::size_t i) {
  auto* box = new toolkit::SearchBox(*layout_.searchBoxes.at(i), kSearchBoxes[i].spelling);
  box->OnGotFocus([this] { GotFocus(); });
  box->OnChange([this, i] { ShowRecord(i); });
  box->OnClick([this, i](qsizetype entry) { ShowPickedRecord(i, entry); });
  box->OnKeyPress([this, i](QString& key) { CompleteEntry(i, key); });
  box->OnStepMatch([this](int direction) { StepMatch(direction); });
  return box;
}

QLabel& SearchWindow::Notice() const {
  return *layout_.notice;
}

void SearchWindow::SetDirectoryChoice(const DirectoryChoice& choice) {
  noticePlaces_ = {choice.origin == DirectoryOrigin::Named, choice.placesLooked};
}

SearchWindow::~SearchWindow() {
  // The password is kept for the window's re-reads, and goes with it.
  functions_.ForgetPassword();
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
  if (!visible || loaded_) {
    QWidget::setVisible(visible);
    return;
  }
  loaded_ = true;
  if (!Load()) return;
  layout::CentreOnScreen(*this);
  Box(0).Combo().setFocus(Qt::ActiveWindowFocusReason);
  QWidget::setVisible(visible);
  ShowFirstTime();
}

// Started from a launcher, the window is the one the user is about to type
// into: it asks for the keyboard focus (with the desktop's activation token
// or startup id, which Qt hands on) rather than waiting for a click.
void SearchWindow::ShowFirstTime() {
  activateWindow();
}

void SearchWindow::FillListsOnceRead() {
  listsAwaitDirectory_ = false;
  for (std::size_t box = 0; box < kSearchBoxes.size(); ++box) {
    RunStep([this, box] { functions_.OpenWholeTable(CursorOf(box)); });
    FillList(box, nullptr);
  }
  for (toolkit::SearchBox* box : boxes_) box->StartSortingList();
  for (toolkit::SearchBox* box : boxes_) box->SortList();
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
  if (OpenAskingForPassword(functions_, progress) == StartUpOpen::Abandoned) {
    startUpAbandoned_ = true;
    return false;
  }
  listsAwaitDirectory_ = functions_.Problem().has_value();
  for (std::size_t box = 0; box < kSearchBoxes.size(); ++box) {
    RunStep([this, box] { functions_.OpenWholeTable(CursorOf(box)); });
  }
  FillLists(&progress);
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
    if (listsAwaitDirectory_) FillListsOnceRead();
    directoryRead_ = true;
    Notice().setText({});
    Notice().setToolTip({});
    layout_.notice->ShowOpenButton(false);
    return;
  }
  const DirectoryRead when = directoryRead_ ? DirectoryRead::Again : DirectoryRead::AtStart;
  ShowNotice(*problem, when, noticePlaces_);
}

void SearchWindow::ShowNotice(const store::StoreError& problem, DirectoryRead when,
                              const NoticePlaces& places) {
  Notice().setText(DirectoryNotice(problem, when, places));
  Notice().setToolTip(QString::fromStdString(problem.Detail()));
  // While the lists are empty, another file is what the user needs.
  layout_.notice->ShowOpenButton(!directoryRead_);
}

}  // namespace window
