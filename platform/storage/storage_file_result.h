#pragma once
// Storage result codes for the errors of file-system calls.

#include "platform/com/hresult.h"

namespace plat {

// The storage result for an errno value; otherwise for errors without a closer code.
[[nodiscard]] HRESULT StorageResultOfErrno(int error, HRESULT otherwise);

}  // namespace plat
