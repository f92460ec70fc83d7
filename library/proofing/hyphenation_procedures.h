#pragma once
// The hyphenation command and its six procedures, over the state of hyphenation_state.h and the
// engine objects stored there: the range procedures walk every paragraph of the proofreading
// interface's ranges (automatic and clearing ones under a progress dialog, the manual one word
// by word through the "Hyphen2" dialog); the position procedures work on the word at the cursor.

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/commands/error_messages.h"
#include "library/startup/required_calls.h"
#include "platform/com/unknown.h"

namespace klib {

using HyphenationObject = plat::ComPtr<kelto::CDispatchPart>;

// The proofreading interface's paragraph of that kind ("Start", "Next", "Current", "Cursor").
HyphenationObject ProofreadParagraph(const char16_t* kind);
// The stored engine objects; a missing one raises the member-not-found error.
kelto::CDispatchPart& StoredProofread();
kelto::CDispatchPart& StoredHyphenation();
// Replaces the places of a hyphenations collection by the candidate places in use.
void StoreCandidatePlaces(kelto::CDispatchPart& hyphenations, bool endAdding);
// The focus string of the hyphenable word at the cursor, or null when there is none (a failure
// of the hyphenation object shown).
HyphenationObject FindHyphenationAtCursor();
// The focus put on the hyphenation object's current word ("KeyPos", "LenC" of "Key").
void FocusOnHyphenationWord(kelto::CDispatchPart& focus, kelto::CDispatchPart& hyphenation);
// "DialogsAdd" with the name and kind, locked, after the key table is set for dialogs.
HyphenationObject AddLockedDialog(const char16_t* name, int32_t kind);
// The focus string jumped to clear of the dialog.
void JumpClearOfDialog(kelto::CDispatchPart& focus, kelto::CDispatchPart& dialog);
// Runs a procedure body: a host error is reported, the window's last error shown, false given.
template <typename Work>
bool RunHyphenationStep(Work&& work) {
    if (RunReportingHostErrors(work)) return true;
    ShowLastWindowError();
    return false;
}

// HYPHENATIONRANGEAUTO(), HYPHENATIONRANGEMANUAL(): true unless an error ended the work.
bool HyphenateRangesAutomatically();
bool HyphenateRangesManually();
void HyphenationRangeAutoProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void HyphenationRangeManualProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// HYPHENATIONRANGECLEAR(), HYPHENATIONPOSITION{AUTO,MANUAL,CLEAR}().
void ClearRangeHyphenation();
void HyphenationRangeClearProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void HyphenateWordAutomatically();
void HyphenateWordManually();
void ClearWordHyphenation();
void HyphenationPositionAutoProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void HyphenationPositionManualProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void HyphenationPositionClearProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// The spell-check control "VL.Spell.2", made through the host's macro engine.
HyphenationObject CreateSpellControl();
// COMMANDHYPHENATION().
void CommandHyphenationProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
