/*
 * Gives the hyphenation procedures checked access to the late-bound engine objects and dialogs.
 * The stored objects are handed out by functions that raise an error when nothing is stored, and
 * the results of calls by name go through RequireMember or RequireObject. The range and word
 * procedures use these helpers inside RunHyphenationStep, which reports a host error and gives
 * false.
 */
#include "library/frame/late_bound_call.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/procedure_call.h"
#include "library/proofing/hyphenation_engine.h"
#include "library/proofing/hyphenation_procedures.h"
#include "library/proofing/hyphenation_state.h"

namespace klib {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

namespace {

constexpr int32_t kDialogKeyTable = 701;

}  // namespace

kelto::CDispatchPart& StoredProofread() {
    // The reference handed out adds no count to the object, so it is good only while the state
    // still holds it.
    if (!Hyphenation().proofread) RaiseMissingMember();
    return *Hyphenation().proofread;
}

kelto::CDispatchPart& StoredHyphenation() {
    if (!Hyphenation().hyphenation) RaiseMissingMember();
    return *Hyphenation().hyphenation;
}

HyphenationObject ProofreadParagraph(const char16_t* kind) {
    CMacroValue paragraph;
    // Item is the interface's default member; called by its name.
    RequireMember(CallMethodByName(StoredProofread(), u"Item", &paragraph, CMacroArgSpec().SetWide(kind)));
    return RequireObject(paragraph);
}

void StoreCandidatePlaces(kelto::CDispatchPart& hyphenations, bool endAdding) {
    // The old places go first, so a count of 0 or less leaves the collection empty.
    CallPlainMethod(hyphenations, u"RemoveAll");
    const HyphenationState& state = Hyphenation();
    for (int32_t j = 0; j < UsedHyphenPlaces(); ++j) {
        RequireMember(CallMethodByName(hyphenations, u"Add", nullptr, CMacroArgSpec().SetLong(state.places[static_cast<size_t>(j)])));
    }
    if (endAdding) CallPlainMethod(hyphenations, u"EndAdd");
}

void FocusOnHyphenationWord(kelto::CDispatchPart& focus, kelto::CDispatchPart& hyphenation) {
    // Offset and Length together select the word: a key of five plain letters at position 12 gives
    // 12 and 5.
    RequireMember(PutPropertyByName(focus, u"Offset", CMacroArgSpec().SetLong(HyphenationKeyPos(hyphenation))));
    RequireMember(PutPropertyByName(focus, u"Length", CMacroArgSpec().SetLong(CharacterLength(HyphenationKey(hyphenation)))));
}

HyphenationObject AddLockedDialog(const char16_t* name, int32_t kind) {
    CallProcedure(u"SetKeyTableAssign", nullptr, CMacroArgSpec().SetLong(kDialogKeyTable));
    CMacroValue dialog;
    CallProcedure(u"DialogsAdd", &dialog, CMacroArgSpec().SetWide(name), CMacroArgSpec().SetLong(kind));
    HyphenationObject held = RequireObject(dialog);
    // The lock stays on until the caller takes it off, as RunProgressPass does just before it
    // closes the dialog.
    RequireMember(PutPropertyByName(*held, u"Lock", CMacroArgSpec().SetBool(1)));
    return held;
}

void JumpClearOfDialog(kelto::CDispatchPart& focus, kelto::CDispatchPart& dialog) {
    // The rectangle goes over as left, top, width and height, read at the time of the call, so the
    // dialog must already be in its place.
    RequireMember(CallMethodByName(focus, u"Jump", nullptr, CMacroArgSpec().SetLong(ReadLongMember(dialog, u"Left")),
                                   CMacroArgSpec().SetLong(ReadLongMember(dialog, u"Top")),
                                   CMacroArgSpec().SetLong(ReadLongMember(dialog, u"Width")),
                                   CMacroArgSpec().SetLong(ReadLongMember(dialog, u"Height"))));
}

}  // namespace klib
