// The search result object (see search_result.h).

#include "control/automation/document/search_result.h"

#include <optional>
#include <string>

#include "common/macro_string.h"
#include "control/core/shell/automation_helpers.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_document_site.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/find/replacement_template.h"
#include "control/find/search_result_codes.h"
#include "control/editing/span_selection.h"
#include "control/find/style_replace.h"
#include "control/find/text_replacer.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

using kelto::CMacroArgs;
using kelto::CMacroValue;

// The pair that Select hands to FireRangeStatusChanged once the caret's range has ended.
constexpr int32_t kRangeEventType = 1;
constexpr int32_t kRangeConfirmed = 2;

std::u16string TemplateArgument(const CMacroArgs& args, uint32_t index) {
    kelto::CMacroString holder;
    args.GetItem(index)->ToString(holder);
    return std::u16string(holder.View());
}

// Gives null both when the root has no stores and when none of them has this id, so callers test
// just the one pointer.
CTextStore* FoundStoreOf(CEditPublic& root, uint16_t textId) {
    CDocTextStores* stores = root.GetTextStores();
    CTextStore* store = nullptr;
    if (stores == nullptr || !stores->FindStore(textId, store)) return nullptr;
    return store;
}

}  // namespace

// Modes 3 and 4 finish on their own inside their branches; the other modes only work out a length
// and share the selection at the end, where length 0 leaves a bare caret.
int32_t CSrhResult::Jump(const CMacroArgs& args) {
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr) return search_code::kIllegal;
    const int32_t hilite = args.GetItem(0)->ToLong();
    const auto itemTextLength = static_cast<int32_t>(state_.string3.size());
    if (hilite == 4) {
        // At the first in-text item of the hit, or behind the item's text.
        int32_t place = state_.start + itemTextLength;
        if (CTextStore* store = FoundStoreOf(*root, state_.textId)) {
            // The store's count is a second bound because the text may have become shorter since
            // the hit was recorded.
            for (int32_t pos = state_.start; pos < state_.start + itemTextLength && pos < store->GetCount(); ++pos) {
                char16_t unit = 0;
                if (store->GetChars(pos, 1, &unit) == 1 && unit == item_unit::kItemStart) {
                    place = pos;
                    break;
                }
            }
        }
        static_cast<void>(SelectSpan(*root, state_.textId, place, 0));
        return search_code::kDone;
    }
    int32_t length = 0;
    switch (hilite) {
    case 0:
        break;
    case 1:
        length = state_.length;
        break;
    case 2:
        // A hit of length 0 falls back to the matched text: length 0 with a text of 5 units
        // selects 5, while length 3 selects 3.
        length = state_.length != 0 ? state_.length : itemTextLength;
        break;
    case 3:
        static_cast<void>(SelectSpan(*root, state_.textId, state_.start, 0));
        return search_code::kDone;
    // Any other value, negative ones included, selects as many units as the matched text has.
    default:
        length = itemTextLength;
        break;
    }
    const uint16_t count = args.GetCount();
    if (count != 1 && count != 5) return search_code::kIllegal;
    // The rectangle of five arguments only keeps the hit clear of a window of the host; the view
    // has no such window to avoid.
    static_cast<void>(SelectSpan(*root, state_.textId, state_.start, length));
    return search_code::kDone;
}

// Runs in stages: expand the template, check that the hit is still current, test the span, then
// replace. Whatever stage stops it, the state is filled with the short failed record; only a
// completed replacement stores the full one. The early return for a status other than 1 leaves the
// state untouched.
int32_t CSrhResult::ReplaceString(const CMacroArgs& args) {
    CEditPublic* root = GetEditRoot(control_);
    if (state_.status != 1 || root == nullptr) return search_code::kIllegal;
    // Prepared from the old state before anything is tried; the fields not set here or at the end
    // keep the record's defaults, so a failure also drops the old strings and groups.
    CSearchResultRecord failed;
    failed.status = state_.status;
    failed.textId = state_.textId;
    // An expansion without a value is not an empty replacement: it skips the test below and ends
    // as refused, whereas an empty text is a valid result.
    const std::optional<std::u16string> text = ExpandReplacementTemplate(state_.groups, TemplateArgument(args, 0));
    CTextStore* store = FoundStoreOf(*root, state_.textId);
    // The stored hit may be stale: the text there must still be what was found.
    const std::optional<std::u16string> there =
        store != nullptr ? SpanSearchText(*store, state_.start, state_.end) : std::nullopt;
    // Without a recorded span text there is nothing to compare and the hit counts as current. With
    // one, a missing store or an unreadable span counts as stale, as does any difference: "abc"
    // found and "abd" there now is refused.
    const bool stale = state_.spanText && (!there || *there != *state_.spanText);
    CEditParaCursor cursor(root->GetLayoutState());
    CTextReplacer replacer(*root, state_.textId, state_.start, state_.end,
                           (cursor.DocumentStateWord() & IEditDocumentSite::kCorrectionModeBit) != 0);
    // The span is tested only for an expanded text and a current hit; otherwise kCannotTest leads
    // to the refusal code at the end.
    const int32_t test = text && !stale ? replacer.TestSpan() : CTextReplacer::kCannotTest;
    int32_t delta = 0;
    if (test == CTextReplacer::kClean) {
        // The undo step has to be stored before the text changes, and only after the test has
        // passed, so a replacement refused by the test adds no step.
        if (CUndoJournal* journal = control_.GetUndoJournal()) journal->StoreUndoStep();
        if (replacer.Replace(*text, delta)) {
            static_cast<void>(SelectSpan(*root, state_.textId, state_.start, 0));
            CSearchResultRecord done;
            done.status = state_.status;
            done.string3 = *text;
            done.textId = state_.textId;
            done.start = state_.start;
            // The old bounds are kept whatever the length of the new text. If "abc" at 10 to 12
            // becomes "xy", the end stays 12 and the span takes in one unit more than the new
            // text; if it becomes "xyz", the span still matches and can be replaced again.
            done.end = state_.end;
            done.length = state_.length;
            // Kept so that a further replacement of the same hit can expand its template from the
            // same groups.
            done.groups = state_.groups;
            done.replaceCount = 1;
            // The span [start, end] no longer holds the hit: a second replacement of it is
            // refused unless the span holds exactly the new text.
            done.spanText = *text;
            state_.Fill(std::move(done));
            return search_code::kDone;
        }
    }
    // Also reached when the test passed but Replace itself failed; the test is then kClean and the
    // result is the general refusal. The start is the only position the failed record keeps.
    failed.start = state_.start;
    state_.Fill(std::move(failed));
    return test == CTextReplacer::kHoldsItem ? search_code::kReplaceHoldsItem : search_code::kReplaceRefused;
}

// Puts the attributes on the stored span without comparing its text first, unlike ReplaceString.
// The new record carries no strings, groups or span text, only the place of the hit and the count.
int32_t CSrhResult::ReplaceStyle(const CMacroArgs& args) {
    CEditPublic* root = GetEditRoot(control_);
    if (state_.status != 1 || root == nullptr) return search_code::kIllegal;
    // Stored before Apply, since the outcome is known only after the attributes have been tried; a
    // failed attempt has therefore stored its step as well.
    if (CUndoJournal* journal = control_.GetUndoJournal()) journal->StoreUndoStep();
    CStyleReplacer replacer(*root);
    const CStyleReplacer::Outcome outcome = replacer.Apply(args, state_.textId, state_.start, state_.end);
    CSearchResultRecord record;
    record.status = state_.status;
    record.style = 0;
    if (outcome != CStyleReplacer::Outcome::kApplied) {
        // At this point the record holds just the status and style 0, so after a failure the text
        // id and place of the hit are no longer in it.
        state_.Fill(std::move(record));
        return outcome == CStyleReplacer::Outcome::kCorrectionItems ? search_code::kReplaceRefused
                                                                    : search_code::kIllegal;
    }
    // The text is unchanged: the hit stays where it was, for a further action on it.
    record.textId = state_.textId;
    record.start = state_.start;
    record.end = state_.end;
    record.length = state_.length;
    record.replaceCount = 1;
    state_.Fill(std::move(record));
    // The layout is reset before the redraw, so that the view is not drawn from the layout made
    // with the former attributes.
    ResetLayoutAfterReplacements(*root);
    root->RedrawView(0);
    return search_code::kDone;
}

// Without an edit root there is no range to confirm: the call still reports done, but no event is
// fired.
int32_t CSrhResult::Select() {
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr) return search_code::kDone;
    // The range ends before the event goes out, so a host handling the event meets the finished
    // selection.
    static_cast<void>(root->GetCaret().EndRange());
    control_.FireRangeStatusChanged(kRangeEventType, kRangeConfirmed);
    return search_code::kDone;
}

void CSrhResult::GetString1(CMacroArgs&, CMacroValue& result) { SetStringResult(result, state_.string1); }
void CSrhResult::GetString2(CMacroArgs&, CMacroValue& result) { SetStringResult(result, state_.string2); }
void CSrhResult::GetString3(CMacroArgs&, CMacroValue& result) { SetStringResult(result, state_.string3); }
void CSrhResult::GetStyle(CMacroArgs&, CMacroValue& result) { result.SetLong(state_.style); }
void CSrhResult::GetStatus(CMacroArgs&, CMacroValue& result) { result.SetBool(state_.status != 0); }
// The long is stored as given. GetStatus shows any non-zero value as true, but ReplaceString and
// ReplaceStyle act only on exactly 1.
void CSrhResult::PutStatus(CMacroArgs& args, CMacroValue&) { state_.status = args.GetPutValue()->ToLong(); }
void CSrhResult::GetStringStatus(CMacroArgs&, CMacroValue& result) { result.SetBool(state_.stringStatus != 0); }
void CSrhResult::PutStringStatus(CMacroArgs& args, CMacroValue&) {
    // Reduced to 0 or 1, unlike the status above.
    state_.stringStatus = args.GetPutValue()->ToBool() ? 1 : 0;
}
void CSrhResult::GetStyleStatus(CMacroArgs&, CMacroValue& result) { result.SetBool(state_.styleStatus != 0); }
void CSrhResult::PutStyleStatus(CMacroArgs& args, CMacroValue&) {
    state_.styleStatus = args.GetPutValue()->ToBool() ? 1 : 0;
}
void CSrhResult::GetSearchKind(CMacroArgs&, CMacroValue& result) { result.SetLong(state_.searchKind); }
void CSrhResult::GetStartTdp(CMacroArgs&, CMacroValue& result) { result.SetLong(state_.start); }
// The stored end is the last position inside the hit, while the host gets the one behind it: a hit
// stored as 10 to 12 reads as 10 and 13.
void CSrhResult::GetEndTdp(CMacroArgs&, CMacroValue& result) { result.SetLong(state_.end + 1); }
void CSrhResult::GetErrorPosition(CMacroArgs&, CMacroValue& result) { result.SetLong(state_.errorPosition); }
void CSrhResult::GetReplaceCount(CMacroArgs&, CMacroValue& result) { result.SetLong(state_.replaceCount); }
void CSrhResult::GetPage(CMacroArgs&, CMacroValue& result) { result.SetLong(state_.page); }
void CSrhResult::GetRow(CMacroArgs&, CMacroValue& result) { result.SetLong(state_.row); }
void CSrhResult::GetColumn(CMacroArgs&, CMacroValue& result) { result.SetLong(state_.column); }
// The Call handlers pass the search code of the action to the host as the member's result, so a
// refusal arrives as a number.
void CSrhResult::CallSelect(CMacroArgs&, CMacroValue& result) { result.SetLong(Select()); }
void CSrhResult::CallJump(CMacroArgs& args, CMacroValue& result) { result.SetLong(Jump(args)); }
void CSrhResult::CallReplaceString(CMacroArgs& args, CMacroValue& result) { result.SetLong(ReplaceString(args)); }
void CSrhResult::CallReplaceStyle(CMacroArgs& args, CMacroValue& result) { result.SetLong(ReplaceStyle(args)); }

}  // namespace vlk
