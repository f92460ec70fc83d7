#pragma once
// The hyphenation command's state, shared with the host's hyphenation dialogs through named
// accessors: the modes the dialogs chose, the stop request, the manual pass's status code, the
// word on show with its candidate hyphen places, and the three engine objects (the spell-check
// control, its hyphenation object, the document's proofreading interface), each held with one
// reference. One instance for the library, kept in storage that is never destroyed.

#include <array>
#include <cstdint>
#include <string>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace klib {

// Room for candidate places of the word on show.
inline constexpr int32_t kHyphenArraySize = 36;

struct HyphenationState {
    int32_t rangeMode = -1;    // 0 none chosen, 1/2 the ranges (2 asks for them), 3 the word at the cursor
    int32_t runningMode = -1;  // 1 automatic, 2 manual, 3 clear
    int32_t oomoji = -1;       // the spell-check control's "Oomoji" option
    int32_t hyphenCount = -1;  // entries of `places` in use
    int32_t cancel = -1;       // 0 go on, 1 stop and close the progress dialog, other: stop
    std::u16string status;     // the manual pass's state code ("R1", "P2", "D1" ...)
    std::u16string word;       // the word on show
    std::array<int32_t, kHyphenArraySize> places{};  // candidate places; all 0 until stored
    plat::ComPtr<kelto::CDispatchPart> spellControl;
    plat::ComPtr<kelto::CDispatchPart> proofread;
    plat::ComPtr<kelto::CDispatchPart> hyphenation;
};

HyphenationState& Hyphenation();

// The three engine objects released and the candidate places cleared; the library object runs it
// when it goes.
void ReleaseProofreadingObjects();

// The places in use (at most kHyphenArraySize; none while the count is negative).
int32_t UsedHyphenPlaces();

// SETSPELLOCX, SETPELMOIF, SETHYPHENOCX (object, or anything else for none) and their getters
// (the object, or Nothing).
void SetSpellOcxProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetSpellOcxProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetPelmoIfProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetPelmoIfProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetHyphenOcxProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetHyphenOcxProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// The long and text settings.
void SetHyphenationRangeModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetHyphenationRangeModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetHyphenationRunningModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetHyphenationOomojiProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetHyphenNumProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetHyphenNumProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetHyphenationCancelProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetHyphenationStatusProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetHyphenationStatusProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetHyphenationWordProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// SETHYPHENARRAY(index, place) and GETHYPHENARRAY(index): an index outside 0-35 is refused with
// the runtime's invalid-call error; before the first store every entry reads 0.
void SetHyphenArrayProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetHyphenArrayProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
