// By-index forms of the frame properties: each looks the frame up like GetFrame and answers
// the stated default, or does nothing, for an index that names no frame.
#include "control/frames/doc_frame_table.h"

#include "control/frames/client_document.h"
#include "control/frames/embed_doc_frame.h"

namespace vlk {

namespace {

// Lets callers that hold only a frame's index read and change its properties, with a fresh lookup
// in each call. Plain getters hand the frame found, or null, to ReadOr with a fallback; those that
// return pointers, fill outputs or need an embedded frame test it themselves. The fallbacks differ
// by property, so a caller has to know which value means no frame. Most setters just pass the
// value on, but SetOffset adjusts it by frame kind and SetName checks it against the other frames
// of the table.
template <class Result, class Read>
Result ReadOr(const CDocFrame* frame, Result fallback, Read read) {
    // The type of the fallback decides the result type, which is why callers write int16_t{0} and
    // not 0; the frame's own answer is cast to it.
    return frame != nullptr ? static_cast<Result>(read(*frame)) : fallback;
}

}  // namespace

int32_t CDocFrameTable::GetPrevLink(int32_t index) const {
    // -1 is also the value of a frame with no link on that side, so the answer does not tell a
    // missing frame from an unlinked one.
    return ReadOr(GetFrame(index), -1, [](const CDocFrame& f) { return f.GetPrevLink(); });
}

int32_t CDocFrameTable::GetNextLink(int32_t index) const {
    return ReadOr(GetFrame(index), -1, [](const CDocFrame& f) { return f.GetNextLink(); });
}

int16_t CDocFrameTable::GetFrameType(int32_t index) const {
    return ReadOr(GetFrame(index), int16_t{0}, [](const CDocFrame& f) { return f.GetType(); });
}

int16_t CDocFrameTable::GetTextAlign(int32_t index) const {
    return ReadOr(GetFrame(index), int16_t{0}, [](const CDocFrame& f) { return f.GetTextAlign(); });
}

int32_t CDocFrameTable::GetTextMargin(int32_t index) const {
    return ReadOr(GetFrame(index), 0, [](const CDocFrame& f) { return f.GetTextMargin(); });
}

int16_t CDocFrameTable::GetPageFrameBase(int32_t index) const {
    return ReadOr(GetFrame(index), int16_t{0}, [](const CDocFrame& f) { return f.GetPageFrameBase(); });
}

bool CDocFrameTable::MayLeaveArea(int32_t index) const {
    return ReadOr(GetFrame(index), false, [](const CDocFrame& f) { return f.MayLeaveArea(); });
}

int16_t CDocFrameTable::GetHAlign(int32_t index) const {
    return ReadOr(GetFrame(index), int16_t{0}, [](const CDocFrame& f) { return f.GetHAlign(); });
}

int16_t CDocFrameTable::GetVAlign(int32_t index) const {
    return ReadOr(GetFrame(index), int16_t{0}, [](const CDocFrame& f) { return f.GetVAlign(); });
}

int32_t CDocFrameTable::GetHOffset(int32_t index) const {
    return ReadOr(GetFrame(index), 0, [](const CDocFrame& f) { return f.GetHOffset(); });
}

int32_t CDocFrameTable::GetVOffset(int32_t index) const {
    return ReadOr(GetFrame(index), 0, [](const CDocFrame& f) { return f.GetVOffset(); });
}

int32_t CDocFrameTable::GetWidth(int32_t index) const {
    // -1 marks a missing frame here and in GetHeight, whereas the GetFrameSize forms answer a
    // default FrameBoxSize or leave the outputs alone.
    return ReadOr(GetFrame(index), -1, [](const CDocFrame& f) { return f.GetWidth(); });
}

int32_t CDocFrameTable::GetHeight(int32_t index) const {
    return ReadOr(GetFrame(index), -1, [](const CDocFrame& f) { return f.GetHeight(); });
}

int32_t CDocFrameTable::IsNotPrinted(int32_t index) const {
    // The fallback is 1, not 0: a missing frame counts as one that is not printed.
    return ReadOr(GetFrame(index), 1, [](const CDocFrame& f) { return f.IsNotPrinted(); });
}

uint16_t CDocFrameTable::GetFrameKind(int32_t index) const {
    // 0xFFFF rather than 0 stands for no frame, so compare with it before using the kind.
    return ReadOr(GetFrame(index), uint16_t{0xFFFF}, [](const CDocFrame& f) { return f.GetKind(); });
}

int32_t CDocFrameTable::GetFrameZOrder(int32_t index) const {
    return ReadOr(GetFrame(index), 0, [](const CDocFrame& f) { return f.GetZOrder(); });
}

int32_t CDocFrameTable::IsFrontLayer(int32_t index) const {
    // Any nonzero layer is reduced to 1, so the result is a yes or no and not the layer itself.
    return ReadOr(GetFrame(index), 0, [](const CDocFrame& f) { return f.GetLayer() != 0 ? 1 : 0; });
}

int32_t CDocFrameTable::GetFrameCapabilityA(int32_t index) const {
    return ReadOr(GetFrame(index), 0, [](const CDocFrame& f) { return f.CapabilityA(); });
}

int32_t CDocFrameTable::GetFrameCapabilityB(int32_t index) const {
    return ReadOr(GetFrame(index), 0, [](const CDocFrame& f) { return f.CapabilityB(); });
}

int32_t CDocFrameTable::IsFrameChained(int32_t index) const {
    // One link is enough. The head of a chain, with previous -1 and next 5, answers 1, and so does
    // the tail; a frame with -1 on both sides answers 0.
    return ReadOr(GetFrame(index), 0, [](const CDocFrame& f) { return f.GetPrevLink() != -1 || f.GetNextLink() != -1 ? 1 : 0; });
}

int32_t CDocFrameTable::GetFrameTextStoreId(int32_t index) const {
    return ReadOr(GetFrame(index), -1, [](const CDocFrame& f) { return f.GetTextStoreId(); });
}

CFrameTextFormat* CDocFrameTable::GetFrameBoxRecord(int32_t index) const {
    CDocFrame* frame = GetFrame(index);
    return frame != nullptr ? frame->GetBoxRecord() : nullptr;
}

FrameBoxSize CDocFrameTable::GetFrameSize(int32_t index) const {
    const CDocFrame* frame = GetFrame(index);
    return frame != nullptr ? FrameBoxSize{frame->GetWidth(), frame->GetHeight()} : FrameBoxSize{};
}

void CDocFrameTable::GetFrameSize(int32_t index, int32_t& width, int32_t& height) const {
    // Both outputs keep their old values when the index names no frame, and nothing reports it, so
    // set them before the call.
    if (const CDocFrame* frame = GetFrame(index)) {
        width = frame->GetWidth();
        height = frame->GetHeight();
    }
}

CFrameDecoration* CDocFrameTable::GetDecoration(int32_t index) const {
    const CDocFrame* frame = GetFrame(index);
    return frame != nullptr ? frame->GetDecoration() : nullptr;
}

// A frame that reports a baseline offset answers 3 whatever base is stored in it; the offset
// itself is thrown away, as only the fact that there is one matters here. Otherwise the stored
// base is returned.
int16_t CDocFrameTable::GetEffectiveCharFrameBase(int32_t index) {
    CDocFrame* frame = GetFrame(index);
    if (frame == nullptr) return 0;
    constexpr int16_t kOnBaseline = 3;
    int32_t offset = 0;
    return frame->GetBaselineOffset(offset) != 0 ? kOnBaseline : frame->GetCharFrameBase();
}

void CDocFrameTable::GetName(int32_t index, char16_t* buffer) const {
    // The buffer is not touched for a missing frame, so the caller should clear it first, as
    // WriteFrameNames does with its array of kFrameNameUnits + 1 units.
    if (const CDocFrame* frame = GetFrame(index)) frame->GetName(buffer);
}

int32_t CDocFrameTable::GetBaselineOffsetIf(int32_t index, int32_t& out, int32_t mode) {
    CDocFrame* frame = GetFrame(index);
    // A 0 for a missing frame leaves out unwritten.
    return frame != nullptr ? frame->GetBaselineOffsetIf(out, mode) : 0;
}

CHyperlinkRecord* CDocFrameTable::GetHyperlinkRecord(int32_t index) const {
    CDocFrame* frame = GetFrame(index);
    // Null covers both a missing frame and a frame that has no such record to give, and callers
    // must test for it; the two getters below answer the same way.
    return frame != nullptr ? frame->GetHyperlinkRecord() : nullptr;
}

CClickableMapRecord* CDocFrameTable::GetClickableMapRecord(int32_t index) const {
    CDocFrame* frame = GetFrame(index);
    return frame != nullptr ? frame->GetClickableMapRecord() : nullptr;
}

CSourceRecord* CDocFrameTable::GetSourceRecord(int32_t index) const {
    CDocFrame* frame = GetFrame(index);
    return frame != nullptr ? frame->GetSourceRecord() : nullptr;
}

uint16_t CDocFrameTable::GetFrameOleState(int32_t index) const {
    // The cast gives null for a missing frame and for one that is not an embedded frame, so both
    // answer 0.
    const auto* frame = dynamic_cast<const CEmbedDocFrame*>(GetFrame(index));
    if (frame == nullptr) return 0;
    const CVadFrameInfo* item = frame->GetOleItem(false);
    // An item active in place overrides the frame's own placement value with 3; a frame without an
    // item falls through to that value.
    return item != nullptr && item->IsInPlaceActive() ? 3 : frame->GetPlacementValue();
}

void CDocFrameTable::SetFrameOption(int32_t index, uint16_t value) {
    // Frames of other classes have no such option and are passed over silently.
    if (auto* frame = dynamic_cast<CEmbedDocFrame*>(GetFrame(index))) frame->SetFrameOption(value);
}

int32_t CDocFrameTable::HitTestLink(int32_t index, const FramePoint& point, const char16_t*& address, const char16_t*& subAddress) {
    CDocFrame* frame = GetFrame(index);
    // On a missing frame the result is 0 and neither address pointer is set, so read them only
    // after a nonzero answer.
    return frame != nullptr ? frame->HitTestLink(point, address, subAddress) : 0;
}

// ---- setters ----

void CDocFrameTable::SetTextAlign(int32_t index, int16_t value) {
    if (CDocFrame* frame = GetFrame(index)) frame->SetTextAlign(value);
}

void CDocFrameTable::SetTextAlignAsDecoration(int32_t index, int16_t value) {
    if (CDocFrame* frame = GetFrame(index)) frame->SetTextAlignAsDecoration(value);
}

void CDocFrameTable::SetTextMargin(int32_t index, int32_t value) {
    if (CDocFrame* frame = GetFrame(index)) frame->SetTextMargin(value);
}

void CDocFrameTable::SetType(int32_t index, int16_t value) {
    if (CDocFrame* frame = GetFrame(index)) frame->SetType(value);
}

void CDocFrameTable::SetPageFrameBase(int32_t index, int16_t value) {
    if (CDocFrame* frame = GetFrame(index)) frame->SetPageFrameBase(value);
}

void CDocFrameTable::SetCharFrameBase(int32_t index, int16_t value) {
    if (CDocFrame* frame = GetFrame(index)) frame->SetCharFrameBase(value);
}

void CDocFrameTable::SetHAlign(int32_t index, int16_t value) {
    if (CDocFrame* frame = GetFrame(index)) frame->SetHAlign(value);
}

void CDocFrameTable::SetVAlign(int32_t index, int16_t value) {
    if (CDocFrame* frame = GetFrame(index)) frame->SetVAlign(value);
}

void CDocFrameTable::SetHOffset(int32_t index, int32_t value) {
    if (CDocFrame* frame = GetFrame(index)) frame->SetHOffset(value);
}

void CDocFrameTable::SetVOffset(int32_t index, int32_t value) {
    if (CDocFrame* frame = GetFrame(index)) frame->SetVOffset(value);
}

void CDocFrameTable::SetOffset(int32_t index, const FramePoint& point) {
    CDocFrame* frame = GetFrame(index);
    if (frame == nullptr) return;
    const bool figure = frame->GetKind() == CDocFrame::kFigure;
    // Each coordinate is limited by itself, and only for frames that are not figures: (-5, 20) is
    // stored as (0, 20) for a text frame but as (-5, 20) for a figure. SetHOffset and SetVOffset
    // hand their value to the frame without this step.
    frame->SetOffset(figure || point.x >= 0 ? point.x : 0, figure || point.y >= 0 ? point.y : 0);
}

void CDocFrameTable::SetSize(int32_t index, int32_t width, int32_t height) {
    if (CDocFrame* frame = GetFrame(index)) frame->SetSize(width, height);
}

void CDocFrameTable::SetWidth(int32_t index, int32_t value) {
    if (CDocFrame* frame = GetFrame(index)) frame->SetWidth(value);
}

void CDocFrameTable::SetHeight(int32_t index, int32_t value) {
    if (CDocFrame* frame = GetFrame(index)) frame->SetHeight(value);
}

void CDocFrameTable::SetPrint(int32_t index, int32_t print) {
    if (CDocFrame* frame = GetFrame(index)) frame->SetPrint(print);
}

void CDocFrameTable::ChangePrint(int32_t index, int32_t print) {
    if (CDocFrame* frame = GetFrame(index)) frame->ChangePrint(print);
}

int32_t CDocFrameTable::SetName(int32_t index, const char16_t* name) {
    CDocFrame* frame = GetFrame(index);
    if (frame == nullptr) return 0;
    // An empty name counts as success but changes nothing, so this call cannot remove a name the
    // frame already has.
    if (name == nullptr || name[0] == 0) return 1;
    // A name that fills all kFrameNameUnits units is accepted if a terminator follows; one that
    // runs on is refused, not cut short. The unit after the limit is read only when the length has
    // reached it.
    if (FrameNameLength(name) == kFrameNameUnits && name[kFrameNameUnits] != 0) return 0;
    for (const auto& other : frames_) {
        // Names have to differ only among frames of the same kind, so a figure and a text frame
        // may share one. The frame itself is left out of the search, which lets it be given its
        // present name again.
        if (other != nullptr && other.get() != frame && other->GetKind() == frame->GetKind() &&
            SameFrameName(other->GetProperties().Name, name)) {
            return 0;
        }
    }
    frame->SetName(name);
    return 1;
}

}  // namespace vlk
