// The one error of the Jet reader: what kind of fault stopped the read and,
// in words, where in the file it was found.
#pragma once

#include <stdexcept>
#include <string>

namespace store::jet {

enum class Fault {
  NotADatabase,       // page 0 is not a Jet or ACE header
  CatalogUnreadable,  // MSysObjects cannot be read
  NoTable,            // the catalog has no such table
  ColumnsUnreadable,  // the table's definition cannot be read
  RowsMissing,        // a data page or row of the table cannot be read
  PasswordProtected,  // a Jet 3 / Jet 4 file with a database password
  Encrypted,          // an encrypted ACE file, and no password given
  WrongPassword,      // a password was given, and it is not the file's
  // An encrypted ACE file whose encryption header is damaged.
  EncryptionDamaged,
  // An ACE file encrypted in a way that is not read (Access 2007's).
  EncryptionUnsupported,
};

class JetError : public std::runtime_error {
 public:
  JetError(Fault fault, const std::string& reason) : std::runtime_error(reason), fault_(fault) {}
  Fault Kind() const { return fault_; }

 private:
  Fault fault_;
};

[[noreturn]] inline void Fail(Fault fault, const std::string& reason) {
  throw JetError(fault, reason);
}

}  // namespace store::jet
