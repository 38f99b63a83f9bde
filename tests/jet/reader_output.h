// What the real marvelan-reader sends for one table, decoded from its frames
// into plain values: text as sent, numbers in their C form, dates as
// "YYYY-MM-DD HH:MM:SS", yes/no as "1" or "0", NULL as std::nullopt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace jettest {

using Value = std::optional<std::string>;

struct ReaderOutput {
  std::vector<std::string> names;
  std::vector<std::uint8_t> kinds;  // store::ColumnKind
  std::vector<std::vector<Value>> rows;
  int failure = 0;  // the error frame's cause (frames::ReaderFailure), 0 when none
  std::string reason;
  int exitCode = -1;
};

// `options` go before the file; a `password` is given through the reader's
// stdin (--password-fd 0).
ReaderOutput RunReader(const std::string& file, const std::string& table = "tel",
                       const std::vector<std::string>& options = {},
                       const std::optional<std::string>& password = std::nullopt);

// The password ../shared/real-access-files' README gives a file (by its
// name), if any.
std::optional<std::string> RealAccessPassword(const std::string& fileName);

// The folder of real Access files, or empty when this machine has none.
std::string RealAccessFolder();

}  // namespace jettest
