// Texts numbered from 0 that stay where they are for as long as the object
// lives: a column of the table read from the file, as the store hands it to
// the window's lists. A list keeps the column and the numbers of its texts
// rather than copies of them, so a million texts are held once.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace text {

class TextColumn {
 public:
  virtual ~TextColumn() = default;

  virtual std::size_t Count() const = 0;
  // Text n in UTF-8, or std::nullopt for a missing value (NULL). The view
  // stays valid as long as this object lives. Safe to call from any thread.
  virtual std::optional<std::string_view> Text(std::size_t n) const = 0;
};

}  // namespace text
