/*
 * Walks the user through hyphenation word by word, over ranges or for the single word at the
 * cursor. The status string in the shared state is the state machine: this code sets it before a
 * dialog waits, and the dialog's handlers answer by changing it. R codes mark steps between
 * paragraphs, P codes steps between words, D codes the dialog's question and answer, F codes
 * whether to go on. The engine objects must already be stored when either entry point is called.
 */
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/proofing/hyphen_places.h"
#include "library/proofing/hyphenation_engine.h"
#include "library/proofing/hyphenation_messages.h"
#include "library/proofing/hyphenation_procedures.h"
#include "library/proofing/hyphenation_state.h"

namespace klib {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

namespace {

constexpr int32_t kWordDialogKind = 12;
constexpr const char16_t* kWordDialog = u"Hyphen2";

// Returns a reference, so assigning to it writes the shared status that the handlers also see.
std::u16string& Status() { return Hyphenation().status; }

bool StatusIs(const char16_t* code) { return Status() == code; }

// Shows the dialog and waits until a handler answers through WorkPlace.Revolve.
void ShowAndWait(kelto::CDispatchPart& dialog) {
    CallPlainMethod(dialog, u"DispResult");
    const HyphenationObject application = GetApplication();
    if (!application) RaiseMissingMember();
    const HyphenationObject workPlace = RequireObjectProperty(*application, u"WorkPlace");
    // The value read is not used; the user's answer arrives in the status.
    CMacroValue answer;
    ReadMember(*workPlace, u"Revolve", answer);
}

// The word on show and its candidate places for the focus string.
void ShowWordOf(kelto::CDispatchPart& focus, kelto::CDispatchPart& dialog) {
    kelto::CDispatchPart& hyphenation = StoredHyphenation();
    JumpClearOfDialog(focus, dialog);
    // Must be set before BuildHyphenArray, which checks the candidate places against this word.
    Hyphenation().word = HyphenationKey(hyphenation);
    static_cast<void>(BuildHyphenArray(hyphenation, *RequireObjectProperty(focus, u"Hyphenations")));
}

void AskHyphenationPositions(kelto::CDispatchPart& focus, kelto::CDispatchPart& dialog) {
    ShowWordOf(focus, dialog);
    // Set before the wait, so a dialog that ends without changing it is treated like D9, as a
    // stop. D1 stores the places, D2 goes on without storing.
    Status() = u"D0";
    ShowAndWait(dialog);
    if (StatusIs(u"D1")) {
        StoreCandidatePlaces(*RequireObjectProperty(focus, u"Hyphenations"), true);
        Status() = u"F1";
    } else if (StatusIs(u"D2")) {
        Status() = u"F1";
    } else if (StatusIs(u"D0") || StatusIs(u"D9")) {
        Status() = u"F9";
    }
}

// True when it asked about at least one word.
bool StepManualHyphenation(HyphenationObject& paragraph, HyphenationObject& dialog) {
    kelto::CDispatchPart& hyphenation = StoredHyphenation();
    // P1 means that no dialog has been opened yet, P2 that one is open from an earlier word.
    if (StatusIs(u"R1") || StatusIs(u"R2")) {
        Status() = u"P1";
    } else if (StatusIs(u"R3")) {
        Status() = u"P2";
    }
    bool asked = false;
    do {
        // No further word and an object failure both end the step here; the status still tells the
        // caller whether a dialog is open.
        if (FindHyphenationWord(hyphenation, kNextHyphenWord) != 1) return asked;
        asked = true;
        if (StatusIs(u"P1")) {
            // Opened only when the first word is found, so a text without words to ask about never
            // shows a dialog. Later words reuse it through the caller's reference.
            dialog = AddLockedDialog(kWordDialog, kWordDialogKind);
            Status() = u"P3";
        } else if (StatusIs(u"P2")) {
            Status() = u"P3";
        }
        // A handler that left an unknown status keeps the pass from showing a dialog it has not
        // opened.
        if (!dialog) RaiseMissingMember();
        const HyphenationObject focus = RequireObjectProperty(*paragraph, u"Focus");
        FocusOnHyphenationWord(*focus, hyphenation);
        // Kept to detect whether the answer changed the paragraph's text.
        const std::u16string shownText = ReadTextMember(*paragraph, u"Strings");
        AskHyphenationPositions(*focus, *dialog);
        if (StatusIs(u"F1")) {
            // Fetched anew after the answer, and handed back to the caller through the reference.
            paragraph = ProofreadParagraph(u"Current");
            CMacroValue text;
            ReadMember(*paragraph, u"Strings", text);
            // Storing places may have changed the text: the object goes on in the new one.
            if (TextOf(text) != shownText && !FeedHyphenationText(hyphenation, text)) return asked;
            Status() = u"P2";
        } else if (StatusIs(u"F9")) {
            Status() = u"P9";
        }
    } while (!StatusIs(u"P9"));
    return asked;
}

// The pass's steps; false when the object failed on a paragraph.
bool ManualPassSteps() {
    // With three paragraphs and one word in the second, the status runs R1, P1, R2, P1, P3, D0,
    // D1, F1, P2, R3, P2, R4, and the dialog is closed at the end.
    kelto::CDispatchPart& hyphenation = StoredHyphenation();
    HyphenationObject paragraph = ProofreadParagraph(u"Start");
    HyphenationObject dialog;
    if (!FeedHyphenationParagraph(hyphenation, *paragraph)) return false;
    Status() = u"R1";
    for (;;) {
        const bool asked = StepManualHyphenation(paragraph, dialog);
        // Tested before moving on, so Next is not asked for beyond the last paragraph. P1 at this
        // point means no word was ever shown and leads to the nothing-found message.
        if (ReadBoolMember(StoredProofread(), u"IsEndOfRange")) {
            if (StatusIs(u"P1")) {
                Status() = u"R5";
            } else if (StatusIs(u"P2")) {
                Status() = u"R4";
            }
            break;
        }
        if (StatusIs(u"P9")) {
            Status() = u"R9";
            break;
        }
        // Any other status a handler left: the same paragraph again while it still had words
        // to ask about, else on to the next one as if between words.
        if (!StatusIs(u"P1") && !StatusIs(u"P2")) {
            if (asked) continue;
            Status() = dialog ? u"P2" : u"P1";
        }
        paragraph = ProofreadParagraph(u"Next");
        if (!FeedHyphenationParagraph(hyphenation, *paragraph)) return false;
        // Carries over whether a dialog is open, which the next step turns back into P1 or P2.
        Status() = StatusIs(u"P1") ? u"R2" : u"R3";
    }
    if (StatusIs(u"R4") && dialog) {
        // The dialog was added locked, so the lock is taken off before it is closed.
        RequireMember(PutPropertyByName(*dialog, u"Lock", CMacroArgSpec().SetBool(0)));
        CallPlainMethod(*dialog, u"Close");
    } else if (StatusIs(u"R5")) {
        ShowHyphenationCommandMessage(kHyphenationNothingFound);
    }
    // A stop by the user also counts as a completed pass; false is kept for a paragraph that could
    // not be fed.
    return true;
}

}  // namespace

bool HyphenateRangesManually() {
    bool done = false;
    if (!RunHyphenationStep([&] { done = ManualPassSteps(); })) return false;
    return done;
}

void HyphenateWordManually() {
    static_cast<void>(RunHyphenationStep([] {
        const HyphenationObject focus = FindHyphenationAtCursor();
        if (!focus) {
            ShowHyphenationCommandMessage(kHyphenationNothingFound);
            return;
        }
        // The single word has its own codes: D10 while waiting, and only D11 stores the places.
        // Any other answer leaves the word as it was.
        Status() = u"D10";
        const HyphenationObject dialog = AddLockedDialog(kWordDialog, kWordDialogKind);
        ShowWordOf(*focus, *dialog);
        ShowAndWait(*dialog);
        // Taken off whatever the answer was, before any places are stored.
        RequireMember(PutPropertyByName(*focus, u"Highlight", CMacroArgSpec().SetBool(0)));
        if (StatusIs(u"D11")) StoreCandidatePlaces(*RequireObjectProperty(*focus, u"Hyphenations"), false);
    }));
}

// Gives the macro 1 for a completed pass, and 0 after a host error or a failed feed.
void HyphenationRangeManualProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(HyphenateRangesManually() ? 1 : 0);
}

void HyphenationPositionManualProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { HyphenateWordManually(); }

}  // namespace klib
