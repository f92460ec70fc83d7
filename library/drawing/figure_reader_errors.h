#pragma once
// How the attribute readers end on an error of the drawing object: the result is emptied and the
// error stays the runtime's current error, the procedure returning normally. Work not built yet
// still raises not-implemented.

#include <functional>

#include "common/macro_value.h"

namespace klib {

void ReadKeepingError(kelto::CMacroValue& result, const std::function<void()>& read);

}  // namespace klib
