// The frame item objects' writes (see frame_items.h): each opens an undo step of the document, so
// that one Undo takes back exactly that write, stores the value through the frame table, which
// journals the frame's old settings, and lays the anchor's text out again for a frame whose place
// depends on it.

#include <cstdint>
#include <limits>
#include <string>

#include "common/macro_string.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/frame_alignment.h"
#include "control/frameobjects/frame_collection.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_items.h"
#include "control/frameobjects/frame_lengths.h"
#include "control/frames/doc_frame_table.h"

namespace vlk {

void CFrameItemMembers::Write(bool relayout, const std::function<void(CDocFrameTable&)>& change) {
    CFrameController* controller = LiveController();
    if (controller == nullptr) return;
    if (CUndoJournal* journal = controller->GetControl().GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
    change(controller->GetFrameTable());
    // The text around the frame follows its new settings; a frame not laid out has no box to
    // place and takes the settings when it is laid out.
    if (relayout) static_cast<void>(controller->RelayoutAnchor(slot_, false));
}

void CFrameItemMembers::PutZeroBased(void (CDocFrameTable::*write)(int32_t, int16_t), bool relayout,
                                     const kelto::CMacroArgs& args) {
    const int16_t value = args.GetPutValue()->ToShort();
    if (value == std::numeric_limits<int16_t>::min()) return;  // no stored setting below it
    Write(relayout, [this, write, value](CDocFrameTable& table) { (table.*write)(slot_, static_cast<int16_t>(value - 1)); });
}

void CFrameItemMembers::PutLength(void (CDocFrameTable::*write)(int32_t, int32_t), const kelto::CMacroArgs& args,
                                  int32_t least) {
    int32_t units = 0;
    if (!frame_length::ToUnits(args.GetPutValue()->ToDouble(), units) || units < least) return;
    Write(true, [this, write, units](CDocFrameTable& table) { (table.*write)(slot_, units); });
}

void CFrameItemMembers::PutNameProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    kelto::CMacroString holder;
    args.GetPutValue()->ToString(holder);
    const std::u16string name(holder.View());
    // A name cut short by a zero unit would be another name than the one given.
    if (name.empty() || name.find(u'\0') != std::u16string::npos) return;
    CFrameController* controller = LiveController();
    // A refused name (too long, or another frame's) opens no undo step; nor does its own name.
    if (controller == nullptr || controller->GetFrameTable().IsNameFree(name.c_str(), collection_.GetKind()) == 0) return;
    Write(false, [this, &name](CDocFrameTable& table) { static_cast<void>(table.SetName(slot_, name.c_str())); });
}

void CFrameItemMembers::PutTypeProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    PutZeroBased(&CDocFrameTable::SetType, false, args);
}

void CFrameItemMembers::PutHAlignProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    PutZeroBased(&CDocFrameTable::SetHAlign, true, args);
}

void CFrameItemMembers::PutVAlignProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    PutZeroBased(&CDocFrameTable::SetVAlign, true, args);
}

void CFrameItemMembers::PutTextAlignProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    PutZeroBased(&CDocFrameTable::SetTextAlign, true, args);
}

void CFrameItemMembers::PutHOffsetProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    PutLength(&CDocFrameTable::SetHOffset, args);
}

void CFrameItemMembers::PutVOffsetProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    PutLength(&CDocFrameTable::SetVOffset, args);
}

void CFrameItemMembers::PutWidthProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // A frame keeps an extent: it is placed, drawn and hit only by its rectangle.
    PutLength(&CDocFrameTable::SetWidth, args, 1);
}

void CFrameItemMembers::PutHeightProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // A frame keeps an extent: it is placed, drawn and hit only by its rectangle.
    PutLength(&CDocFrameTable::SetHeight, args, 1);
}

void CFrameItemMembers::PutTextMarginProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    PutLength(&CDocFrameTable::SetTextMargin, args);
}

void CFrameItemMembers::PutPrintProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t print = args.GetPutValue()->ToBool() ? 1 : 0;
    Write(false, [this, print](CDocFrameTable& table) { table.ChangePrint(slot_, print); });
}

void CFrameItemMembers::PutTextAlignAsDecorationProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int16_t flag = args.GetPutValue()->ToBool() ? 1 : 0;
    Write(objectType_ == kLayoutBoxType,
          [this, flag](CDocFrameTable& table) { table.SetTextAlignAsDecoration(slot_, flag); });
}

void CFrameItemMembers::PutCharFrameBasePositionProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int16_t value = args.GetPutValue()->ToShort();
    Write(false, [this, value](CDocFrameTable& table) { table.SetCharFrameBase(slot_, value); });
}

void CFrameItemMembers::PutPageFrameBasePositionProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    PutZeroBased(&CDocFrameTable::SetPageFrameBase, false, args);
}

void CFrameItemMembers::CallSetAlignment(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const FrameAlignment alignment = ReadFrameAlignment(args);
    if (CFrameController* controller = LiveController()) SetAlignmentWithUndo(*controller, slot_, alignment);
    result.SetLong(0);
}

}  // namespace vlk
