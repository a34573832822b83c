// The kernel's entry points let no exception out: a failure to get memory becomes a result.
#pragma once

#include "pm/sync.h"

namespace pm::kernel {

// Runs call, giving its result, or ERROR_NOT_ENOUGH_MEMORY when it throws.
template <class Call>
APIRET without_exceptions(Call call) {
  try {
    return call();
  } catch (...) {
    return ERROR_NOT_ENOUGH_MEMORY;
  }
}

}  // namespace pm::kernel
