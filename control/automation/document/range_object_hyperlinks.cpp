// The range object's hyperlink members: each runs one operation of a hyperlink handler over the
// range, and every listed range follows what it changed.

#include <string>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "control/automation/document/range_object.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/range_unit.h"
#include "control/fieldhandlers/hyperlink_handler.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

// The argument's text, and whether it was given at all.
bool HyperlinkTextArgument(CMacroArgs& args, int32_t index, std::u16string& text) {
    text.clear();
    // The count is tested first, so GetItem runs only for an index below it. With one argument
    // given, index 1 stops here and leaves the text empty.
    if (args.GetCount() <= index || kelto::IsEmptyValue(*args.GetItem(index))) return false;
    kelto::CMacroString holder;
    args.GetItem(index)->ToString(holder);
    text.assign(holder.View());
    return true;
}

void SetHyperlinkText(kelto::MacroArray& elements, std::u16string name, const std::u16string& text) {
    kelto::CMacroString holder;
    holder.AppendChars(text.data(), static_cast<uint32_t>(text.size()));
    elements.Slot(std::move(name)).SetString(holder);
}

// The listed unit takes the characters [start, end) as its range and its mark.
void FollowNewCaption(CEditRange& list, const CRangeUnit* range, int32_t start, int32_t end) {
    // The unit is found by its address, not its position, so a range that is not in the list
    // changes nothing.
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        if (list.GetItem(i) != range) continue;
        CRangeUnit* unit = list.GetItem(i, false);
        // The old marks go before the new span is resolved. If ResolveSpan does not return 1, the
        // unit stays without marks.
        unit->ClearMarks();
        if (unit->ResolveSpan(start, end) == 1) static_cast<void>(unit->MergeAndMark());
        return;
    }
}

}  // namespace

// Builds a handler over the range and hands it to the operation. Returns -1 when there is no
// range, live control or edit root, which callers tell apart from the operation's own result. With
// change set, the work runs inside RunRangeEdit, and a run that this reports as failed counts as
// 0.
template <class Operation>
int CRangeObject::RunHyperlinkOperation(Operation&& operation, bool change) {
    if (range_ == nullptr || !live_.IsLive()) return -1;
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr) return -1;
    CDocumentModel* model = GetDocumentModel(control_);
    int done = 0;
    const auto run = [&] {
        CHyperLinkHandler handler(*root, *range_, model != nullptr ? model->GetHyperlinkAddressTable(1) : nullptr);
        done = operation(handler);
        int32_t start = 0, end = 0;
        // This stays inside run, so for a change the range moves to the new caption within the
        // same edit.
        if (handler.GetNewCaptionSpan(start, end)) FollowNewCaption(root->GetRanges(), range_, start, end);
    };
    if (!change) {
        run();
        return done;
    }
    return RunRangeEdit(*root, true, run) ? done : 0;
}

// A missing address or sub-address reaches the handler as empty text, because the helper's answer
// is dropped here.
void CRangeObject::SetHyperlink(CMacroArgs& args, CMacroValue& result) {
    std::u16string address, subAddress;
    static_cast<void>(HyperlinkTextArgument(args, 0, address));
    static_cast<void>(HyperlinkTextArgument(args, 1, subAddress));
    const int done = RunHyperlinkOperation(
        [&](CHyperLinkHandler& handler) { return handler.ApplyToRange(address, subAddress); }, true);
    // On -1 the result is left untouched; otherwise only 1 gives true.
    if (done >= 0) result.SetBool(done == 1);
}

void CRangeObject::CancelHyperlink(CMacroArgs&, CMacroValue& result) {
    const int done = RunHyperlinkOperation([](CHyperLinkHandler& handler) { return handler.CancelToText(); }, true);
    if (done >= 0) result.SetBool(done == 1);
}

void CRangeObject::HasHyperlink(CMacroArgs&, CMacroValue& result) {
    const int done = RunHyperlinkOperation([](CHyperLinkHandler& handler) { return handler.HasSingleInRange(); }, false);
    if (done >= 0) result.SetBool(done == 1);
}

void CRangeObject::GetHyperlink(CMacroArgs&, CMacroValue& result) {
    CHyperLinkSettings settings;
    const int done = RunHyperlinkOperation(
        [&](CHyperLinkHandler& handler) { return handler.GetInfoInRange(settings); }, false);
    // Both -1 and an operation that did not return 1 leave the result without an array.
    if (done != 1) return;
    result.MakeArray();
    kelto::MacroArray& elements = *result.GetArray();
    SetHyperlinkText(elements, u"Caption", settings.caption);
    SetHyperlinkText(elements, u"Address", settings.address);
    SetHyperlinkText(elements, u"SubAddress", settings.subAddress);
}

void CRangeObject::ChangeHyperlink(CMacroArgs& args, CMacroValue& result) {
    CHyperLinkSettings settings;
    // The flags tell the handler which texts were given. With only the second argument present
    // they hold just kSetAddress, and the empty caption is not flagged for setting.
    uint32_t flags = 0;
    if (HyperlinkTextArgument(args, 0, settings.caption)) flags |= CHyperLinkHandler::kSetCaption;
    if (HyperlinkTextArgument(args, 1, settings.address)) flags |= CHyperLinkHandler::kSetAddress;
    if (HyperlinkTextArgument(args, 2, settings.subAddress)) flags |= CHyperLinkHandler::kSetSubAddress;
    // With no argument given, the lambda returns 0 without calling SetInfoInRange, and change is
    // false, so no edit is opened and the macro gets false.
    const int done = RunHyperlinkOperation(
        [&](CHyperLinkHandler& handler) { return flags != 0 ? handler.SetInfoInRange(settings, flags) : 0; }, flags != 0);
    if (done >= 0) result.SetBool(done == 1);
}

}  // namespace vlk
