// The frame item objects' shared members (see frame_items.h).

#include "control/frameobjects/frame_items.h"

#include <array>

#include "common/macro_string.h"
#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/frame_collection.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_lengths.h"
#include "control/frameobjects/frame_style.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"

namespace vlk {

namespace {

// The width and height of an empty slot: the table's -1.
constexpr double kNoExtent = -0.01;
// The stored anchor type of a page-anchored frame.
constexpr int16_t kPageAnchored = 2;
// Location's answers by the kind of the anchor box.
constexpr int32_t kInBody = 1;
// These are the numbers a macro receives; GetLocationProp maps the layout_kind values to them in a
// switch, so a change to the layout kinds leaves the answers as they are.
constexpr int32_t kInHeaderFooter = 10;
constexpr int32_t kInFootnotes = 20;
// xvlWideSide's answers, and the stored horizontal alignment of a centred frame.
constexpr int16_t kWideLeftSide = 1;
constexpr int16_t kWideRightSide = 2;
constexpr int16_t kWideTopSide = 3;
constexpr int16_t kWideBottomSide = 4;
// This is the 0-based value in the frame table; the HAlign property reports the same setting as 2.
constexpr int16_t kCentred = 1;
// A frame name and its terminating zero.
constexpr size_t kFrameNameBuffer = 33;

}  // namespace

// The collection_ member is a plain reference and keeps nothing alive; the counted pointer beside
// it holds the collection's dispatch part for as long as the item exists.
CFrameItemMembers::CFrameItemMembers(CFrameCollection& collection, int32_t slot, int16_t objectType)
    : collection_(collection),
      collectionReference_(collection.GetCollectionDispatch()),
      slot_(slot),
      objectType_(objectType) {}

// Asks the collection again on each call and keeps no pointer, since the frame may be deleted
// between two calls on the same item. Callers must test for null before they touch the table or
// the layout.
CFrameController* CFrameItemMembers::LiveController() const { return collection_.ControllerFor(slot_); }

// The member pointer picks the table's getter, so one body serves each 1-based property. A stored
// 0 reads as 1, and so does a deleted frame: a caller can't tell the two apart. PutZeroBased takes
// the 1 off again on a write.
void CFrameItemMembers::SetOneBased(int16_t (CDocFrameTable::*read)(int32_t) const, kelto::CMacroValue& result) const {
    const CFrameController* controller = LiveController();
    result.SetShort(controller != nullptr ? (controller->GetFrameTable().*read)(slot_) + 1 : 1);
}

// Scales the stored hundredths to millimetres: 2500 units read as 25.0. The fallback `none` is
// passed on unscaled, so callers must give it in millimetres.
void CFrameItemMembers::SetLength(int32_t (CDocFrameTable::*read)(int32_t) const, double none,
                                  kelto::CMacroValue& result) const {
    const CFrameController* controller = LiveController();
    result.SetDouble(controller != nullptr ? (controller->GetFrameTable().*read)(slot_) * frame_length::kMillimetresPerUnit
                                           : none);
}

// Writes left and top, in layout units, only when it returns true; on false they keep what the
// caller put there.
bool CFrameItemMembers::GetPlacedRect(int32_t& left, int32_t& top) const {
    const CFrameController* controller = LiveController();
    CALayoutRect rect;
    if (controller == nullptr || controller->GetLayoutManager().GetFrameRect(slot_, rect) == 0) return false;
    left = rect.Left;
    top = rect.Top;
    return true;
}

void CFrameItemMembers::GetApplicationProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const plat::ComPtr<kelto::CDispatchPart> application = CVireonControl::GetApplicationObject();
    // The local pointer drops its reference on return, so the result has to take one of its own.
    if (application.Get() != nullptr) result.SetObject(application.Get(), kelto::macro_ref::kAddRef);
}

// Goes to the collection's controller and not through LiveController, so Parent still answers
// after this item's frame was deleted.
void CFrameItemMembers::GetParentProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CFrameController* controller = collection_.GetController();
    if (controller == nullptr) return;
    if (kelto::CDispatchPart* document = controller->GetControl().GetDocumentObject()) document->MakeSelfValue(result);
}

void CFrameItemMembers::GetNameProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    std::array<char16_t, kFrameNameBuffer> name{};
    // For a deleted frame the call is skipped and the zero-filled buffer gives the empty name.
    if (const CFrameController* controller = LiveController()) controller->GetFrameTable().GetName(slot_, name.data());
    // Ends the text inside the buffer whatever the table wrote, since the string is built by
    // reading up to the first zero.
    name.back() = u'\0';
    result.SetString(kelto::CMacroString::ConstructFromWide(name.data()));
}

// Comes from the item itself, so it stays the same when the frame is gone.
void CFrameItemMembers::GetObjectTypeProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetShort(objectType_);
}

void CFrameItemMembers::GetTypeProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetOneBased(&CDocFrameTable::GetFrameType, result);
}

void CFrameItemMembers::GetHAlignProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetOneBased(&CDocFrameTable::GetHAlign, result);
}

void CFrameItemMembers::GetVAlignProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetOneBased(&CDocFrameTable::GetVAlign, result);
}

void CFrameItemMembers::GetTextAlignProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetOneBased(&CDocFrameTable::GetTextAlign, result);
}

void CFrameItemMembers::GetSelectedProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CFrameController* controller = LiveController();
    result.SetBool(controller != nullptr && controller->GetFrameSelection().IsSelected(slot_) ? 1 : 0);
}

void CFrameItemMembers::GetLocationProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CFrameController* controller = LiveController();
    int32_t line = 0;
    CALayoutKey anchor;
    // The null test must stay first, as both later tests go through the controller. The type
    // compared is the stored 2, which the Type property shows as 3.
    if (controller == nullptr || controller->GetFrameTable().GetFrameType(slot_) == kPageAnchored ||
        controller->GetLayoutManager().GetFrameAnchorBox(slot_, line, anchor) == 0) {
        result.SetLong(0);
        return;
    }
    switch (anchor.Kind) {
        case layout_kind::kBody: result.SetLong(kInBody); break;
        case layout_kind::kFootnote: result.SetLong(kInFootnotes); break;
        case layout_kind::kHeaderFooter: result.SetLong(kInHeaderFooter); break;
        default: result.SetLong(0); break;
    }
}

void CFrameItemMembers::GetPageProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CFrameController* controller = LiveController();
    const int32_t page = controller != nullptr ? controller->GetLayoutManager().GetFramePage(slot_) : -1;
    // Layout pages count from 0 and a negative page means not laid out: page 0 reads as 1, and -1
    // as 0.
    result.SetLong(page >= 0 ? page + 1 : 0);
}

CFrameItemMembers::RowColumn CFrameItemMembers::GetAnchorRowColumn() const {
    RowColumn place;
    if (const CFrameController* controller = LiveController()) {
        static_cast<void>(controller->GetFrameRowColumn(slot_, place.row, place.column));  // 0s when it has none
    }
    return place;
}

void CFrameItemMembers::GetRowProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(GetAnchorRowColumn().row);
}

void CFrameItemMembers::GetColumnProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(GetAnchorRowColumn().column);
}

void CFrameItemMembers::GetLeftProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    int32_t left = 0;
    int32_t top = 0;
    // A frame that isn't laid out and one at the very edge of its page both read 0.0.
    result.SetDouble(GetPlacedRect(left, top) ? left * frame_length::kMillimetresPerUnit : 0.0);
}

void CFrameItemMembers::GetTopProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    int32_t left = 0;
    int32_t top = 0;
    result.SetDouble(GetPlacedRect(left, top) ? top * frame_length::kMillimetresPerUnit : 0.0);
}

// Reads the stored setting, not a position, so it also answers for a frame that isn't laid out;
// Left and Top need the layout.
void CFrameItemMembers::GetHOffsetProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetLength(&CDocFrameTable::GetHOffset, 0.0, result);
}

void CFrameItemMembers::GetVOffsetProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetLength(&CDocFrameTable::GetVOffset, 0.0, result);
}

void CFrameItemMembers::GetWidthProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The negative fallback sets a deleted frame apart from sizes written through this property,
    // as PutWidthProp refuses anything below one unit.
    SetLength(&CDocFrameTable::GetWidth, kNoExtent, result);
}

void CFrameItemMembers::GetHeightProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetLength(&CDocFrameTable::GetHeight, kNoExtent, result);
}

void CFrameItemMembers::GetTextMarginProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetLength(&CDocFrameTable::GetTextMargin, 0.0, result);
}

void CFrameItemMembers::GetFrameIdProp(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(slot_); }

void CFrameItemMembers::GetPrintProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CFrameController* controller = LiveController();
    // The table keeps the opposite flag, so a stored 0 means printed; the controller test makes a
    // deleted frame read false.
    result.SetBool(controller != nullptr && controller->GetFrameTable().IsNotPrinted(slot_) == 0 ? 1 : 0);
}

void CFrameItemMembers::GetTextAlignAsDecorationProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CFrameController* controller = LiveController();
    const CDocFrame* frame = controller != nullptr ? controller->GetFrameTable().GetFrame(slot_) : nullptr;
    // Only the low byte of the stored word is the flag.
    result.SetBool(frame != nullptr && (frame->GetTextAlignAsDecoration() & 0xFF) != 0 ? 1 : 0);
}

void CFrameItemMembers::GetCharFrameBasePositionProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CFrameController* controller = LiveController();
    const CDocFrame* frame = controller != nullptr ? controller->GetFrameTable().GetFrame(slot_) : nullptr;
    // Passed on without the + 1 of the other position settings, matching the write, which stores
    // the value as given.
    result.SetShort(frame != nullptr ? frame->GetCharFrameBase() : 0);
}

void CFrameItemMembers::GetPageFrameBasePositionProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetOneBased(&CDocFrameTable::GetPageFrameBase, result);
}

void CFrameItemMembers::GetStyleProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const plat::ComPtr<kelto::CDispatchPart> style = CFrameStyle::Make(collection_, slot_);
    // Without a style object the result is left as it was passed in.
    if (style.Get() != nullptr) result.SetObject(style.Get(), kelto::macro_ref::kAddRef);
}

void CFrameItemMembers::GetXvlWideSideProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CFrameController* controller = LiveController();
    if (controller == nullptr) {
        result.SetShort(kWideLeftSide);
        return;
    }
    CALayoutRect frame;
    CALayoutRect paper;  // the page's, or the anchor box's
    if (controller->GetLayoutManager().GetFrameRect(slot_, frame) == 0 ||
        controller->GetFramePageRect(slot_, paper) == 0) {
        result.SetShort(kWideLeftSide);
        return;
    }
    // The horizontal alignment decides in vertical writing too, where a centred frame answers the
    // top side.
    const bool centred = controller->GetFrameTable().GetHAlign(slot_) == kCentred;
    // 64-bit differences: a rectangle read from a file may lie anywhere.
    if (!controller->IsFrameAnchorVertical(slot_)) {
        // With paper from 0 to 21000 and a frame from 3000 to 8000, 13000 is left on the right and
        // 3000 on the left, so the answer is 2. Equal room also gives 2, because the comparison is
        // strict.
        const bool leftWider = int64_t{paper.Right} - frame.Right < int64_t{frame.Left} - paper.Left;
        result.SetShort(centred || leftWider ? kWideLeftSide : kWideRightSide);
        return;
    }
    // With paper from 0 to 29700 and a frame from 20000 to 25000, 4700 below is less than 20000
    // above, so the answer is 3.
    const bool topWider = int64_t{paper.Bottom} - frame.Bottom < int64_t{frame.Top} - paper.Top;
    result.SetShort(centred || topWider ? kWideTopSide : kWideBottomSide);
}

}  // namespace vlk
