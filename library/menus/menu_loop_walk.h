#pragma once
// What the walks over host menus share: a menu's text properties, the depth to which nested
// submenus are walked, and the guard that ends a walk at a host error.

#include "common/dispatch/dispatch_part.h"
#include "common/macro_string.h"
#include "common/runtime/macro_error.h"

namespace klib {

// Submenus nested deeper than this are not walked: a host menu that holds itself ends there.
inline constexpr int kMaxMenuDepth = 32;

// A text property of a menu or item; raises the member-not-found error when it has none.
kelto::CMacroString MenuText(kelto::CDispatchPart& object, const char16_t* name);

// Runs a walk: a host error ends it, is let go, and gives false; work not built passes on, so
// that the caller learns of it.
template <class Walk>
bool GuardedMenuWalk(Walk&& walk) {
    try {
        walk();
        return true;
    } catch (const kelto::CMacroException& error) {
        if (error.GetError().code == kelto::MacroErrorCode::kNotImplemented) throw;
        kelto::ResetMacroError();
        return false;
    }
}

}  // namespace klib
