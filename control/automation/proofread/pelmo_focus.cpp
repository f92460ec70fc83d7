// The focus string of the proofreading paragraph (see pelmo_focus.h).

#include "control/automation/proofread/pelmo_focus.h"

#include <algorithm>
#include <new>

#include "common/macro_string.h"
#include "control/automation/proofread/pelmo_doc_actions.h"
#include "control/automation/proofread/pelmo_hyphenations.h"
#include "control/automation/proofread/pelmo_interface.h"
#include "control/automation/proofread/pelmo_paragraph.h"
#include "control/core/shell/automation_helpers.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

CPelmoFocusString::CPelmoFocusString(CVireonControl& control, CPelmoParagraph& paragraph)
    : control_(control), live_(control), paragraph_(&paragraph) {
    // Registers range_ itself, not a copy made at each highlight, so it must stay at the same
    // address until tracking_ is released; the class is not copyable for that reason too.
    static_cast<void>(tracking_.Register(paragraph.GetOwner().GetTrackedRanges(), range_));
}

CPelmoFocusString::~CPelmoFocusString() {
    // The hyphenations object was made with a reference to this one, and a host may hold it
    // longer, so it is cut loose before this object goes.
    if (hyphenations_ != nullptr) hyphenations_->Detach();
}

void CPelmoFocusString::Detach() {
    // The child is detached while the pointer to it is still held; dropping our reference first
    // could destroy it. The paragraph pointer is cleared last, and from then on Paragraph() raises
    // the error.
    if (hyphenations_ != nullptr) hyphenations_->Detach();
    hyphenations_ = nullptr;
    hyphenationsRef_.Reset();
    tracking_.Release();
    paragraph_ = nullptr;
}

void CPelmoFocusString::RaiseIllegalCall() { control_.ThrowIllegalCall(CIPelmoIf::kIllegalCall); }

CPelmoParagraph& CPelmoFocusString::Paragraph() {
    // RaiseIllegalCall has to leave by throwing, since the next line dereferences the pointer
    // without another test.
    if (paragraph_ == nullptr) RaiseIllegalCall();
    return *paragraph_;
}

void CPelmoFocusString::ApplyPendingMarks() {
    // Cleared even when nothing is pending: once the span moves, a later Reset must not put the
    // caret behind the new span on account of marks made in the old one.
    applyOnReset_ = false;
    if (applyPending_) static_cast<void>(ApplyHyphenMarks());
}

bool CPelmoFocusString::SetOffset(int32_t offset) {
    if (paragraph_ == nullptr) return false;
    // Applying the marks walks the paragraph again, so it comes before the length is read for the
    // check. It happens even if the offset is then refused.
    ApplyPendingMarks();
    if (offset < 0 || offset > paragraph_->GetLengthValue()) return false;
    shown_ = false;
    offset_ = offset;
    // A span that no longer fits the paragraph from its new start shrinks to what does.
    length_ = std::min(length_, paragraph_->GetLengthValue() - offset_);
    return true;
}

bool CPelmoFocusString::SetLength(int32_t length) {
    if (paragraph_ == nullptr) return false;
    ApplyPendingMarks();
    // The offset is subtracted rather than added to length, so a huge length from a host cannot
    // overflow the sum. The difference is not negative as long as the offset lies within the
    // paragraph.
    if (length < 0 || length > paragraph_->GetLengthValue() - offset_) return false;
    shown_ = false;
    length_ = length;
    return true;
}

void CPelmoFocusString::SetEmpty(int32_t offset) {
    // Unlike SetOffset this applies no pending marks and leaves the shown flag alone. Without a
    // paragraph the upper bound is 0, so the offset becomes 0.
    offset_ = std::clamp(offset, 0, paragraph_ != nullptr ? paragraph_->GetLengthValue() : 0);
    length_ = 0;
}

void CPelmoFocusString::KeepWithin(int32_t length) {
    // The offset is cut first because the room for the length depends on it. A span at 6 of length
    // 3 cut to 4 units ends up at offset 4 with length 0.
    offset_ = std::clamp(offset_, 0, std::max(length, 0));
    length_ = std::clamp(length_, 0, std::max(length, 0) - offset_);
}

void CPelmoFocusString::Reset() {
    // This tests applyOnReset_, not applyPending_: ApplyHyphenMarks clears the latter alone, so
    // marks already applied by a direct call are still followed here by the caret move.
    if (applyOnReset_ && paragraph_ != nullptr) {
        applyOnReset_ = false;
        static_cast<void>(ApplyHyphenMarks());
        // The caret goes after the span whose marks were applied. The span is emptied even
        // when it cannot: the paragraph it lay in is emptied too.
        if (const int32_t end = DocEnd(); end >= 0) static_cast<void>(Owner().MoveCaret(TextId(), end));
    }
    // Comes after the marks are applied and before the span is zeroed, since DocEnd above still
    // needs the old offset and length.
    HideHighlight();
    shown_ = false;
    offset_ = 0;
    length_ = 0;
}

// ---- showing the span ----

bool CPelmoFocusString::ShowHighlight(const CALayoutRect& avoid) {
    highlight_ = true;
    shown_ = true;
    if (length_ != 0 && !IsEndHidden()) {
        // The document span is recorded before the jump because the jump reads it from range_;
        // from then on the tracked ranges keep it in step with edits.
        range_ = CPelmoTextRange{AreaKind(), TextId(), DocStart(), DocEnd(), 1};
        CPelmoDocActions* actions = Owner().GetDocActions();
        if (actions != nullptr && actions->JumpToRange(range_, avoid)) return true;
        // A highlight that could not be shown is not reported as on.
        highlight_ = false;
        return false;
    }
    HideHighlight();
    return true;
}

void CPelmoFocusString::HideHighlight() {
    highlight_ = false;
    if (paragraph_ != nullptr) Owner().HideHighlight();
}

bool CPelmoFocusString::IsEndHidden() {
    CPelmoDocActions* actions = paragraph_ != nullptr ? Owner().GetDocActions() : nullptr;
    // Without a paragraph or document actions nothing can be judged and the end counts as not
    // hidden.
    return actions != nullptr && actions->IsEndHidden(TextId(), DocEnd());
}

// ---- acting on the span ----

bool CPelmoFocusString::IsReplaceable(bool& replaceable) {
    replaceable = false;
    CPelmoParagraph::Placement placement;
    // A paragraph that cannot be placed, or a span that SpanIsUnmarked turns down, is a definite
    // no: the call succeeds with replaceable false and the document is not asked.
    if (!Paragraph().GetParaAt(placement) || !paragraph_->SpanIsUnmarked(offset_, length_)) return true;
    CPelmoDocActions* actions = Owner().GetDocActions();
    return actions != nullptr && actions->CanReplace(TextId(), DocStart(), DocEnd(), replaceable);
}

bool CPelmoFocusString::BeginMarkChange() {
    CPelmoDocActions* actions = Owner().GetDocActions();
    bool replaceable = false;
    // "Cannot tell" and "no" are treated alike here, and both leave the marks as they are.
    if (actions == nullptr || !actions->CanReplace(TextId(), DocStart(), DocEnd(), replaceable) || !replaceable) {
        return false;
    }
    return true;
}

void CPelmoFocusString::AddHyphenMark(int32_t n) {
    Paragraph();
    if (!BeginMarkChange()) return;
    // Tested after the replaceability, so on a span that may not be replaced a bad n returns
    // quietly instead of raising the error. For a length of 3, n may be 0 to 2.
    if (n < 0 || n >= length_) RaiseIllegalCall();
    // While shown, all three flags go up and the paragraph is told not to lay out at once, so a
    // run of marks costs one layout later. Otherwise they go down and each mark takes effect
    // immediately.
    applyOnReset_ = applyPending_ = redrawPending_ = shown_;
    static_cast<void>(paragraph_->InsertHyphenMark(offset_ + n, !shown_));
}

void CPelmoFocusString::ClearHyphenMarks() {
    Paragraph();
    if (!BeginMarkChange()) return;
    applyOnReset_ = applyPending_ = redrawPending_ = shown_;
    // Same deferral as in AddHyphenMark. The bounds are units of the paragraph text with the end
    // exclusive: offset 4 and length 3 give 4 and 7.
    static_cast<void>(paragraph_->DeleteHyphenMarks(offset_, offset_ + length_, !shown_));
}

bool CPelmoFocusString::ApplyHyphenMarks() {
    // Cleared before anything can fail, so a failed attempt is not repeated by the next Offset or
    // Length.
    applyPending_ = false;
    CPelmoParagraph& paragraph = Paragraph();
    CPelmoParagraph::Placement placement;
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr || !paragraph.GetParaAt(placement)) return false;
    CParaCursor cursor(root->GetLayoutState());
    if (cursor.SelectText(TextId()) == 0) return false;
    // DocEnd can lie before DocStart or be -1, for instance without a usable last unit; taking the
    // larger keeps the range from running backwards. The end is sought first so that the cursor is
    // left on the start line.
    const int32_t end = cursor.SeekCharIndex(std::max(DocEnd(), DocStart()));
    const int32_t start = cursor.SeekCharIndex(DocStart());
    if (start < 0 || end < start) return false;
    static_cast<void>(cursor.RelayoutTo(end));
    if (redrawPending_) {
        redrawPending_ = false;
        cursor.RedrawParas(end - start + 1, true, 0);
    }
    // The paragraph's text and map are taken anew, since positions worked out before the relayout
    // may no longer hold.
    if (!paragraph.Rewalk(placement)) return false;
    paragraph.MarkChanged();
    return true;
}

int32_t CPelmoFocusString::CountHyphenMarks() const {
    return paragraph_ != nullptr ? paragraph_->CountHyphenMarks(offset_, offset_ + length_) : 0;
}

int32_t CPelmoFocusString::HyphenMarkPlace(int32_t index) const {
    if (paragraph_ == nullptr || index < 1) return 0;
    // The index from the host counts from 1, the paragraph's search from 0. With offset 10 and
    // length 6, a mark found at unit 12 gives place 12 - 10 + 1 = 3; a result outside the span
    // gives 0.
    const int32_t at = paragraph_->FindHyphenMark(offset_, offset_ + length_, index - 1);
    return at >= offset_ && at < offset_ + length_ ? at - offset_ + 1 : 0;
}

CPelmoHyphenations* CPelmoFocusString::GetHyphenationsObject() {
    if (hyphenations_ == nullptr && paragraph_ != nullptr) {
        auto* made = new (std::nothrow) CPelmoHyphenations(control_, *this);
        if (made == nullptr) return nullptr;
        hyphenations_ = made;
        // The reference from new is handed over to hyphenationsRef_, which owns the object;
        // hyphenations_ is a typed view of the same object and must be cleared together with it.
        hyphenationsRef_ = kelto::AdoptDispatch(made);
    }
    return hyphenations_;
}

// ---- members ----

void CPelmoFocusString::GetOffset(CMacroArgs&, CMacroValue& result) { result.SetLong(offset_); }

void CPelmoFocusString::PutOffset(CMacroArgs& args, CMacroValue&) {
    if (!SetOffset(args.GetPutValue()->ToLong())) RaiseIllegalCall();
}

void CPelmoFocusString::GetLength(CMacroArgs&, CMacroValue& result) { result.SetLong(length_); }

void CPelmoFocusString::PutLength(CMacroArgs& args, CMacroValue&) {
    if (!SetLength(args.GetPutValue()->ToLong())) RaiseIllegalCall();
}

void CPelmoFocusString::GetReplacability(CMacroArgs&, CMacroValue& result) {
    bool replaceable = false;
    // Both halves are needed: a test that could not be made is reported to the host as not
    // replaceable.
    result.SetBool(IsReplaceable(replaceable) && replaceable ? 1 : 0);
}

void CPelmoFocusString::GetHighlight(CMacroArgs&, CMacroValue& result) { result.SetBool(highlight_ ? 1 : 0); }

void CPelmoFocusString::PutHighlight(CMacroArgs& args, CMacroValue&) {
    const bool on = args.GetPutValue()->ToBool();
    Paragraph();
    // Acts on a change of state alone: putting True while the highlight is on does not jump again.
    if (on && !highlight_) {
        static_cast<void>(ShowHighlight(CALayoutRect{}));
    } else if (!on && highlight_) {
        HideHighlight();
    }
}

void CPelmoFocusString::GetHyphenations(CMacroArgs&, CMacroValue& result) {
    if (CPelmoHyphenations* made = GetHyphenationsObject()) result.SetObject(&made->DispatchPart(), kelto::macro_ref::kAddRef);
}

void CPelmoFocusString::CallJump(CMacroArgs& args, CMacroValue&) {
    const int32_t left = args.GetItem(0)->ToLong();
    const int32_t top = args.GetItem(1)->ToLong();
    const int32_t width = args.GetItem(2)->ToLong();
    const int32_t height = args.GetItem(3)->ToLong();
    Paragraph();
    // Computed in 64 bits: a host's far corner never wraps round.
    const auto clampedSum = [](int32_t a, int32_t b) {
        return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, INT32_MIN, INT32_MAX));
    };
    const CALayoutRect avoid{left, top, clampedSum(left, width), clampedSum(top, height)};
    Owner().JournalPosition();
    static_cast<void>(ShowHighlight(avoid));
}

void CPelmoFocusString::CallReplace(CMacroArgs& args, CMacroValue&) {
    CMacroString holder;
    args.GetItem(0)->ToString(holder);
    const bool followingSpace = !IsMissing(args, 1) && args.GetItem(1)->ToBool();
    CPelmoParagraph& paragraph = Paragraph();
    // Remembered before HideHighlight clears the flag, so that the highlight can be put back on
    // the new string at the end.
    const bool highlighted = highlight_;
    Owner().JournalPosition();
    if (highlighted) HideHighlight();
    // The placement is taken before the document changes and handed to Rewalk afterwards, so the
    // same paragraph can be walked again once its text has changed.
    CPelmoParagraph::Placement placement;
    CPelmoDocActions* actions = Owner().GetDocActions();
    if (actions == nullptr || !paragraph.GetParaAt(placement)) return;
    if (!actions->Replace(TextId(), DocStart(), DocEnd(), holder.View(), true, followingSpace)) return;
    if (!paragraph.Rewalk(placement)) return;
    paragraph.MarkChanged();
    // The paragraph is walked again: the new string's span is kept within it.
    length_ = std::clamp(static_cast<int32_t>(holder.View().size()), 0, std::max(paragraph.GetLengthValue() - offset_, 0));
    if (highlighted && !ShowHighlight(CALayoutRect{})) return;
    // DocEnd is worked out from the new length and the rewalked map, so the caret lands behind the
    // inserted string rather than at the old end.
    if (const int32_t end = DocEnd(); end >= 0) static_cast<void>(Owner().MoveCaret(TextId(), end));
}

void CPelmoFocusString::CallSetRuby(CMacroArgs& args, CMacroValue&) {
    CMacroString holder;
    args.GetItem(0)->ToString(holder);
    CPelmoParagraph& paragraph = Paragraph();
    if (length_ == 0) return;
    CPelmoParagraph::Placement placement;
    CPelmoDocActions* actions = Owner().GetDocActions();
    if (actions == nullptr || !paragraph.GetParaAt(placement)) return;
    if (!actions->SetRuby(TextId(), DocStart(), DocEnd(), holder.View())) return;
    // The ruby changes the document behind the paragraph's map, so DocEnd may be used again only
    // after this walk.
    if (!paragraph.Rewalk(placement)) return;
    paragraph.MarkChanged();
    if (const int32_t end = DocEnd(); end >= 0) static_cast<void>(Owner().MoveCaret(TextId(), end));
}

void CPelmoFocusString::CallIsExecutable(CMacroArgs& args, CMacroValue& result) {
    const int16_t type = args.GetItem(0)->ToShort();
    Paragraph();
    CPelmoDocActions* actions = Owner().GetDocActions();
    // The paragraph being gone raises the error above, while missing document actions give -1, the
    // same answer as a span that cannot be reached.
    result.SetLong(actions != nullptr ? actions->TestExecutable(TextId(), DocStart(), DocEnd(), type) : -1);
}

// ---- the units around the span ----

std::u16string CPelmoFocusString::GetPreceding(int32_t n) const {
    n = std::max(n, 0);
    const std::u16string_view text = paragraph_ != nullptr ? paragraph_->GetText() : std::u16string_view{};
    const int32_t offset = std::clamp(offset_, 0, static_cast<int32_t>(text.size()));
    const int32_t taken = std::min(offset, n);
    // The padding goes in front so that the last unit is the one right before the span: at offset
    // 2 with n = 5 the result is three spaces and then units 0 and 1.
    std::u16string units(static_cast<size_t>(n - taken), u' ');
    units.append(text.substr(static_cast<size_t>(offset - taken), static_cast<size_t>(taken)));
    return units;
}

std::u16string CPelmoFocusString::GetFollowing(int32_t n) const {
    n = std::max(n, 0);
    const std::u16string_view text = paragraph_ != nullptr ? paragraph_->GetText() : std::u16string_view{};
    const auto from = static_cast<size_t>(std::clamp(offset_ + length_, 0, static_cast<int32_t>(text.size())));
    // In a text of 10 units with a span ending at 8, n = 4 copies units 8 and 9, and the resize
    // adds two spaces. The clamp on from keeps substr within the text.
    std::u16string units(text.substr(from, std::min(static_cast<size_t>(n), text.size() - from)));
    units.resize(static_cast<size_t>(n), u' ');
    return units;
}

int32_t CPelmoFocusString::DocStart() const { return paragraph_ != nullptr ? paragraph_->DocStartOf(offset_) : -1; }

int32_t CPelmoFocusString::DocEnd() const {
    // The end is mapped from the last unit of the span, not from the unit after it: offset 3 and
    // length 2 ask for unit 4. What follows the span in the document therefore stays outside it.
    return paragraph_ != nullptr ? paragraph_->DocPosOf(offset_ + length_ - 1, false) : -1;
}

}  // namespace vlk
