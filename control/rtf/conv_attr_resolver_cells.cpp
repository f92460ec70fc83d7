// The attribute resolver's answers for the cells of ruled-line tables: the alignment and the
// shading of a cell from its marker, its paragraph and the paragraph's style.

#include "control/rtf/conv_attr_resolver.h"
#include "control/rtf/conv_table.h"
#include "control/styles/text_layout_style.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/code48_item.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

constexpr uint32_t kCellUnsetColour = 0xFFFFFFFF;
constexpr uint16_t kCellUnsetAlignment = 255;

}  // namespace

void CConvAttrResolver::FormatOfRanges(std::span<const CConvCellRange> ranges, int32_t& alignment, uint32_t& colour,
                                       int32_t& percent) {
    bool aligned = false;
    bool shaded = false;
    for (const CConvCellRange& range : ranges) {
        if (aligned && shaded) break;
        if (range.Start == -1 || range.End == -1) continue;
        // A row's block may carry no paragraph values (only its line data): then the marker
        // alone counts. A range without a block there is damaged and ends the walk.
        if (!LoadParagraph(range.BlockPos) && CAttrBlock(&text_).Attach(range.BlockPos) == 0) break;
        CTextAttrRecord marker = CTextAttrRecord::Blank();
        uint16_t markerAlignment = kCellUnsetAlignment;
        if (range.ItemStart >= 0 && range.ItemStart < text_.GetCount()) {
            if (text_.GetCharAttrs(range.ItemStart, 1, &marker) != 1) break;
            CCode48Item item(&text_);
            if (item.IsCode48At(range.ItemStart)) markerAlignment = item.GetValue3(range.ItemStart);
        }
        if (!aligned) {
            const uint8_t code = markerAlignment != kCellUnsetAlignment ? static_cast<uint8_t>(markerAlignment)
                                                                        : Alignment();
            if (code != 255) {
                alignment = code;
                aligned = true;
            }
        }
        if (!shaded) {
            const CTextLayoutStyle* style = ParaStyle();
            uint32_t found = kCellUnsetColour;
            int32_t pattern = -1;
            if (marker.Pattern != 255) {
                pattern = marker.Pattern;
                found = marker.DecoColor;
            } else if (paragraph_.Pattern != 0xFFFF) {
                pattern = paragraph_.Pattern;
                found = paragraph_.DecoColor;
            } else if (style != nullptr && style->Pattern != 0xFFFF) {
                pattern = style->Pattern;
                found = style->DecoColor;
            }
            if (pattern >= 0) {
                colour = found == kCellUnsetColour ? 0 : found;
                percent = pattern;
                shaded = true;
            }
        }
    }
    ClearParagraph();
}

int32_t CConvAttrResolver::AlignmentOfCode(int32_t code) {
    switch (code) {
        case 0:
        case 3:
        case 4:
            return 10;
        case 1:
            return 5;
        case 2:
            return 11;
        default:
            return 0;
    }
}

}  // namespace vlk
