#pragma once
// The library's proofreading style state, kept while the library lives: the cache of what was
// last read from or written to the style keys (elements "PelmoStyle", "Styles" and "Style") and
// the snapshot that PELMOSTYLEKEEP takes and PELMOSTYLEUNDO returns to.

#include <string_view>

#include "common/macro_value.h"

namespace klib {

// The cache, made an array when it is not one.
kelto::CMacroValue& PelmoStyleCache();
// The cache's element, or null when it has none.
const kelto::CMacroValue* PelmoStyleCacheElement(std::u16string_view name);
// The cache's element becomes a copy of `value`.
void StorePelmoStyleCacheElement(std::u16string_view name, const kelto::CMacroValue& value);
// `state` becomes a copy of the cached current-style key, read (and cached) when not loaded yet.
void LoadPelmoStyleState(kelto::CMacroValue& state);

// The snapshot, made an array when it is not one.
kelto::CMacroValue& PelmoStyleBackup();

// Cache and snapshot back to those of a library just loaded (tests).
void ResetPelmoStyleState();

}  // namespace klib
