// The make gesture and the document's ruled-line objects: picking the object at a position in
// change mode (stepping through the objects that end there) and what a finished gesture of
// braces, free lines or changes hands the ruled-line manager.

#include "control/editing/edit_layout_state.h"
#include "control/editing/edit_public.h"
#include "control/keisen/keisen_search.h"
#include "control/layout/pages/object_area_context.h"
#include "control/tablerows/keisen_grid_steps.h"
#include "control/tablerows/keisen_make_operation.h"
#include "control/tablerows/keisen_text_pos.h"

namespace vlk {

namespace {

// The second word of a shape block: shape, mark and the end mark's low byte, a byte each.
int32_t ShapeWord(const KeisenShapeBlock& shape) {
    return static_cast<int32_t>(shape.Shape | (static_cast<uint32_t>(shape.Mark) << 8) |
                                (static_cast<uint32_t>(shape.EndMark & 0xFFu) << 16));
}

}  // namespace

CTextPos CKeisenMakeOperation::GetEndPosition() const {
    return kind_ == keisen_operation_kind::kBrace && IsChangeMode() ? AlignToStart(start_, current_) : current_;
}

bool CKeisenMakeOperation::IsHorizontalBrace() const {
    return kind_ == keisen_operation_kind::kBrace && keisen_grid::SameLine(AlignToStart(start_, current_), start_);
}

KeisenObjectGesture CKeisenMakeOperation::GetObjectGesture() const {
    KeisenObjectGesture gesture;
    gesture.Kind = kind_;
    gesture.Mode = GetCurrentMode();
    gesture.Start = ToKeisenTextPos(start_);
    gesture.End = ToKeisenTextPos(GetEndPosition());
    gesture.HorizontalBrace = IsHorizontalBrace();
    gesture.Tip = ToKeisenTextPos(bracePosition_);
    gesture.Looks = {lineStyle_, lineColor_, backColor_};
    gesture.StartArrow = startArrow_ != 0;
    gesture.EndArrow = endArrow_ != 0;
    gesture.BraceType = braceType_;
    gesture.ChangeStyle = changeStyle_ != 0;
    gesture.ChangeColor = changeColor_ != 0;
    gesture.PickedIndex = pickedIndex_;
    gesture.PickedLooks = pickedLooks_;
    gesture.PickedShapeWord = static_cast<uint32_t>(pickedWords_[1]);
    return gesture;
}

int32_t CKeisenMakeOperation::PickObject(const CTextPos& p, int32_t searchKind, CTextPos& first, CTextPos& second) {
    CEditPublic* root = EditRoot();
    KeisenSearchPtr search = root != nullptr ? CreateKeisenSearch(root->GetLayoutState().GetLayoutManager()) : nullptr;
    if (search == nullptr) {
        error_ = keisen_error::kServiceUnavailable;
        return 0;
    }
    // The next candidate after the last one picked; after the last one the first again.
    int32_t index = pickedIndex_ + 1;
    if (index > search->GetObjectCount()) index = 0;
    const KeisenTextPos at = ToKeisenTextPos(p);
    KeisenTextPos otherEnd;
    KeisenTextPos tip;
    KeisenShapeBlock shape;
    int found = search->PickObject(at, searchKind, index, otherEnd, shape, tip);
    if (found == 0 && index != 0) {
        index = 0;
        found = search->PickObject(at, searchKind, index, otherEnd, shape, tip);
    }
    if (found == 1) {
        CKeisenObject object;
        if (search->GetObject(index, object) == 0) {
            found = -1;
        } else {
            StorePicked(index, object, shape);
            first = FromKeisenTextPos(otherEnd);
            second = FromKeisenTextPos(tip);
        }
    }
    if (found == -1) error_ = search->GetLastError();
    return found;
}

void CKeisenMakeOperation::StorePicked(int32_t index, const CKeisenObject& object, const KeisenShapeBlock& shape) {
    pickedIndex_ = index;
    pickedWords_[0] = shape.TipOffset;
    pickedWords_[1] = ShapeWord(shape);
    pickedLooks_ = object.GetLineAttributes();
    if (kind_ != keisen_operation_kind::kBrace) return;
    const bool plainPair = (shape.Mark == 0 && braceType_ == 1) || (shape.Mark == 1 && braceType_ != 1);
    if (plainPair) {
        braceFlags_[0] = braceFlags_[1] = 1;
    } else if (shape.Mark == CKeisenObject::kFreeBrace) {
        braceFlags_[0] = 1;
        braceFlags_[1] = 0;
    } else {
        braceFlags_[0] = braceFlags_[1] = 0;
    }
}

}  // namespace vlk
