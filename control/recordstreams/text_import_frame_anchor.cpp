// The frame anchor the import writes where a figure or frame is anchored in the text: a field
// item of kind 48 with one parameter that holds unit 2.
#include <array>

#include "control/recordstreams/stored_paragraph_reader.h"
#include "control/recordstreams/text_import_context.h"

namespace vlk {

namespace {

constexpr uint32_t kAnchorFlagsSet = 0x00100107;
constexpr uint32_t kAnchorFlagsClear = 0x00120507;

}  // namespace

void CTextImportContext::WriteFrameAnchor(int32_t frameNumber, int32_t flag) {
    if (!anchoredFrames_.insert(frameNumber).second) return;
    const uint32_t flags = flag != 0 ? kAnchorFlagsSet : kAnchorFlagsClear;
    const uint32_t number = static_cast<uint32_t>(frameNumber);
    const std::array<char16_t, 27> units = {
        // The field item: kind 48, no style, the flags and the frame number.
        0x1C, 0, 14, 0, 48, 0xFFFF, static_cast<char16_t>(flags & 0xFFFF), static_cast<char16_t>(flags >> 16),
        static_cast<char16_t>(number & 0xFFFF), static_cast<char16_t>(number >> 16), 14, 0, 0, 0x1F,
        // The parameter item with its text, unit 2.
        0x1C, 1, 7, 0, 0, 1, 0x1D, 2,
        // The end mark.
        0x1E, 5, 0, 1, 0x1F};
    writer_.PutUnitsDefault(units);
}

void CTextImportContext::AnchorPlacedFrames(CStoredParagraphReader& paragraphs, int32_t n) {
    const StoredParagraphEntry& entry = paragraphs.Entry(n);
    for (int32_t i = 0; i < entry.itemCount; ++i) {
        StoredItemEntry placed;
        if (paragraphs.GetItemEntry(entry.firstItem + i, placed)) WriteFrameAnchor(static_cast<int32_t>(placed.frame), 1);
    }
}

}  // namespace vlk
