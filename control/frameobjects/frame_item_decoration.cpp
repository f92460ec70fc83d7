// The frame items' decoration (see frame_items.h): the decoration array value of a box frame read
// and written, with the frame's old decoration journaled so that one Undo takes the write back.

#include "control/core/shell/undo_journal_codes.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_decoration_value.h"
#include "control/frameobjects/frame_items.h"
#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_decoration.h"

namespace vlk {

void CFrameItemMembers::GetDecorationProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CFrameController* controller = LiveController();
    const CDocFrame* frame = controller != nullptr ? controller->GetFrameTable().GetFrame(slot_) : nullptr;
    const CFrameDecoration* decoration = frame != nullptr ? frame->GetDecoration() : nullptr;
    if (decoration != nullptr) EncodeDecoration(decoration->border, decoration->outline, result);
}

void CFrameItemMembers::PutDecorationProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    StoreDecoration(*args.GetPutValue(), DecorationWrite::kProperty, nullptr);
}

void CFrameItemMembers::CallChangeDecoration(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    StoreDecoration(*args.GetItem(0), DecorationWrite::kChange, args.GetItem(1));
    result.SetLong(0);
}

void CFrameItemMembers::StoreDecoration(const kelto::CMacroValue& argument, DecorationWrite mode,
                                        const kelto::CMacroValue* flag) {
    CFrameController* controller = LiveController();
    CDocFrame* frame = controller != nullptr ? controller->GetFrameTable().GetFrame(slot_) : nullptr;
    CFrameDecoration* decoration = frame != nullptr ? frame->GetDecoration() : nullptr;
    if (decoration == nullptr) return;
    CFrameBorder border = decoration->border;
    CFrameOutline outline = decoration->outline;
    DecodeDecoration(border, outline, argument, mode);

    const int16_t oldFlag = frame->GetTextAlignAsDecoration();
    const int16_t newFlag = flag != nullptr ? (flag->ToBool() ? 1 : 0) : oldFlag;
    const bool flagChanged = newFlag != oldFlag;
    // Text that follows the outline must be laid out around the new one.
    const bool relayout = flagChanged || (newFlag & 0xFF) != 0;
    Write(relayout, [&](CDocFrameTable& table) {
        static_cast<void>(frame->RecordUndo(undo_code::kFrameDecorationChanged));  // a failed record clears the journal
        decoration->border = border;
        decoration->outline = outline;
        frame->InvalidateDecorationRegions();
        if (flagChanged) table.SetTextAlignAsDecoration(slot_, newFlag);
    });
    if (!relayout) static_cast<void>(controller->InvalidateFrame(slot_));  // -1: not on a page, nothing to repaint
}

}  // namespace vlk
