// The real Search window over a directory file of a test's own, in a folder
// of its own, shown on the offscreen platform and driven with key and mouse
// events as a user would.
#pragma once

#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "store/functions.h"
#include "tests/support/temporary_folder.h"
#include "window/search_window.h"

namespace windowtest {

// How the test folder's dalvorin.mdb comes about.
struct DirectoryFile {
  std::string csv;  // written with the directory writer (first line: column names)
  std::string tableName = "tel";
  // Run on the written file's path afterwards (to damage it); or, with an
  // empty csv, to make whatever lies at the path (nothing, for no file).
  std::function<void(const std::string& path)> alter;
};

DirectoryFile Csv(std::string csv);

class WindowOnDirectory {
 public:
  explicit WindowOnDirectory(const DirectoryFile& file);
  ~WindowOnDirectory();

  window::SearchWindow& Window() const { return *window_; }
  store::Functions& Functions() const { return *functions_; }
  std::string DirectoryPath() const;

  // Keys go to whatever has the keyboard focus (the open list, when a box's
  // list is open). Text is typed a character at a time; names in braces are
  // keys: {BS} {ENTER} {TAB} {ESC} {LEFT} {RIGHT} {HOME} {END} {DOWN}
  // {OPEN} (opens the focused box's list), {CTRL+A} {CTRL+C} {CTRL+V}
  // {CTRL+X} {CTRL+Z}, {UP}, {F3} {SHIFT+F3} (the next and previous
  // match), {CTRL+L} (the list of matches), {CTRL+SHIFT+C} {CTRL+SHIFT+M}
  // (copy the person, the mobile number),
  // {NEXT} {PREVIOUS}: a mouse click on the match stepper's buttons,
  // {COUNT}: a mouse click on its count,
  // {KEY text}: one key that types all of that text,
  // {IME text}: text an input method commits in one
  // piece, {PASTE text}: Ctrl+V with that text on the
  // clipboard, and {PICK n}: a mouse click on entry n of the open list.
  void Type(const QString& keys);

  QStringList Entries(std::size_t box) const;
  std::array<QString, 5> Labels() const;
  int FocusedBox() const;  // 0..2, or -1 when no search box has the focus
  // "٢ من ٣" while the details show one of several matches, else empty.
  QString MatchPosition() const;

 private:
  void Key(const QString& name);
  void PickWithMouse(int entry);
  void ClickStepper(const QString& button);

  testsupport::TemporaryFolder folder_;
  std::unique_ptr<store::Functions> functions_;
  std::unique_ptr<window::SearchWindow> window_;
};

// Lets queued work (the focus moving on, lists sorting in) run.
void Settle();

}  // namespace windowtest
