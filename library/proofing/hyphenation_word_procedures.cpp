/*
 * Sets or clears the hyphens of the one word at the cursor. Both procedures begin with
 * FindHyphenationAtCursor, which loads the cursor's paragraph into the hyphenation object,
 * searches for the word and leaves the focus string on it. They then change the Hyphenations
 * collection of that focus, the automatic one from the candidate places in the shared state.
 */
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/proofing/hyphen_places.h"
#include "library/proofing/hyphenation_engine.h"
#include "library/proofing/hyphenation_messages.h"
#include "library/proofing/hyphenation_procedures.h"
#include "library/proofing/hyphenation_state.h"

namespace klib {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

HyphenationObject FindHyphenationAtCursor() {
    kelto::CDispatchPart& hyphenation = StoredHyphenation();
    const HyphenationObject paragraph = ProofreadParagraph(u"Cursor");
    CMacroValue text;
    ReadMember(*paragraph, u"Strings", text);
    RequireMember(PutPropertyByName(hyphenation, u"Paragraph", CMacroArgSpec().SetValueRef(&text)));
    const HyphenationObject focus = RequireObjectProperty(*paragraph, u"Focus");
    // The position is put after the text because it is an offset within that paragraph.
    RequireMember(PutPropertyByName(hyphenation, u"KeyPos", CMacroArgSpec().SetLong(ReadLongMember(*focus, u"Offset"))));
    // Without a word the function returns before the focus is moved, so the focus stays where it
    // was.
    if (FindHyphenationWord(hyphenation, kHyphenWordAtKey) != 1) return nullptr;
    FocusOnHyphenationWord(*focus, hyphenation);
    return focus;
}

void HyphenateWordAutomatically() {
    static_cast<void>(RunHyphenationStep([] {
        const HyphenationObject focus = FindHyphenationAtCursor();
        if (!focus) {
            ShowHyphenationCommandMessage(kHyphenationNothingFound);
            return;
        }
        // Needed only from here on, so the nothing-found message appears even when no control is
        // stored.
        if (!Hyphenation().spellControl) RaiseMissingMember();
        const HyphenationObject spellHyphenation = RequireObjectProperty(*Hyphenation().spellControl, u"Hyphenation");
        const HyphenationObject hyphenations = RequireObjectProperty(*focus, u"Hyphenations");
        Hyphenation().word = HyphenationKey(StoredHyphenation());
        static_cast<void>(BuildHyphenArray(*spellHyphenation, *hyphenations));
        StoreCandidatePlaces(*hyphenations, false);
    }));
}

void ClearWordHyphenation() {
    static_cast<void>(RunHyphenationStep([] {
        const HyphenationObject focus = FindHyphenationAtCursor();
        // Finding no word is no error here: nothing is shown and nothing changes.
        if (!focus) return;
        CallPlainMethod(*RequireObjectProperty(*focus, u"Hyphenations"), u"RemoveAll");
    }));
}

void HyphenationPositionAutoProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { HyphenateWordAutomatically(); }
void HyphenationPositionClearProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { ClearWordHyphenation(); }

}  // namespace klib
