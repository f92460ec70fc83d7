/*
 * Holds the single hyphenation state and the named procedures through which the host reads and
 * changes it. Values are stored as they come, except that an index into the places is checked
 * first. The passes and word procedures read the fields when they need them, so a setting counts
 * from its next reading. Object getters give the host a reference of its own and leave the state's
 * in place.
 */
#include "library/proofing/hyphenation_state.h"

#include <algorithm>

#include "common/runtime/macro_error.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/macro_text_value.h"

namespace klib {
namespace {

// The assignment lets go of the object held before, so passing a value without an object is how
// the host empties a slot.
void StoreObject(plat::ComPtr<kelto::CDispatchPart>& slot, const kelto::CMacroArgs& args) {
    // ObjectOf follows a reference; any value that holds no object stores none.
    slot = ObjectOf(*args.GetItem(0));
}

void GiveObject(const plat::ComPtr<kelto::CDispatchPart>& slot, kelto::CMacroValue& result) {
    if (slot) {
        // The added reference belongs to the host's value and keeps the object alive after the
        // slot is emptied.
        result.SetObject(slot.Get(), kelto::macro_ref::kAddRef);
    } else {
        result.SetObject(nullptr, 0);
    }
}

size_t CheckedIndex(const kelto::CMacroArgs& args) {
    const int32_t index = LongArgumentAt(args, 0);
    // Tested while still signed, because a negative index would turn into a huge size_t. Index 35
    // passes, 36 raises the error.
    if (index < 0 || index >= kHyphenArraySize) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    return static_cast<size_t>(index);
}

}  // namespace

HyphenationState& Hyphenation() {
    // Made on first use and never deleted, so no destructor releases the engine objects: that
    // takes ReleaseProofreadingObjects or a later setter.
    static auto* state = new HyphenationState;
    return *state;
}

void ReleaseProofreadingObjects() {
    HyphenationState& state = Hyphenation();
    // Modes, texts and hyphenCount keep their values, and the slots can be filled again
    // afterwards.
    state.spellControl = {};
    state.hyphenation = {};
    state.proofread = {};
    state.places = {};
}

// SetHyphenNumProcedure stores any number, so the bound is applied here, before a loop indexes
// `places`: -1 gives 0 and 40 gives 36.
int32_t UsedHyphenPlaces() { return std::clamp(Hyphenation().hyphenCount, 0, kHyphenArraySize); }

void SetSpellOcxProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { StoreObject(Hyphenation().spellControl, args); }
void GetSpellOcxProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) { GiveObject(Hyphenation().spellControl, result); }
void SetPelmoIfProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { StoreObject(Hyphenation().proofread, args); }
void GetPelmoIfProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) { GiveObject(Hyphenation().proofread, result); }
void SetHyphenOcxProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { StoreObject(Hyphenation().hyphenation, args); }
void GetHyphenOcxProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) { GiveObject(Hyphenation().hyphenation, result); }

void SetHyphenationRangeModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    Hyphenation().rangeMode = LongArgumentAt(args, 0);
}
void GetHyphenationRangeModeProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(Hyphenation().rangeMode);
}
void SetHyphenationRunningModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    Hyphenation().runningMode = LongArgumentAt(args, 0);
}
void SetHyphenationOomojiProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    Hyphenation().oomoji = LongArgumentAt(args, 0);
}
void SetHyphenNumProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { Hyphenation().hyphenCount = LongArgumentAt(args, 0); }
void GetHyphenNumProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(Hyphenation().hyphenCount); }
// RunProgressPass sets this to 0 when it starts, so only a request stored while it runs can stop
// it.
void SetHyphenationCancelProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    Hyphenation().cancel = LongArgumentAt(args, 0);
}
void SetHyphenationStatusProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    Hyphenation().status = TextOf(*args.GetItem(0));
}
void GetHyphenationStatusProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetTextValue(result, Hyphenation().status);
}
void GetHyphenationWordProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetTextValue(result, Hyphenation().word); }

void SetHyphenArrayProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const size_t index = CheckedIndex(args);
    // The place itself is not checked, and the store does not raise hyphenCount, so an entry is
    // used only once that count covers it.
    Hyphenation().places[index] = LongArgumentAt(args, 1);
}

void GetHyphenArrayProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const size_t index = CheckedIndex(args);
    result.SetLong(Hyphenation().places[index]);
}

}  // namespace klib
