/*
 * Keeps the state that frames of different kinds share and journals its changes for undo. The
 * position, size, alignment and wrap setters hand a small change to ChangeProperties, which tries
 * it on a copy of the property block and stores the copy only when it differs. The layer and the
 * chain links lie outside that block, so their setters compare and record for themselves. On each
 * of these paths RecordUndo runs before the assignment, because it must push the value still in
 * place. Marks and record flags change without a journal entry.
 */
#include "control/frames/doc_frame.h"

#include <cstring>

#include "control/core/shell/undo_journal_codes.h"
#include "control/frames/doc_frame_table.h"

namespace vlk {

int32_t CDocFrame::GetFreeRect(FrameRect& /*out*/, const FrameRect& /*in*/, int32_t /*side*/) const { return 0; }

int32_t CDocFrame::GetOutline(FrameOutlineInfo& out) const {
    if (!outline_) return 0;
    for (int i = 0; i < 3; ++i) out.Parts[i] = outline_->Parts[i];
    out.Kind = FrameOutlineInfo::kWrapOutline;
    return 1;
}

bool CDocFrame::IntersectWrap(const FrameRect& other, FrameRect& out) const {
    // The wrap kind counts only while an outline is held; kind 1 without one falls back to the
    // frame rectangle.
    const FrameRect region = outline_ && wrapKind_ == 1 ? outline_->Bounds : GetRect();
    return IntersectFrameRects(region, other, out);
}

// ---- the property block ----

template <class Change>
bool CDocFrame::ChangeProperties(Change change) {
    CFrameProperties changed = props_;
    change(changed);
    // The copy started from the present block, so a difference comes from what the change wrote. A
    // setter of two fields thus makes one undo record, and the false result spares SetSize and
    // SetRect a needless release of cached shapes.
    if (std::memcmp(&changed, &props_, sizeof changed) == 0) return false;
    static_cast<void>(RecordUndo(undo_code::kFramePropertiesChanged));  // a failed record clears the journal
    props_ = changed;
    return true;
}

void CDocFrame::GetName(char16_t* buffer) const { CopyFrameName(buffer, props_.Name); }

FrameRect CDocFrame::GetRect() const {
    return {props_.HOffset, props_.VOffset, HeldSum(props_.HOffset, props_.Width), HeldSum(props_.VOffset, props_.Height)};
}

void CDocFrame::SetType(int16_t value) {
    ChangeProperties([value](CFrameProperties& p) { p.Type = value; });
}

void CDocFrame::SetPageFrameBase(int16_t value) {
    ChangeProperties([value](CFrameProperties& p) { p.PageFrameBasePosition = value; });
}

void CDocFrame::SetCharFrameBase(int16_t value) {
    ChangeProperties([value](CFrameProperties& p) { p.CharFrameBasePosition = value; });
}

void CDocFrame::SetAlignment(int16_t hAlign, int16_t vAlign) {
    ChangeProperties([hAlign, vAlign](CFrameProperties& p) {
        p.HAlign = hAlign;
        p.VAlign = vAlign;
    });
}

// The other alignment is passed as it stands, so only this one can make the block differ.
void CDocFrame::SetHAlign(int16_t value) { SetAlignment(value, props_.VAlign); }

void CDocFrame::SetVAlign(int16_t value) { SetAlignment(props_.HAlign, value); }

void CDocFrame::SetOffset(int32_t hOffset, int32_t vOffset) {
    ChangeProperties([hOffset, vOffset](CFrameProperties& p) {
        p.HOffset = hOffset;
        p.VOffset = vOffset;
    });
}

void CDocFrame::SetHOffset(int32_t value) { SetOffset(value, props_.VOffset); }

void CDocFrame::SetVOffset(int32_t value) { SetOffset(props_.HOffset, value); }

void CDocFrame::SetSize(int32_t width, int32_t height) {
    const bool changed = ChangeProperties([width, height](CFrameProperties& p) {
        p.Width = width;
        p.Height = height;
    });
    if (changed) InvalidateDecorationRegions();
}

void CDocFrame::SetWidth(int32_t value) { SetSize(value, props_.Height); }

void CDocFrame::SetHeight(int32_t value) { SetSize(props_.Width, value); }

void CDocFrame::SetRect(const FrameRect& rect) {
    const bool changed = ChangeProperties([&rect](CFrameProperties& p) {
        p.HOffset = rect.left;
        p.VOffset = rect.top;
        // The edge is widened before it is negated, since the lowest 32-bit value has no 32-bit
        // negative. A left of -50 and a right of 200 give a width of 250.
        p.Width = HeldSum(rect.right, -int64_t{rect.left});
        p.Height = HeldSum(rect.bottom, -int64_t{rect.top});
    });
    // A pure move releases the shapes here too, because the result does not tell an offset change
    // from a size change; SetOffset leaves them alone.
    if (changed) InvalidateDecorationRegions();
}

void CDocFrame::SetTextAlign(int16_t value) {
    ChangeProperties([value](CFrameProperties& p) { p.TextAlign = value; });
}

void CDocFrame::SetTextMargin(int32_t value) {
    ChangeProperties([value](CFrameProperties& p) { p.TextMargin = value; });
}

void CDocFrame::SetTextAlignAsDecoration(int16_t value) {
    ChangeProperties([value](CFrameProperties& p) { p.TextAlignAsDecoration = value; });
}

void CDocFrame::ChangePrint(int32_t print) {
    ChangeProperties([print](CFrameProperties& p) { p.Print = print; });
}

void CDocFrame::SetName(const char16_t* name) {
    static_cast<void>(RecordUndo(undo_code::kFramePropertiesChanged));  // a failed record clears the journal
    CopyFrameName(props_.Name, name);
}

void CDocFrame::SetRecordFlags(uint32_t bits, bool on) {
    if (on) {
        props_.RecordFlags |= bits;
    } else {
        // Bits outside the mask keep their state: flags 5 with bit 4 turned off become 1.
        props_.RecordFlags &= ~bits;
    }
}

// ---- layer, links, marks, orientation ----

void CDocFrame::SetLayer(int16_t layer) {
    if (layer == layer_) return;
    static_cast<void>(RecordUndo(undo_code::kFrameLayerChanged));
    layer_ = layer;
}

void CDocFrame::SetPrevLink(int32_t link) {
    // Only this frame's side of the link changes; the neighbour's link back has to be set by its
    // own call.
    if (!chainable_ || link == prevLink_) return;
    static_cast<void>(RecordUndo(undo_code::kFramePrevLinkChanged));
    prevLink_ = link;
}

void CDocFrame::SetNextLink(int32_t link) {
    if (!chainable_ || link == nextLink_) return;
    static_cast<void>(RecordUndo(undo_code::kFrameNextLinkChanged));
    nextLink_ = link;
}

CVireonControl* CDocFrame::GetDocument() const { return table_ != nullptr ? table_->GetControl() : nullptr; }

void CDocFrame::Mark() {
    // The early return keeps the table's notices paired: marking twice and unmarking once reports
    // one change each way.
    if (marked_) return;
    marked_ = 1;
    if (table_ != nullptr) table_->NoteMarkChange(true);
}

void CDocFrame::Unmark() {
    if (!marked_) return;
    marked_ = 0;
    if (table_ != nullptr) table_->NoteMarkChange(false);
}

int32_t CDocFrame::IsMarked() const {
    if (table_ == nullptr || table_->GetMarkFilter() == 0) return 1;
    return marked_;
}

void CDocFrame::Place(int32_t /*a*/, int32_t /*b*/, int32_t /*c*/, int32_t /*d*/) {}

void CDocFrame::SetOrientationKey(int32_t key) {
    const int32_t old = orientation_;
    // The key is stored before the turn, so an override of ApplyOrientation already reads the new
    // one. From the initial -1, a first key 0 is only stored; a later 1 turns the frame, and
    // another 1 does nothing.
    orientation_ = key;
    if (old != -1 && old != key) ApplyOrientation(key);
}

// ---- what the kinds answer for themselves ----

int32_t CDocFrame::HitTestLink(const FramePoint& /*point*/, const char16_t*& /*address*/, const char16_t*& /*subAddress*/) {
    // Neither address is written on this path, so a caller may use them only after a result of 1.
    return 0;
}

int32_t CDocFrame::GetBaselineOffsetIf(int32_t& /*out*/, int32_t /*mode*/) { return 0; }

int32_t CDocFrame::GetBaselineOffset(int32_t& /*out*/) { return 0; }

int32_t CDocFrame::Save(CFrameStreamSet& /*streams*/) { return 0; }

int32_t CDocFrame::Load(CFrameStreamSet& /*streams*/) { return 0; }

int32_t CDocFrame::AfterInsertLoad(CIndexMap& /*indexMap*/) { return 1; }

}  // namespace vlk
