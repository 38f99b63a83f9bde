// The program-wide directory objects and the operations the window runs on
// them: one connection to dalvorin.mdb and one cursor per search box.
//
// This header is the whole of what the window sees of the store.
#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "store/key_column.h"
#include "store/read_progress.h"
#include "store/store_error.h"
#include "text/text_column.h"

namespace store {

class Connection;  // store/connection.h
class Cursor;      // store/cursor.h

struct StoreSetup {
  QString programFolder;  // the folder of the executable, as Qt reports it
  QString readerProgram;  // empty: programFolder + "/marvelan-reader"
  KeyColumns keyColumns;  // the search boxes' columns (window/directory_setup.h)
  QString directoryFile;  // empty: DirectoryFilePath(programFolder)
};

// The directory file for a program folder: the folder, "/", "dalvorin.mdb".
QString DirectoryFilePath(const QString& programFolder);

// A number completed from the start of one typed in any form: the first
// number, in the file's order, whose national number begins with the typed
// one, as stored; and how much of it the typed start stands for.
struct NumberCompletion {
  QString stored;
  qsizetype typedPart = 0;
};

// Every operation but State throws StoreError on failure; none of them
// reports anything to the user by itself.
class Functions : public QObject {
  Q_OBJECT

 public:
  explicit Functions(StoreSetup setup, QObject* parent = nullptr);
  ~Functions() override;

  // The directory file these objects read: the setup's directoryFile, else
  // DirectoryFilePath of its folder.
  QString FilePath() const;
  const StoreSetup& Setup() const;

  // Trades directories with `other`: its file, connection and cursors become
  // this object's, and this object's its. The window opens another file on a
  // Functions of its own, off its thread, and takes it over this way once
  // the read is done. A re-read already running still tells the object it
  // was started for, which then has nothing of it to take in. Only on this
  // object's thread, with nothing reading either.
  void SwapDirectory(Functions& other);

  // The connection, which comes into being on first use, and the cursor of
  // each of the setup's key columns (NameCursor for "Name"), made unopened
  // with this object, so that KeyCursor may be called from any thread.
  // KeyCursor throws StoreError (NoSuchColumn) for a column that is not a
  // key column.
  Connection& DirConnection();
  Cursor& KeyCursor(std::string_view keyColumn);

  // Reads the directory file, blocking; `progress` is called on the calling
  // thread as rows arrive. When `cancelled` turns true the read stops and
  // fails (Unreadable). May run on a thread other than this object's while
  // that thread touches nothing of the store (the window's start-up).
  void OpenDirectory(const ReadProgress& progress = {},
                     const std::atomic<bool>* cancelled = nullptr);
  // The directory file's password (UTF-8), for OpenDirectory and every
  // re-read after it: copied into memory that is cleared once it is
  // forgotten, when these objects go or when ForgetPassword is called (a
  // re-read under way keeps it until it ends). The caller clears its copy.
  // True when the open failed for want of a password, or of the right one.
  void UsePassword(std::string_view utf8);
  void ForgetPassword();
  bool NeedsPassword() const;
  // Waits until lookups on the directory read are ready: its search index
  // is built alongside the reading of the file and the window's own work.
  void AwaitLookups();
  void OpenWholeTable(Cursor& cursor);
  // Rows of `tel` whose `column` matches `text`, in the file's order: the
  // rows of the stored value `text` is (letter case aside), else those it
  // matches as a LIKE pattern, else (a text without wildcards) those whose
  // value it spells as typists write Arabic, else those with a word
  // beginning with it (names, organisations) or holding the same telephone
  // number, else those whose number ends with its four or more digits
  // (text/text_comparison.h). The caller closes the cursor first if it is
  // open.
  void OpenMatches(Cursor& cursor, std::string_view column, const QString& text);
  // Type-ahead by telephone number, for when no entry of the list begins
  // with the typed text as typed or spelled: nothing when the text is no
  // number's start or begins none.
  std::optional<NumberCompletion> CompleteNumber(std::string_view column, const QString& typed);
  // Whether any value of key column `column` begins as `typed` does, as
  // typed or as spelled (text/text_comparison.h): a list's own spelling
  // search, while its index is still being made, is spared a scan of its
  // entries when none does.
  bool AnyValueBeginsAsSpelled(std::string_view column, const QString& typed);
  int State(const Cursor& cursor) const;  // 0 closed, 1 open
  void Close(Cursor& cursor);
  bool AtStart(const Cursor& cursor) const;
  bool AtEnd(const Cursor& cursor) const;
  void MoveFirst(Cursor& cursor);
  void MoveNext(Cursor& cursor);
  // How many rows the cursor holds, which of them is current (0 for the
  // first, RecordCount at the end), and a move straight to one of them.
  std::size_t RecordCount(const Cursor& cursor) const;
  std::size_t Position(const Cursor& cursor) const;
  void MoveTo(Cursor& cursor, std::size_t position);
  // Moves to the row after the first `skip` rows whose `column` holds
  // exactly `utf8`; false, the cursor staying, when there are fewer.
  bool MoveToExactValue(Cursor& cursor, std::string_view column, std::string_view utf8,
                        std::size_t skip);
  QString ReadField(const Cursor& cursor, std::string_view column) const;
  // The same field as the UTF-8 text the file holds, with the same failures;
  // the view stays valid for as long as the cursor keeps the copy of the
  // directory it is open on (until it is next opened or closed).
  std::string_view ReadFieldUtf8(const Cursor& cursor, std::string_view column) const;
  // The values of `column` in all the cursor's rows, in its order (NULLs
  // missing), for a list to refer to rather than copy: they stay valid as
  // long as the result lives, whatever the cursor does meanwhile.
  std::shared_ptr<const text::TextColumn> ColumnTexts(const Cursor& cursor,
                                                      std::string_view column) const;
  // The region the numbers of key column `column` written nationally are
  // read in (text/telephone_number.h), on the copy the cursor is open on.
  std::string NumberRegion(const Cursor& cursor, std::string_view column) const;

  // The values of `column` in every row of the copy of the directory now in
  // use (after a re-read, the new one), for a list to be made anew from.
  std::shared_ptr<const text::TextColumn> LatestColumnTexts(std::string_view column);

  // What is wrong with the directory file now, if anything: why
  // OpenDirectory failed, or why the latest re-read of a changed file failed
  // (lookups then go on with the last good copy).
  std::optional<StoreError> Problem() const;

 signals:
  // A background re-read of the changed file has finished, well or not;
  // Problem() tells which. Emitted on the thread that owns this object.
  void ReloadFinished();

 private:
  void SendRereadNoticesHere();

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace store
