/*
 * Keeps a password's bytes in a buffer of its own and overwrites them with zeros when the holder
 * is destroyed.
 */
#include "store/reading/reader_password.h"

#include <string.h>

namespace store::reading {

ReaderPassword::ReaderPassword(std::string_view utf8) : bytes_(utf8.begin(), utf8.end()) {}

ReaderPassword::~ReaderPassword() {
  ClearSecret(bytes_.data(), bytes_.size());
}

void ClearSecret(void* data, std::size_t size) {
  if (data != nullptr) explicit_bzero(data, size);
}

}  // namespace store::reading
