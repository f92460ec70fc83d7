/*
 * Walks the paragraphs of the proofreading ranges under a progress dialog and sets or removes
 * their hyphens. RunProgressPass owns the dialog, the loop and the stop request, while the work on
 * one paragraph comes in as a function. The setting work feeds the paragraph to the hyphenation
 * object and takes its words one after another; the clearing work needs only the paragraph's focus
 * string. A stop request arrives through the shared `cancel` field, which is read between
 * paragraphs.
 */
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/proofing/hyphenation_engine.h"
#include "library/proofing/hyphenation_messages.h"
#include "library/proofing/hyphenation_procedures.h"
#include "library/proofing/hyphenation_state.h"

namespace klib {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

namespace {

constexpr int32_t kProgressDialogKind = 4;
constexpr int32_t kDispelKind = 2;
constexpr int32_t kStopAndClose = 1;
constexpr const char16_t* kProgressDialog = u"Pelmo進捗";
constexpr const char16_t* kProgressTitle = u"ﾊｲﾌﾈｰｼｮﾝ";
constexpr const char16_t* kSettingText = u"ハイフン情報を設定中...";
constexpr const char16_t* kClearingText = u"ハイフン情報を解除中...";

// The application and its work place are fetched anew at each call, so no reference to them is
// held while a paragraph is worked on.
void Dispel() {
    const HyphenationObject application = GetApplication();
    if (!application) RaiseMissingMember();
    const HyphenationObject workPlace = RequireObjectProperty(*application, u"WorkPlace");
    RequireMember(CallMethodByName(*workPlace, u"Dispel", nullptr, CMacroArgSpec().SetLong(kDispelKind)));
}

void PutCaption(kelto::CDispatchPart& dialog, const char16_t* control, const char16_t* text) {
    CMacroValue item;
    RequireMember(CallMethodByName(dialog, u"Controls", &item, CMacroArgSpec().SetWide(control)));
    RequireMember(PutPropertyByName(*RequireObject(item), u"Caption", CMacroArgSpec().SetWide(text)));
}

void PutMeter(kelto::CDispatchPart& dialog, int32_t value) {
    CMacroValue meter;
    RequireMember(CallMethodByName(dialog, u"Controls", &meter, CMacroArgSpec().SetWide(u"Meter1")));
    RequireMember(PutPropertyByName(*RequireObject(meter), u"Value", CMacroArgSpec().SetLong(value)));
}

// One paragraph's work; false ends the pass at once (the dialog left as it is).
using ParagraphWork = bool (*)(HyphenationObject& paragraph);

// The pass over the paragraphs of the ranges under the progress dialog; false when the work on
// a paragraph failed.
bool RunProgressPass(const char16_t* text, ParagraphWork work, bool keepStartParagraph) {
    HyphenationState& state = Hyphenation();
    // Reset before the loop, since a stop left by an earlier pass, or the initial -1, would end
    // this one after its first paragraph.
    state.cancel = 0;
    const HyphenationObject dialog = AddLockedDialog(kProgressDialog, kProgressDialogKind);
    RequireMember(PutPropertyByName(*dialog, u"Caption", CMacroArgSpec().SetWide(kProgressTitle)));
    PutCaption(*dialog, u"Static1", text);
    PutCaption(*dialog, u"Static2", kProgressTitle);
    PutMeter(*dialog, 0);
    Dispel();
    HyphenationObject paragraph = ProofreadParagraph(u"Start");
    for (;;) {
        if (!work(paragraph)) return false;
        // Progress is read after the paragraph's work and goes to the meter as it comes, without
        // scaling.
        PutMeter(*dialog, ReadLongMember(StoredProofread(), u"Progress"));
        Dispel();
        // A stop takes effect only once a paragraph is done. A value of 1 leaves the loop for the
        // unlocking and closing below; another nonzero value returns at once and leaves the dialog
        // alone. Both count as success.
        if (state.cancel == kStopAndClose) break;
        if (state.cancel != 0) return true;
        if (ReadBoolMember(StoredProofread(), u"IsEndOfRange")) break;
        // The call is made even when its object is dropped, because it moves the interface on.
        HyphenationObject next = ProofreadParagraph(u"Next");
        // The automatic pass goes on with the paragraph object "Start" gave, which stands for
        // the interface's paragraph after each "Next".
        if (!keepStartParagraph) paragraph = std::move(next);
    }
    RequireMember(PutPropertyByName(*dialog, u"Lock", CMacroArgSpec().SetBool(0)));
    CallPlainMethod(*dialog, u"Close");
    return true;
}

// HyphenInfo gives segment lengths, while Add takes running totals: lengths 2, 3 and 0 add the
// places 2 and 5. The loop makes at most 36 * 8 = 288 tries, so it ends even if no 0 comes.
void AddSyllableHyphenations(kelto::CDispatchPart& focus, kelto::CDispatchPart& hyphenation) {
    const HyphenationObject hyphenations = RequireObjectProperty(focus, u"Hyphenations");
    int32_t place = 0;
    // The object answers 0 after the last segment; a word has far fewer than this many.
    for (int32_t i = 0; i < kHyphenArraySize * 8; ++i) {
        CMacroValue length;
        RequireMember(GetPropertyByName(hyphenation, u"HyphenInfo", length, CMacroArgSpec().SetLong(i)));
        const int32_t d = kelto::Dereferenced(length).ToLong();
        if (d == 0) break;
        place += d;
        RequireMember(CallMethodByName(*hyphenations, u"Add", nullptr, CMacroArgSpec().SetLong(place)));
    }
}

bool ApplyParagraphHyphenation(HyphenationObject& paragraph) {
    kelto::CDispatchPart& hyphenation = StoredHyphenation();
    // The paragraph has to be fed before the first search. A failed feed gives false, which ends
    // the whole pass.
    if (!FeedHyphenationParagraph(hyphenation, *paragraph)) return false;
    // Any answer other than 1 ends the paragraph, so one without a hyphenable word still counts as
    // done.
    while (FindHyphenationWord(hyphenation, kNextHyphenWord) == 1) {
        const HyphenationObject focus = RequireObjectProperty(*paragraph, u"Focus");
        FocusOnHyphenationWord(*focus, hyphenation);
        AddSyllableHyphenations(*focus, hyphenation);
    }
    return true;
}

bool ClearParagraphHyphenation(HyphenationObject& paragraph) {
    const HyphenationObject focus = RequireObjectProperty(*paragraph, u"Focus");
    // The focus is stretched over the whole paragraph first, so that the collection fetched from
    // it belongs to that stretch and not to an earlier selection.
    RequireMember(PutPropertyByName(*focus, u"Offset", CMacroArgSpec().SetLong(0)));
    RequireMember(PutPropertyByName(*focus, u"Length", CMacroArgSpec().SetLong(ReadLongMember(*paragraph, u"Length"))));
    const HyphenationObject hyphenations = RequireObjectProperty(*focus, u"Hyphenations");
    if (ReadLongMember(*hyphenations, u"Count") != 0) CallPlainMethod(*hyphenations, u"RemoveAll");
    return true;
}

}  // namespace

bool HyphenateRangesAutomatically() {
    // The step's own true only means that no error was raised; a failed feed is told by `done`
    // staying false.
    bool done = false;
    if (!RunHyphenationStep([&] { done = RunProgressPass(kSettingText, ApplyParagraphHyphenation, true); })) return false;
    return done;
}

void ClearRangeHyphenation() {
    // The clearing work gives true for each paragraph, so the pass result carries nothing to hand
    // on.
    static_cast<void>(RunHyphenationStep([] { static_cast<void>(RunProgressPass(kClearingText, ClearParagraphHyphenation, false)); }));
}

void HyphenationRangeAutoProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(HyphenateRangesAutomatically() ? 1 : 0);
}

void HyphenationRangeClearProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { ClearRangeHyphenation(); }

}  // namespace klib
