/*
 * Walks the slots of the frame table and decides whether a save may go on, leaving one state per
 * slot. Each frame that is not skipped goes through the checks of its type, its layout object and
 * its placement, and the first refusal ends the walk and is returned. The states are complete only
 * when the answer is 1: after a refusal the refused slot and those behind it still read as left
 * out.
 */
#include "control/recordstreams/frame_save_check.h"

#include <new>

#include "control/core/shell/engine_result_codes.h"
#include "control/frames/doc_frame_table.h"

namespace vlk {

namespace {

namespace result = engine_result;

constexpr uint16_t kNoFrame = 0xFFFF;
constexpr uint16_t kOleObject = CDocFrame::kEmbeddedObject;
constexpr uint16_t kLayoutBox = CDocFrame::kLayoutBox;
constexpr uint16_t kMergeField = CDocFrame::kMergeField;
constexpr uint16_t kFigure = CDocFrame::kFigure;

constexpr int16_t kTypeInText = 0;
constexpr int16_t kTypeFree = 1;
constexpr int16_t kTypeUnkept = 2;
constexpr int16_t kAlignUnkept = 4;

constexpr int32_t kLayoutChildOwnKind = 3;
constexpr int32_t kLayoutChildFigure = 4;
constexpr int32_t kLayoutChildContainer = 9;
constexpr int32_t kLayoutInnerFigure = 2;

// The refusal of the frame's type and kind alone; 1 when they pass.
int32_t CheckFrameType(const CDocFrameTable& frames, int32_t index, uint16_t kind) {
    // The unkept type is refused for whatever kind has it, the in-text type only for layout boxes
    // and merge fields. An in-text figure therefore passes here.
    const int16_t type = frames.GetFrameType(index);
    if (type == kTypeUnkept) return result::kUnkeptFeature163;
    if (type == kTypeInText && kind == kLayoutBox) return result::kUnkeptFeature164;
    if (type == kTypeInText && kind == kMergeField) return result::kUnkeptFeature165;
    return result::kOk;
}

int32_t CheckLayoutObject(const CDocFrameTable& frames, int32_t index, uint16_t kind, const FrameLayoutLookup& layout) {
    FrameLayoutObject object;
    if (const int32_t found = layout(index, object); found != result::kOk) return found;
    switch (object.childKind) {
        case kLayoutChildOwnKind:
            // A figure passes with any type, an embedded object only in the text: a free object
            // (type 1) with a child of this kind is refused.
            if (kind == kFigure || (kind == kOleObject && frames.GetFrameType(index) == kTypeInText)) return result::kOk;
            return result::kUnkeptFeature166;
        case kLayoutChildFigure:
            if (kind != kFigure) return result::kUnkeptFeature167;
            // A missing inner child is a failure to read the layout, not a feature the format
            // lacks, hence the other code. A child without an inner child passes; with one, inner
            // kind 2 passes and inner kind 5 is refused.
            if (object.inner == FrameLayoutObject::Inner::kMissing) return result::kCannotCreate;
            if (object.inner == FrameLayoutObject::Inner::kPresent && object.innerKind != kLayoutInnerFigure) {
                return result::kUnkeptFeature167;
            }
            return result::kOk;
        case kLayoutChildContainer:
            return result::kUnkeptFeature168;
        // Child kinds not named above pass, so a kind that the format cannot keep needs a case of
        // its own here.
        default:
            return result::kOk;
    }
}

int32_t CheckPlacement(const CDocFrameTable& frames, int32_t index, uint16_t kind) {
    // Only free frames other than figures are examined, so a figure in the front layer passes. For
    // the rest, either the front layer or the unkept alignment is enough to refuse.
    if (frames.GetFrameType(index) != kTypeFree || kind == kFigure) return result::kOk;
    if (frames.IsFrontLayer(index) != 0 || frames.GetTextAlign(index) == kAlignUnkept) return result::kUnkeptFeature169;
    return result::kOk;
}

}  // namespace

int32_t CheckFramesForSave(const CDocFrameTable& frames, int32_t formatCode, const FrameLayoutLookup& layout,
                           std::vector<int16_t>& states) {
    const bool keepsNoFigures = formatCode == 3 || formatCode == 8;
    try {
        states.assign(static_cast<size_t>(frames.GetSlotCount()), frame_state::kLeftOut);
    } catch (const std::bad_alloc&) {
        return result::kNoMemory;
    }
    for (int32_t index = 0; index < frames.GetSlotCount(); ++index) {
        const uint16_t kind = frames.GetFrameKind(index);
        // Skipped before the checks, so a figure that they would refuse does not stop a save under
        // format code 3 or 8.
        if (kind == kNoFrame || (kind == kFigure && keepsNoFigures)) continue;
        int32_t checked = CheckFrameType(frames, index, kind);
        // The order settles which code is reported: an in-text layout box whose layout child is a
        // container is refused for its type, and the layout is not asked.
        if (checked == result::kOk) checked = CheckLayoutObject(frames, index, kind, layout);
        if (checked == result::kOk) checked = CheckPlacement(frames, index, kind);
        if (checked != result::kOk) return checked;
        states[static_cast<size_t>(index)] = frame_state::kToWrite;
    }
    return result::kOk;
}

}  // namespace vlk
