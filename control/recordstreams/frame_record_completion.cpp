/*
 * Brings the kept working records of merge fields, and then of layout boxes, up to date from their
 * live frames, with one get, fill and put per frame. The span of states, indexed by frame index,
 * names the field that holds a frame's record, so it must hold the new indexes by the time this
 * runs. The first failure ends the pass, and records put back before it stay changed.
 */
#include "control/recordstreams/frame_record_completion.h"

#include <array>

#include "control/core/shell/engine_result_codes.h"

namespace vlk {

namespace {

template <size_t Size, class Get, class Put>
int32_t CompleteFrameKind(const CDocFrameTable& frames, uint16_t kind, std::span<const int16_t> frameStates,
                     const FrameRecordFiller& fill, Get get, Put put) {
    std::array<uint8_t, Size> working{};
    for (int32_t index = 0; index < frames.GetSlotCount(); ++index) {
        const CDocFrame* frame = frames.GetFrame(index);
        if (frame == nullptr || frame->GetKind() != kind) continue;
        // Tested before the cast below, because a state of -1 would turn into field 65535. A state
        // of 5 at frame index 12 means that the record of frame 12 is field 5.
        if (static_cast<size_t>(index) >= frameStates.size() || frameStates[index] < 0) {
            return engine_result::kCannotCreate;
        }
        const auto field = static_cast<uint16_t>(frameStates[index]);
        // The record is fetched first and not built from zeros, so bytes that the filler leaves
        // alone go back as they were.
        if (get(field, working) != 1) return engine_result::kCannotCreate;
        if (const int32_t code = fill(*frame, working); code != engine_result::kOk) return code;
        if (put(field, working) != 1) return engine_result::kCannotCreate;
    }
    return engine_result::kOk;
}

}  // namespace

int32_t CompleteFrameRecords(CFrameRecordBodies& bodies, const CDocFrameTable& frames,
                             std::span<const int16_t> frameStates, const FrameRecordFiller& fillMergeField,
                             const FrameRecordFiller& fillLayoutBox) {
    // Without the body no frame of the kind is looked at, so a frame that has no state does not
    // fail the save here.
    if (bodies.MergeFields().Exists()) {
        const int32_t code = CompleteFrameKind<kMergeFieldWorkingSize>(
            frames, CDocFrame::kMergeField, frameStates, fillMergeField,
            [&bodies](uint16_t k, auto& record) { return bodies.GetMergeFieldRecord(k, record); },
            [&bodies](uint16_t k, const auto& record) { return bodies.PutMergeFieldRecord(k, record); });
        if (code != engine_result::kOk) return code;
    }
    if (!bodies.LayoutBoxes().Exists()) return engine_result::kOk;
    return CompleteFrameKind<kLayoutBoxWorkingSize>(
        frames, CDocFrame::kLayoutBox, frameStates, fillLayoutBox,
        [&bodies](uint16_t k, auto& record) { return bodies.GetLayoutBoxRecord(k, record); },
        [&bodies](uint16_t k, const auto& record) { return bodies.PutLayoutBoxRecord(k, record); });
}

}  // namespace vlk
