// The window's routines go on past a failing step: a step that the store
// cannot carry out (no directory, a cursor at its end, a missing value) is
// abandoned without a word and the routine moves on to its next step.
#pragma once

#include <optional>
#include <utility>

#include "store/store_error.h"

namespace window {

// Runs one step; tells why the store failed it, or nothing when it ran to
// its end.
template <typename Step>
std::optional<store::StoreErrorCause> FailureOf(Step&& step) {
  try {
    std::forward<Step>(step)();
    return std::nullopt;
  } catch (const store::StoreError& error) {
    return error.Cause();
  }
}

// Runs one step; returns whether it ran to its end.
template <typename Step>
bool RunStep(Step&& step) {
  return !FailureOf(std::forward<Step>(step)).has_value();
}

}  // namespace window
