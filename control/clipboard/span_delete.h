#pragma once
// The deletion side of the transfer operations: removes a span of a text with re-layout,
// withdrawing first what its in-text items refer to (the links of its fields in the document's
// tables, the texts of the footnotes it references, the frames anchored in it), or in correction
// mode marks the span deleted instead. The numbers and references that followed from the
// fields that went are shown anew. Failures
// throw CpErrorCode (transfer_error.h): -7 a text that cannot be entered or changed, -90 a
// damaged item, a span that cuts an item or a parameter, or a failed re-layout, -91 a parameter
// item standing alone, -93 an item that correction mode cannot mark.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace vlk {

class CEditPublic;
class CEditParaCursor;

class CSpanDeleter {
public:
    // framesMayGo: the frames anchored in a removed span are deleted (when the controller lets
    // them go); otherwise every frame anchor stays in the text with its frame.
    CSpanDeleter(CEditPublic& root, bool framesMayGo);
    // Only the frames listed (by index, bit 31 clear) may go; the others stay with their anchors.
    void LimitFramesTo(std::vector<uint32_t> frames) {
        limitFrames_ = true;
        framesThatGo_ = std::move(frames);
    }
    ~CSpanDeleter();
    CSpanDeleter(const CSpanDeleter&) = delete;
    CSpanDeleter& operator=(const CSpanDeleter&) = delete;

    // Removes [start, end) of text `textId` and lays it out again. A frame anchor whose frame
    // may not go stays in the text with its frame. Returns the units removed.
    int32_t RemoveRange(uint16_t textId, int32_t start, int32_t end);
    // Correction mode: the plain runs of [start, end), between its breaks, go into deletion
    // marks (fields of kind 66) and stay in the text.
    void MarkSpanDeleted(uint16_t textId, int32_t start, int32_t end);

    // A removed field carried its update flag, or a footnote reference went: the whole view
    // is drawn again.
    bool NeedsWholeRedraw() const { return wholeRedraw_; }
    const std::vector<uint32_t>& RemovedFrames() const { return frames_; }

private:
    // The item walk over the span (its text selected): releases the links of its fields (a
    // footnote's text goes with its mark's), notes the frames to withdraw, and the anchors that
    // stay as spans [start, end) that are not removed.
    void WalkItems(uint16_t textId, int32_t start, int32_t end, std::vector<std::pair<int32_t, int32_t>>& kept);
    // Removes [start, end) of the text the cursor has selected; the units removed.
    int32_t RemoveUnits(int32_t start, int32_t end);
    void SelectText(uint16_t textId);
    // Whether the frame of an anchor in a removed span goes with it.
    bool FrameMayGo(uint32_t frame) const;

    CEditPublic& root_;
    bool framesMayGo_;
    bool limitFrames_ = false;
    std::vector<uint32_t> framesThatGo_;
    std::unique_ptr<CEditParaCursor> cursor_;
    bool wholeRedraw_ = false;
    bool linksReleased_ = false;
    std::vector<uint32_t> frames_;
};

}  // namespace vlk
