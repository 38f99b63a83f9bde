// The window's routines go on past a failing step: a step that the store
// cannot carry out (no directory, a cursor at its end, a missing value) is
// abandoned without a word and the routine moves on to its next step.
#pragma once

#include <utility>

#include "store/store_error.h"

namespace window {

// Runs one step; returns whether it ran to its end.
template <typename Step>
bool RunStep(Step&& step) {
  try {
    std::forward<Step>(step)();
    return true;
  } catch (const store::StoreError&) {
    return false;
  }
}

}  // namespace window
