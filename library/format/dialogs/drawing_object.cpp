/*
 * Holds one counted reference to the current drawing object, replaced by the set procedure and
 * either lent or handed out by the getters.
 */
#include "library/format/dialogs/drawing_object.h"

#include "library/file/macro_value_reading.h"

namespace klib {
namespace {

// Allocated once and never deleted, so no release runs during static destruction at exit.
plat::ComPtr<kelto::CDispatchPart>& HeldDrawObject() {
    static auto* const held = new plat::ComPtr<kelto::CDispatchPart>;
    return *held;
}

}  // namespace

kelto::CDispatchPart* GetDrawObject() { return HeldDrawObject().Get(); }

void ReleaseDrawObject() { HeldDrawObject() = nullptr; }

void GetVlDrawProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.Clear();
    if (kelto::CDispatchPart* held = GetDrawObject()) result.SetObject(held, kelto::macro_ref::kAddRef);
}

void SetVlDrawProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    HeldDrawObject() = nullptr;
    HeldDrawObject() = ObjectOf(*args.GetItem(0));
}

}  // namespace klib
