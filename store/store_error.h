// The one error type of the store: every failing store operation throws it,
// carrying what went wrong and, where a file is involved, which file.
#pragma once

#include <stdexcept>
#include <string>

namespace store {

enum class StoreErrorCause {
  NotFound,           // no file at the path (or a broken symlink, a symlink loop)
  NotAFile,           // a folder or another non-regular file
  Unreadable,         // no permission, or the read itself failed
  NotADatabase,       // not a Jet 3 / Jet 4 file (wrong size, wrong header)
  Damaged,            // the reader crashed, hung, or sent something malformed
  NoTable,            // the file has no table `tel`
  ReaderMissing,      // marvelan-reader could not be started
  BadPattern,         // a LIKE pattern that cannot be evaluated (unclosed "[")
  ClosedCursor,       // an operation other than State on a closed cursor
  NoCurrentRow,       // ReadField at the end (or before the start) of a cursor
  NullValue,          // ReadField on a NULL value
  NoSuchColumn,       // ReadField on a column the table does not have
  NotOpen,            // a cursor open over a connection that is not open
  PasswordProtected,  // a Jet 3 / Jet 4 file with a database password
  Encrypted,          // an encrypted ACE file (it has a password too)
  WrongPassword,      // the password given does not open the file
  // Encrypted in a way that is not read (Access 2007's).
  EncryptionUnsupported,
};

class StoreError : public std::runtime_error {
 public:
  StoreError(StoreErrorCause cause, const std::string& path, const std::string& detail);

  StoreErrorCause Cause() const { return cause_; }
  const std::string& Path() const { return path_; }      // may be empty
  const std::string& Detail() const { return detail_; }  // e.g. the reader's reason

 private:
  StoreErrorCause cause_;
  std::string path_;
  std::string detail_;
};

}  // namespace store
