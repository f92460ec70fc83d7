#pragma once
// The reads of a registered class's user type and miscellaneous status that containers and
// controls make (the class registers them with its description in the class registry).

#include <cstdint>
#include <string>

#include "platform/com/class_registry.h"

namespace plat {

// Forms of a class's user type name.
enum class UserClassType : int32_t { kFull = 1, kShort = 2, kAppName = 3 };

// The class's user type: one registered type name answers every form. REGDB_E_CLASSNOTREG for a
// class that is not registered, REGDB_E_READREGDB when it registered no user type, E_INVALIDARG
// for a form outside 1-3.
[[nodiscard]] HRESULT OleRegGetUserType(const CLSID& clsid, int32_t form, std::u16string& out);
// The class's miscellaneous status bits (one set for every drawing kind); the same failures.
[[nodiscard]] HRESULT OleRegGetMiscStatus(const CLSID& clsid, uint32_t drawKind, uint32_t& out);
// The class that objects of `clsid` are to be loaded as: S_OK with it; REGDB_E_KEYMISSING when
// none is registered (also for a class that registered no description); REGDB_E_CLASSNOTREG
// for a class that is not registered.
[[nodiscard]] HRESULT OleGetAutoConvert(const CLSID& clsid, CLSID* newClass);

}  // namespace plat
