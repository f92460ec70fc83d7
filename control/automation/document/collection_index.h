#pragma once
// What a collection's Item or Remove argument is: a position (any number) or a name (a string).

#include "common/macro_value.h"

namespace vlk {

inline bool IsPositionValue(const kelto::CMacroValue& value) {
    switch (value.GetType()) {
        case kelto::macro_type::kByte:
        case kelto::macro_type::kShort:
        case kelto::macro_type::kLong:
        case kelto::macro_type::kSingle:
        case kelto::macro_type::kDouble: return true;
        default: return false;
    }
}

inline bool IsNameValue(const kelto::CMacroValue& value) { return value.GetType() == kelto::macro_type::kString; }

}  // namespace vlk
