// The Search window: three search boxes that look people up in the directory
// by name, organisation or mobile number, and the details of the person found.
#pragma once

#include <QWidget>
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

#include "store/functions.h"
#include "window/directory_choice.h"
#include "window/directory_notice.h"
#include "window/layout/search_layout.h"
#include "window/search_boxes.h"
#include "window/type_ahead.h"

namespace store {
class Functions;
}
namespace window {
namespace toolkit {
class SearchBox;
}
namespace details {
class DetailsActions;  // window/details/details_actions.h
}
namespace matches {
class MatchList;  // window/matches/match_list.h
}

class ReadProgressWindow;

class SearchWindow : public QWidget {
  Q_OBJECT

 public:
  // A window over the program's directory objects, which outlive it.
  explicit SearchWindow(store::Functions& functions, QWidget* parent = nullptr);
  ~SearchWindow() override;

  // The first time the window is shown its Load routine runs just before,
  // and the window opens centred on the screen with Combo1 holding the focus.
  // The file is read meanwhile with this thread's events running; should
  // the user close the progress window the window does not show.
  void setVisible(bool visible) override;
  // The user closed the progress window at start-up: the program is to end.
  bool StartUpAbandoned() const { return startUpAbandoned_; }

  toolkit::SearchBox& Box(std::size_t box) const { return *boxes_.at(box); }
  layout::CaptionLabel& ValueLabel(std::size_t label) const {
    return *layout_.valueLabels.at(label);
  }
  QLabel& Notice() const;
  layout::MatchStepper& Stepper() const { return *layout_.matchStepper; }
  details::DetailsActions& Details() const { return *details_; }
  matches::MatchList& MatchList() const { return *matchList_; }

  // Where the directory file came from, for what the notice says of a file
  // that is not there; before the window is first shown.
  void SetDirectoryChoice(const DirectoryChoice& choice);
  // Reads `file` in the background, with the same check and reader as at
  // start-up, and once it has been read shows it in place of the directory
  // shown (lists, details and notice). A file that cannot be read leaves the
  // directory shown as it is, if it was read, and the notice says why. A
  // later open takes the place of one still reading. Ctrl+O, the notice's
  // button and a file dropped on the window come here.
  void OpenDirectoryFile(const QString& file);
  // The file dialog for OpenDirectoryFile (Access files), window-modal.
  void ChooseDirectoryFile();
  // Called with the file each time an open has read a file well (to
  // remember it for the next run).
  void OnDirectoryOpened(std::function<void(const QString& file)> handler) {
    directoryOpened_ = std::move(handler);
  }
  // An open still reading.
  bool Opening() const { return opening_ != nullptr; }

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // A file dragged over a search box is the window's, not the box's text.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The routines; `box` is a row of kSearchBoxes.
  // False when the start-up was abandoned.
  bool Load();
  void FillLists(ReadProgressWindow* progress);
  // On any thread; `progress`, when given, only on the window's own.
  void FillList(std::size_t box, ReadProgressWindow* progress);
  // After a re-read of the changed file: the lists made anew from it.
  void RefillLists();
  void ShowRecord(std::size_t box);
  // The lookup of a pick: entry `entry` of the box's list, whose own person
  // is shown when several entries read alike.
  void ShowPickedRecord(std::size_t box, qsizetype entry);
  // The next (+1) or previous (-1) match of the lookup on show.
  void StepMatch(int direction);
  void CompleteEntry(std::size_t box, QString& key);
  // The list of all the matches of the lookup on show (Ctrl+L, or a click
  // on the count), and the person chosen in it.
  void ShowMatchList();
  void ShowChosenMatch(std::size_t row);
  void GotFocus();

  void LookUp(std::size_t box);
  void MoveToPickedRow(std::size_t box, qsizetype entry);
  void ShowCurrentRow();
  // Where the lookup on show stands: which match of how many, when it has
  // more than one (nothing to step through or list otherwise).
  struct MatchPlace {
    std::size_t position = 0;
    std::size_t count = 0;
  };
  std::optional<MatchPlace> PlaceAmongSeveralMatches();
  // What the details and the list of matches offer for the row now shown.
  void PersonShown(std::size_t position);
  void SetUpDetails();
  void SetUpMatchList();
  ListSearches SearchesOf(std::size_t box);
  bool AnyValueBeginsAsSpelled(std::size_t box, const QString& typed);

  void MoveFocusOnFrom(std::size_t box);
  void ShowDirectoryProblem();
  // The lists of a directory first read after the start-up (the file put in
  // place, mended or made readable while the notice showed).
  void FillListsOnceRead();
  void ShowNotice(const store::StoreError& problem, DirectoryRead when, const NoticePlaces& places);
  store::Cursor& CursorOf(std::size_t box) const;

  toolkit::SearchBox* MakeBox(std::size_t box);
  struct PendingOpen;
  void FinishOpening(const std::shared_ptr<PendingOpen>& pending);
  // The lists, details and boxes of the directory just taken over.
  void ShowNewDirectory();
  void ShowFirstTime();

  store::Functions& functions_;
  layout::SearchLayout layout_;
  std::array<toolkit::SearchBox*, kSearchBoxes.size()> boxes_{};
  // The box whose lookup the details show; its cursor holds the matches.
  std::optional<std::size_t> shownBox_;
  details::DetailsActions* details_ = nullptr;
  matches::MatchList* matchList_ = nullptr;
  // Per box, what its last completion left in it when that showed an
  // entry's letters for the typed ones (window/type_ahead.h).
  std::array<std::optional<TypeAheadState>, kSearchBoxes.size()> typeAhead_{};
  unsigned refills_ = 0;  // the latest re-read's lists are the ones to take
  bool loaded_ = false;
  bool startUpAbandoned_ = false;
  bool directoryRead_ = false;        // the directory was read well at least once
  bool listsAwaitDirectory_ = false;  // the start-up read none: the lists are empty
  NoticePlaces noticePlaces_;
  std::shared_ptr<PendingOpen> opening_;  // the latest open, while it reads
  std::function<void(const QString&)> directoryOpened_;
};

}  // namespace window
