// One search box as the window's routines see it: an editable drop-down list
// (a QComboBox) with its text, selection and sorted list, and the events
// GotFocus, Change, Click and KeyPress.
//
// Selection rules, in characters counted from 0:
// - selection start: where the highlight begins, or the caret when nothing is
//   highlighted; setting it moves the caret there and highlights nothing;
// - selection length: how many characters after the selection start are
//   highlighted; setting it highlights that many (fewer at the end of the
//   text) with the caret before them;
// - selected text: the highlighted characters; setting it replaces them (or
//   inserts at the caret), leaves the caret after the new text with nothing
//   highlighted, and raises Change when the text changes.
#pragma once

#include <QFuture>
#include <QObject>
#include <QString>
#include <QStringView>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "text/spelling_fold.h"
#include "text/text_column.h"
#include "window/toolkit/entry_list.h"
#include "window/toolkit/entry_list_model.h"

class QComboBox;
class QLineEdit;
class QKeyEvent;
class QInputMethodEvent;

namespace window::toolkit {

// The keys KeyPress delivers besides typed characters.
inline constexpr char16_t kBackspaceKey = u'\b';
inline constexpr char16_t kEnterKey = u'\r';

class SearchBox : public QObject {
  Q_OBJECT

 public:
  // Takes over `combo` (made editable if it is not) and lives as its child.
  // `spelling` is how the list's looser search folds texts.
  explicit SearchBox(QComboBox& combo, text::SpellingFold spelling = text::SpellingFold::Words);
  // Waits for a sort still running on the list.
  ~SearchBox() override;

  QComboBox& Combo() const { return combo_; }

  QString Text() const;
  void SetText(const QString& text);
  int SelStart() const;
  void SetSelStart(int start);
  int SelLength() const;
  void SetSelLength(int length);
  QString SelText() const;
  void SetSelText(const QString& text);

  // The list, filled a column at a time: one entry for each text of `texts`
  // that is not missing (EntryList::AddColumn; the list keeps `texts`).
  // Adding raises no event. Unlike the calls above this touches nothing of Qt, so it may run on
  // another thread, while nothing else uses the box; the entries take their places at the next
  // SortList or StartSortingList. `stillWorking` as for AddColumn.
  void AddColumnEntries(std::shared_ptr<const text::TextColumn> texts,
                        const std::function<void()>& stillWorking = {});
  qsizetype EntryCount();
  QString Entry(qsizetype n);
  // The list search: the number of the first entry beginning with `text`
  // without regard to letter case, entry 1 to the last examined first and
  // entry 0 last; -1 when there is none or `text` is empty.
  qsizetype FindEntry(QStringView text);
  // The looser search, for when FindEntry finds nothing: by the spelling of
  // the entries (EntryList::FindPrefixBySpelling); -1 when none.
  qsizetype FindEntryBySpelling(QStringView text);
  // Whether that search still scans the entries (EntryList::SpellingIndexReady).
  bool SpellingSearchScans();
  // How many entries before entry n hold the same text as entry n.
  qsizetype EqualEntriesBefore(qsizetype n);
  qsizetype EqualEntries(qsizetype n);  // entry n and those that read alike

  // The entry the list follows: highlighted when the list opens, and the one
  // Up and Down in the closed box step from. It follows the text as it
  // changes (the entry that reads exactly as the text stays followed; else
  // the first entry at or after the text; none for the empty text), and a
  // pick or FollowEntry sets it.
  void FollowEntry(qsizetype n) { followed_ = n; }
  qsizetype FollowedEntry() const { return followed_; }

  // Event handlers; any may be left empty. KeyPress gets the typed character
  // (kBackspaceKey and kEnterKey for those keys) and consumes it by clearing
  // it; a key left as it was goes on to the box's own editing.
  void OnGotFocus(std::function<void()> handler) { gotFocus_ = std::move(handler); }
  void OnChange(std::function<void()> handler) { change_ = std::move(handler); }
  // Click gets the number of the entry picked (from the open list, or with
  // Up and Down in the closed box).
  void OnClick(std::function<void(qsizetype entry)> handler) { click_ = std::move(handler); }
  // StepMatch: F3 (+1) or Shift+F3 (-1), for going through the matches of
  // the box's text without leaving it; keys the combo box has no use for.
  void OnStepMatch(std::function<void(int direction)> handler) { stepMatch_ = std::move(handler); }
  void OnKeyPress(std::function<void(QString& key)> handler) { keyPress_ = std::move(handler); }

  // While one is alive, the box raises no Change: a routine that edits the
  // text in several steps looks it up once, when it is done.
  class ChangesHeld {
   public:
    explicit ChangesHeld(SearchBox& box) : box_(box), before_(box.changes_) { ++box_.held_; }
    ~ChangesHeld() { --box_.held_; }
    ChangesHeld(const ChangesHeld&) = delete;
    ChangesHeld& operator=(const ChangesHeld&) = delete;
    bool TextChanged() const { return box_.changes_ != before_; }

   private:
    SearchBox& box_;
    unsigned long before_;
  };

  // Puts `list`, made and sorted elsewhere (a re-read's entries), in place
  // of the box's list at once; the old list is freed on another thread.
  void ReplaceList(std::shared_ptr<EntryList> list);

  // Sorts entries added since the last time into the list now.
  void SortList();
  // Starts that sorting on a pool thread, for when the program has
  // other work meanwhile (filling the next box); the box finishes it before
  // its list is next read, added to or shown.
  void StartSortingList();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Raise(const std::function<void()>& handler) const;
  void RaiseClick(qsizetype entry);
  bool TakeKey(QKeyEvent& event);
  bool TakeStepKey(const QKeyEvent& event);
  void StepList(int direction);
  void FollowText();
  void HighlightFollowed();
  bool TakeCommittedText(QInputMethodEvent& event);
  void TypeEach(const QString& text);

  // The edit field as it was before its list changed.
  struct SavedEdit {
    QString text;
    int cursor, selectionStart, selectionLength;
  };
  SavedEdit BeginListChange(bool onAnotherThread);
  void EndListChange(const SavedEdit& saved);
  void FinishSorting();

  QComboBox& combo_;
  QLineEdit& edit_;
  std::shared_ptr<EntryList> list_;
  EntryListModel model_;
  int silenced_ = 0;           // > 0 while the list is being rebuilt: no events then
  int held_ = 0;               // > 0 while ChangesHeld: no Change events then
  unsigned long changes_ = 0;  // text changes so far, for ChangesHeld
  // While the list sorts on another thread: nothing else touches list_, and
  // the model is between the start and end of its reset.
  std::optional<QFuture<void>> sorting_;
  SavedEdit savedWhileSorting_;

  std::function<void()> gotFocus_;
  std::function<void()> change_;
  std::function<void(qsizetype)> click_;
  std::function<void(QString&)> keyPress_;
  std::function<void(int)> stepMatch_;
  qsizetype followed_ = -1;
  QWidget* popup_ = nullptr;  // the open list's window
};

}  // namespace window::toolkit
