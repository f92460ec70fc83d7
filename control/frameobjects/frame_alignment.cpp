// The alignment setter (see frame_alignment.h): the settings of __SetAlignment stored on a frame
// through the frame table, which journals the frame's old settings, and the frame laid out again.

#include "control/frameobjects/frame_alignment.h"

#include <limits>

#include "common/macro_value.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_lengths.h"
#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"

namespace vlk {

namespace {

constexpr int16_t kCharacterAnchoredType = 0;
constexpr int16_t kPageAnchoredType = 2;
constexpr int16_t kHighestAlignmentType = 3;  // page-anchored, 1-based

// A 1-based setting has no stored value below it.
bool FitsOneBasedSetting(int16_t value) { return value != std::numeric_limits<int16_t>::min(); }

}  // namespace

// The index of each item is its place in the macro call, so reordering these lines would change
// what callers set. ToShort yields the 1-based settings unshifted; the setter subtracts the 1.
FrameAlignment ReadFrameAlignment(const kelto::CMacroArgs& args) {
    FrameAlignment alignment;
    alignment.Type = args.GetItem(0)->ToShort();
    alignment.HAlign = args.GetItem(1)->ToShort();
    alignment.VAlign = args.GetItem(2)->ToShort();
    alignment.HOffset = args.GetItem(3)->ToDouble();
    alignment.VOffset = args.GetItem(4)->ToDouble();
    alignment.CharFrameBasePosition = args.GetItem(5)->ToShort();
    alignment.PageFrameBasePosition = args.GetItem(6)->ToShort();
    alignment.TextAlign = args.GetItem(7)->ToShort();
    alignment.TextAlignAsDecoration = args.GetItem(8)->ToBool() != 0;
    alignment.TextMargin = args.GetItem(9)->ToDouble();
    return alignment;
}

// Every range check runs before the first write, so a refusal there leaves the frame as it was. A
// failed type change can come after the type was already stored, and the caller must then roll
// back.
FrameAlignmentResult CFrameController::SetFrameAlignment(int32_t frame, const FrameAlignment& alignment) {
    const CDocFrame* target = frames_.GetFrame(frame);
    if (target == nullptr || alignment.Type < 0 || alignment.Type > kHighestAlignmentType) {
        return FrameAlignmentResult::kRefused;
    }
    const int16_t old = target->GetType();
    // Type 0 keeps the frame's anchor type.
    const int16_t type = alignment.Type != 0 ? static_cast<int16_t>(alignment.Type - 1) : old;
    int32_t hOffset = 0;
    int32_t vOffset = 0;
    int32_t margin = 0;
    // The setter subtracts 1 from these settings, and -32768 less 1 does not fit 16 bits. Type is
    // already held to 0 to 3, and CharFrameBasePosition is stored without the subtraction, so
    // neither is tested here.
    if (!frame_length::ToUnits(alignment.HOffset, hOffset) || !frame_length::ToUnits(alignment.VOffset, vOffset) ||
        !frame_length::ToUnits(alignment.TextMargin, margin) || !FitsOneBasedSetting(alignment.HAlign) ||
        !FitsOneBasedSetting(alignment.VAlign) || !FitsOneBasedSetting(alignment.PageFrameBasePosition) ||
        !FitsOneBasedSetting(alignment.TextAlign)) {
        return FrameAlignmentResult::kRefused;
    }

    // The two calls differ in both scale and result: CanChangeAnchorType takes the 1-based type
    // and returns 0 when the change is allowed, ChangeAnchorType takes the stored type and returns
    // 0 when it failed. Type 3 on a frame of stored type 1 passes 3, then 2. A type that differs
    // from the old one implies a nonzero Type.
    if (type != old) {
        // The frame keeps its place under its new anchor; the placement arguments do not apply.
        if (CanChangeAnchorType(alignment.Type, frame) != 0 || ChangeAnchorType(frame, type) == 0) {
            return FrameAlignmentResult::kRefused;
        }
    } else {
        if (alignment.HAlign != 0) {
            frames_.SetHAlign(frame, type == kCharacterAnchoredType ? 0 : static_cast<int16_t>(alignment.HAlign - 1));
        }
        // Only a page-anchored frame keeps a vertical alignment: VAlign 3 stores 2 there, but 0 on
        // a frame of another type.
        if (alignment.VAlign != 0) {
            frames_.SetVAlign(frame, type == kPageAnchoredType ? static_cast<int16_t>(alignment.VAlign - 1) : 0);
        }
        // Offsets have no value for "unchanged": an omitted pair arrives as 0 and resets them to
        // 0.
        frames_.SetOffset(frame, {hOffset, vOffset});
        frames_.SetCharFrameBase(frame, alignment.CharFrameBasePosition);
        if (alignment.PageFrameBasePosition != 0) {
            frames_.SetPageFrameBase(frame, static_cast<int16_t>(alignment.PageFrameBasePosition - 1));
        }
    }
    // The text settings apply after a type change too, unlike the placement arguments.
    if (alignment.TextAlign != 0) frames_.SetTextAlign(frame, static_cast<int16_t>(alignment.TextAlign - 1));
    frames_.SetTextAlignAsDecoration(frame, alignment.TextAlignAsDecoration ? 1 : 0);
    frames_.SetTextMargin(frame, margin);

    // A frame not laid out takes its settings when it is laid out.
    static_cast<void>(RelayoutAnchor(frame, false));
    // The results are dropped because the settings are already stored; the answer stays kAligned
    // even when nothing could be laid out.
    static_cast<void>(Refresh(0));
    static_cast<void>(RecomposeSelection(false));
    static_cast<void>(UpdateOleFrameItem(frame));
    return FrameAlignmentResult::kAligned;
}

void SetAlignmentWithUndo(CFrameController& controller, int32_t frame, const FrameAlignment& alignment) {
    CUndoJournal* journal = controller.GetControl().GetUndoJournal();
    if (journal == nullptr) return;
    // The step is opened before the setter runs, so that the old settings journaled by the frame
    // table fall into it and can be undone together.
    static_cast<void>(journal->StoreUndoStep());
    if (controller.SetFrameAlignment(frame, alignment) != FrameAlignmentResult::kAligned) {
        static_cast<void>(journal->UndoInternal(true));
    }
}

}  // namespace vlk
