// A cell value the file cannot hold. The row encoder turns it into an
// InputError that names the line and column.
#pragma once

#include <stdexcept>
#include <string>

namespace tools::mkdb {

class ValueError : public std::runtime_error {
 public:
  explicit ValueError(const std::string& reason) : std::runtime_error(reason) {}
};

}  // namespace tools::mkdb
