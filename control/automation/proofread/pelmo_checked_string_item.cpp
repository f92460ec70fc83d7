// One finding of the proofreading engine (see pelmo_checked_string_item.h).

#include "control/automation/proofread/pelmo_checked_string_item.h"

#include <algorithm>

#include "common/macro_string.h"
#include "control/automation/proofread/pelmo_checked_strings.h"
#include "control/automation/proofread/pelmo_doc_actions.h"
#include "control/automation/proofread/pelmo_interface.h"
#include "control/automation/proofread/pelmo_targets.h"
#include "control/core/shell/automation_helpers.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

// Stands in range_.end for a span whose text went. An empty span has its end equal to its start
// instead, so the two cases stay apart.
constexpr int32_t kGone = -1;
// The text walk's placeholder of an item of type 48, shown to the host as a space.
constexpr char16_t kPlaceholder = 0x0015;

// Works on its own copy, so the stored context keeps its placeholders; one character replaces one,
// and the length stays the same.
std::u16string Shown(std::u16string text) {
    std::replace(text.begin(), text.end(), kPlaceholder, u' ');
    return text;
}

std::u16string StringArgument(CMacroArgs& args, uint32_t index) {
    kelto::CMacroString holder;
    args.GetItem(index)->ToString(holder);
    // Copied out because the view points into holder, which ends with this function.
    return std::u16string(holder.View());
}

}  // namespace

CPelmoCheckedStringItem::CPelmoCheckedStringItem(CVireonControl& control, CPelmoItemArray& array)
    : control_(control), live_(control), array_(&array) {}

// A redraw still owed from Replace is done here at the latest; Redraw itself checks that the
// control lives.
CPelmoCheckedStringItem::~CPelmoCheckedStringItem() { Redraw(); }

// The way to the interface leads through the array and its collection, so it ends when the item is
// detached, when the control is gone or when the collection has let go of its owner. Callers must
// expect null.
CIPelmoIf* CPelmoCheckedStringItem::Interface() const {
    return array_ != nullptr && live_.IsLive() ? array_->GetCollection().GetOwner() : nullptr;
}

// The gate for the document operations: each of them asks here anew and gives up on null, so no
// pointer is kept across calls.
CPelmoDocActions* CPelmoCheckedStringItem::DocActions() const {
    CIPelmoIf* owner = Interface();
    return owner != nullptr ? owner->GetDocActions() : nullptr;
}

// Also used to refill an item that is already tracked. The new span is then written into the same
// range_ that was registered, so the registration is made once and goes on serving the new
// positions.
void CPelmoCheckedStringItem::Fill(const CPelmoTextRange& range, std::u16string_view preceding, std::u16string_view following) {
    try {
        preceding_.assign(preceding);
        following_.assign(following);
    } catch (const std::bad_alloc&) {
        control_.ThrowOutOfMemory();
    }
    range_ = range;
    range_.set = 1;
    if (CIPelmoIf* owner = Interface(); owner != nullptr && !tracking_.IsRegistered()) {
        if (!tracking_.Register(owner->GetTrackedRanges(), range_)) control_.ThrowOutOfMemory();
    }
}

void CPelmoCheckedStringItem::Detach() {
    // Comes before the release because afterwards edits no longer move the span, and its positions
    // could miss the replaced text.
    Redraw();
    tracking_.Release();
    array_ = nullptr;
}

void CPelmoCheckedStringItem::Redraw() {
    if (range_.start < 0 || !redrawAfterReplace_) return;
    // Cleared before the steps that can fail, so a redraw that cannot be done is dropped and not
    // tried again.
    redrawAfterReplace_ = false;
    CEditPublic* root = live_.IsLive() ? GetEditRoot(control_) : nullptr;
    if (root == nullptr) return;
    CParaCursor cursor(root->GetLayoutState());
    if (cursor.SelectText(range_.textId) == 0) return;
    // The end is sought first so that the cursor is left on the paragraph of the start, where the
    // layout and the redraw begin. With the end in paragraph 7 and the start in paragraph 5, three
    // paragraphs are redrawn. A span whose text went falls back to the paragraph at its start.
    const int32_t last = cursor.SeekCharIndex(range_.end != kGone ? range_.end : range_.start);
    const int32_t first = last >= 0 ? cursor.SeekCharIndex(range_.start) : -1;
    if (first < 0 || first > last) return;
    static_cast<void>(cursor.RelayoutTo(last));
    cursor.RedrawParas(last - first + 1, true, 0);
}

bool CPelmoCheckedStringItem::IsEndHidden() const {
    CPelmoDocActions* actions = DocActions();
    if (range_.end == kGone || actions == nullptr) return true;
    CPelmoDocActions::Visibility code = CPelmoDocActions::kShown;
    // A check that fails counts as hidden. A false answer therefore also tells the caller that the
    // span has its text and that DocActions() is not null.
    return !actions->CheckShown(range_.textId, range_.start, range_.end, code) || code == CPelmoDocActions::kEndHidden;
}

void CPelmoCheckedStringItem::ShowHighlight() {
    // Set first and taken back by HideHighlight when the span cannot be shown, so a failed request
    // also removes a highlight shown earlier.
    highlight_ = true;
    if (IsEndHidden()) {
        HideHighlight();
        return;
    }
    // DocActions() needs no null check here, because IsEndHidden answers true without it.
    static_cast<void>(DocActions()->JumpTo(range_.textId, range_.start, range_.end));
}

void CPelmoCheckedStringItem::HideHighlight() {
    // The flag is cleared even when the document can no longer be reached, so the host does not
    // read a stale highlight.
    highlight_ = false;
    if (CPelmoDocActions* actions = DocActions()) actions->HideHighlight();
}

// Replaces the text in three steps: an existing highlight is taken down, the document does the
// replacement, and the highlight is put up again over the span as it then stands. An empty span is
// accepted, unlike in CallSetRuby.
bool CPelmoCheckedStringItem::Replace(std::u16string_view text) {
    CPelmoDocActions* actions = DocActions();
    if (range_.end == kGone || actions == nullptr) return false;
    const bool wasHighlighted = highlight_;
    if (wasHighlighted) HideHighlight();
    // The span follows the replacement through the tracked ranges.
    if (!actions->Replace(range_.textId, range_.start, range_.end, text, wasHighlighted, false)) return false;
    if (wasHighlighted) {
        ShowHighlight();
        // range_ has been moved by the replacement, so this is the new end; the test skips the
        // caret when no text of the span is left.
        if (range_.end >= 0) static_cast<void>(Interface()->MoveCaret(range_.textId, range_.end));
    }
    // Without a highlight the redraw is left to a later Redraw call, so a host can replace many
    // findings and redraw afterwards through the collection.
    redrawAfterReplace_ = !wasHighlighted;
    return true;
}

// ---- members ----

void CPelmoCheckedStringItem::GetTargetNo(CMacroArgs&, CMacroValue& result) {
    const bool known = range_.areaKind >= CPelmoArea::kBody && range_.areaKind <= CPelmoArea::kLayoutBox;
    result.SetShort(static_cast<int16_t>(known ? range_.areaKind : -1));
}

void CPelmoCheckedStringItem::GetPageNo(CMacroArgs&, CMacroValue& result) {
    CIPelmoIf* owner = Interface();
    // The interface counts pages from 0 and gives -1 for none, so the first page becomes 1 and an
    // unknown or unreachable one becomes 0.
    result.SetLong((owner != nullptr ? owner->GetPageOf(range_.textId, range_.start) : -1) + 1);
}

void CPelmoCheckedStringItem::GetLineNo(CMacroArgs&, CMacroValue& result) {
    CIPelmoIf* owner = Interface();
    // In the body the paragraph is counted within its page, elsewhere within the whole text.
    const bool wholeText = range_.areaKind != CPelmoArea::kBody;
    result.SetLong((owner != nullptr ? owner->GetLineOf(wholeText, range_.textId, range_.start) : -1) + 1);
}

void CPelmoCheckedStringItem::GetReplacability(CMacroArgs&, CMacroValue& result) {
    CPelmoDocActions* actions = DocActions();
    bool replaceable = false;
    // A query that fails may have written its output already, so the answer is set back to false.
    if (range_.end != kGone && actions != nullptr && !actions->CanReplace(range_.textId, range_.start, range_.end, replaceable)) {
        replaceable = false;
    }
    result.SetBool(replaceable ? 1 : 0);
}

void CPelmoCheckedStringItem::GetPrecedingString(CMacroArgs&, CMacroValue& result) { SetStringResult(result, Shown(preceding_)); }

void CPelmoCheckedStringItem::GetFollowingString(CMacroArgs&, CMacroValue& result) { SetStringResult(result, Shown(following_)); }

void CPelmoCheckedStringItem::GetHighlight(CMacroArgs&, CMacroValue& result) { result.SetBool(highlight_ ? 1 : 0); }

void CPelmoCheckedStringItem::PutHighlight(CMacroArgs& args, CMacroValue&) {
    const bool on = args.GetPutValue()->ToBool();
    // Acts on a change alone: putting true on a highlighted finding does not scroll to it again,
    // whereas CallJump does.
    if (on && !highlight_) {
        ShowHighlight();
    } else if (!on && highlight_) {
        HideHighlight();
    }
}

void CPelmoCheckedStringItem::CallJump(CMacroArgs& args, CMacroValue&) {
    // The host's rectangle (Left, Top, Width, Height) is read as the member asks; the jump
    // scrolls the span into view.
    for (uint32_t index = 0; index < 4; ++index) static_cast<void>(args.GetItem(index)->ToLong());
    ShowHighlight();
}

// A refused replacement is not reported to the host, which can ask GetReplacability beforehand.
void CPelmoCheckedStringItem::CallReplace(CMacroArgs& args, CMacroValue&) { static_cast<void>(Replace(StringArgument(args, 0))); }

void CPelmoCheckedStringItem::CallSetRuby(CMacroArgs& args, CMacroValue&) {
    const std::u16string reading = StringArgument(args, 0);
    CPelmoDocActions* actions = DocActions();
    // A ruby needs text to stand on, so an empty span such as 10 to 10 is refused along with one
    // whose text went.
    if (range_.end == kGone || range_.end <= range_.start || actions == nullptr) return;
    static_cast<void>(actions->SetRuby(range_.textId, range_.start, range_.end, reading));
}

void CPelmoCheckedStringItem::CallIsExecutable(CMacroArgs& args, CMacroValue& result) {
    const int16_t type = args.GetItem(0)->ToShort();
    CPelmoDocActions* actions = DocActions();
    // -1 is given without asking the document when the span's text went or the document cannot be
    // reached.
    const int32_t answer = range_.end == kGone || actions == nullptr
                               ? -1
                               : actions->TestExecutable(range_.textId, range_.start, range_.end, type);
    result.SetLong(answer);
}

}  // namespace vlk
