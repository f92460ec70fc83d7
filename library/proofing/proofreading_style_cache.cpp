/*
 * Holds the cache and the snapshot as two heap values created on first use and shared by the style
 * procedures and the repair procedures. Both are reached through HeldStyleValue, which makes them
 * arrays again after a Clear.
 */
#include "library/proofing/proofreading_style_cache.h"

#include <string>

#include "common/runtime/macro_array.h"
#include "library/proofing/proofing_registry.h"
#include "library/proofing/proofreading_style_keys.h"

namespace klib {
namespace {

using kelto::CMacroValue;

// Never destroyed: the library's exit may still reach the state.
CMacroValue& HeldStyleValue(CMacroValue*& slot) {
    if (!slot) slot = new CMacroValue;
    if (slot->GetType() != kelto::macro_type::kArray) slot->MakeArray();
    return *slot;
}

CMacroValue* heldStyleCache = nullptr;
CMacroValue* heldStyleBackup = nullptr;

}  // namespace

CMacroValue& PelmoStyleCache() { return HeldStyleValue(heldStyleCache); }

// The pointer leads into the cache itself, so it must not be used after the cache is cleared or
// the element is stored anew.
const CMacroValue* PelmoStyleCacheElement(std::u16string_view name) {
    return PelmoStyleCache().GetArray()->Find(kelto::MacroArray::Key{std::u16string(name)});
}

void StorePelmoStyleCacheElement(std::u16string_view name, const CMacroValue& value) {
    CMacroValue& slot = PelmoStyleCache().GetArray()->Slot(kelto::MacroArray::Key{std::u16string(name)});
    // The slot is emptied before the copy, so the value passed in must not be the cached element
    // itself.
    slot.Clear();
    slot.Copy(value);
}

void LoadPelmoStyleState(CMacroValue& state) {
    state.Clear();
    // An element that is not an array counts as not loaded and is read again.
    if (const CMacroValue* cached = PelmoStyleCacheElement(u"PelmoStyle");
        cached && cached->GetType() == kelto::macro_type::kArray) {
        state.Copy(*cached);
        return;
    }
    ReadProofingKey(kPelmoStyleStateKey, kRepairPelmoStyleKey, ProofingKeyForm::kStyleState, state);
    StorePelmoStyleCacheElement(u"PelmoStyle", state);
}

CMacroValue& PelmoStyleBackup() { return HeldStyleValue(heldStyleBackup); }

void ResetPelmoStyleState() {
    PelmoStyleCache().Clear();
    PelmoStyleBackup().Clear();
}

}  // namespace klib
