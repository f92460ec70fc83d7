/*
 * Runs a frame text format through a page-setup block so that its margins, pitches and counts
 * agree. A caller loads the holder first, replaces single values in its block, and then stores the
 * block back into the format. The layout mode may be changed on the format between those steps,
 * because it is handed to the block only when storing. The holder carries the state from one step
 * to the next, so the same one must be used throughout.
 */
#include "control/frameobjects/frame_style_grid.h"

#include "control/frameobjects/frame_style_metrics.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

using plat::PageSetupPosition;

int32_t ReadBlock(const plat::PageSetupBlock& block, PageSetupPosition position) {
    return plat::PageSetupValueAt(block, position).Read();
}

}  // namespace

void SetGridValue(plat::PageSetupBlock& block, PageSetupPosition position, int32_t value) {
    plat::SetPageSetupValue(plat::PageSetupValueAt(block, position), value);
}

void LoadFrameGrid(CPrintParamHolder& holder, const CFrameTextFormat& format, FrameBoxSize size) {
    // This comes first because storing relies on a holder filled from a frame; the values set
    // below then replace what it put in the block.
    holder.FromFrameStyle(format, size.Width, size.Height);
    plat::PageSetupBlock& block = *holder.Block();
    const int32_t charSize = format.Format.CharSize;
    // The product is formed in 64 bits and then held to 32: a size of 350 at 80 per cent gives
    // 280.
    SetGridValue(block, PageSetupPosition::CharSizeScaled,
                 plat::SaturateInt32(int64_t{charSize} * format.Format.CharVRatio / 100));
    SetGridValue(block, PageSetupPosition::CharWidthScaled,
                 plat::SaturateInt32(int64_t{charSize} * format.Format.CharHRatio / 100));
    SetGridValue(block, PageSetupPosition::VerticalWriting, format.TextFlow);
    SetGridValue(block, PageSetupPosition::TopMargin, format.FrameValues[0]);
    SetGridValue(block, PageSetupPosition::BottomMargin, format.FrameValues[1]);
    SetGridValue(block, PageSetupPosition::LeftMargin, format.FrameValues[2]);
    SetGridValue(block, PageSetupPosition::RightMargin, format.FrameValues[3]);
    SetGridValue(block, PageSetupPosition::CharPitch, FrameCharPitch(format, size));
    SetGridValue(block, PageSetupPosition::LinePitch, FrameLinePitch(format, size));
    SetGridValue(block, PageSetupPosition::CharsPerLine, format.Format.CharCount);
    SetGridValue(block, PageSetupPosition::LinesPerPage, format.LineCount);
}

void StoreFrameGrid(CPrintParamHolder& holder, CFrameTextFormat& format) {
    plat::PageSetupBlock& block = *holder.Block();
    // The flag must be set before the recomputation, which takes from it whether counts or pitches
    // rule.
    plat::SetPageSetupGridFlag(block, format.Format.ColumnType);
    static_cast<void>(plat::RecomputePageSetup(block));
    const uint8_t mode = format.Format.ColumnType;
    static_cast<void>(holder.ToFrameStyle(format));  // always 1: the holder was filled from a frame
    // The mode saved above is put back, so reading the holder into the format cannot change which
    // side rules.
    format.Format.ColumnType = mode;
    format.FrameValues[0] = ReadBlock(block, PageSetupPosition::TopMargin);
    format.FrameValues[1] = ReadBlock(block, PageSetupPosition::BottomMargin);
    format.FrameValues[2] = ReadBlock(block, PageSetupPosition::LeftMargin);
    format.FrameValues[3] = ReadBlock(block, PageSetupPosition::RightMargin);
}

}  // namespace vlk
