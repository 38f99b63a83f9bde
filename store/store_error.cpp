#include "store/store_error.h"

namespace store {

namespace {

// "what went wrong: path" reads well in a notice and in a log line alike.
std::string MessageOf(const std::string& path, const std::string& detail) {
  if (path.empty()) return detail;
  if (detail.empty()) return path;
  return detail + ": " + path;
}

}  // namespace

StoreError::StoreError(StoreErrorCause cause, const std::string& path, const std::string& detail)
    : std::runtime_error(MessageOf(path, detail)), cause_(cause), path_(path), detail_(detail) {}

}  // namespace store
