/*
 * Turns the grid settings and a page's text area into one set of steps, divisions and cell sizes.
 * GridTextAreaOfPage puts the page's style in force and has ReadGridTextArea take the measures,
 * which GridMetricsOf then combines with the settings. Vertical writing uses the same computation
 * and exchanges x and y afterwards.
 */
#include "control/view/grid/grid_metrics.h"

#include <algorithm>
#include <array>
#include <utility>

#include "control/areas/line_spacing.h"
#include "control/areas/text_area_context.h"
#include "control/view/panes/body_area_context.h"
#include "control/view/panes/view_settings_blocks.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

int32_t Times(int32_t a, int32_t b) { return plat::SaturateInt32(int64_t{a} * b); }

}  // namespace

// Integer division truncates toward zero, so one is taken off when there is a remainder and the
// signs differ: -7 / 3 truncates to -2 and becomes -3, while 7 / 3 stays 2.
int64_t FloorDivide(int64_t a, int64_t b) { return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0); }

CGridTextArea ReadGridTextArea(CTextAreaContext& context, const plat::gfx::Rect* lineFrame) {
    CGridTextArea area;
    area.present = true;
    area.vertical = context.IsVertical() != 0;
    const std::array<int32_t, 2> pitches = context.RefreshLineLengthAndPitchPair();
    area.charPitch = pitches[0];
    area.linePitch = pitches[1];
    area.baseCharSize = context.GetPageCharSize();
    const AreaSize size = context.GetTextAreaSize();
    // An empty frame counts as none, and the style's text area sets the line length.
    const bool framed = lineFrame != nullptr && !lineFrame->IsEmpty();
    const int64_t frameLength = framed ? (area.vertical ? lineFrame->Height() : lineFrame->Width()) : 0;
    const int32_t lineLength = framed ? plat::SaturateInt32(frameLength) : area.vertical ? size.Height : size.Width;
    // Pitch mode 1 takes the line at its full length; other modes fit it from the half pitch and
    // the characters per line.
    const LineFit fit = context.GetPagePitchMode() == 1
                            ? LineFit{lineLength, 1}
                            : CountModeLineFit(lineLength, context.GetPageHalfPitch(), context.GetPageCharsPerLine());
    area.usedWidth = fit.Length;
    area.restWidth = fit.Rest;
    return area;
}

CGridTextArea GridTextAreaOfPage(CALayoutManager* manager, int32_t page, const plat::gfx::Rect* lineFrame) {
    CGridTextArea area;
    static_cast<void>(WithBodyContext(manager, [&](CTextAreaContext& context) {
        // The style must be in force before the measures are read. If the callback never runs, the
        // area keeps present false.
        static_cast<void>(context.UsePageStyleOfPage(page));
        area = ReadGridTextArea(context, lineFrame);
    }));
    return area;
}

void CharacterCellOf(const CGridSettings& grid, const CGridTextArea& area, int32_t& cellX, int32_t& cellY) {
    // With a base size of 1000, intervals 0 and 2 give a cell of 500 by 2000, or 2000 by 500 in
    // vertical writing.
    cellX = Times(area.baseCharSize, std::max(grid.lcHInterval, 1)) / 2;
    cellY = Times(area.baseCharSize, std::max(grid.lcVInterval, 1));
    if (area.vertical) std::swap(cellX, cellY);
}

CGridMetrics GridMetricsOf(const CGridSettings& grid, const CGridTextArea& area) {
    CGridMetrics metrics;
    metrics.vertical = area.vertical;
    const bool characters = grid.unit == kGridCharacterUnit;
    // Without a text area the character-unit grid keeps the settings' own intervals.
    if (characters && area.present) {
        metrics.stepX = Times(area.charPitch, grid.lcHInterval);
        metrics.stepY = Times(area.linePitch, grid.lcVInterval);
    } else {
        metrics.stepX = grid.hInterval;
        metrics.stepY = grid.vInterval;
    }
    // At least 1, since the divisions are used as divisors.
    metrics.divideX = std::max(characters ? grid.lcHSnapDivide : grid.hSnapDivide, 1);
    metrics.divideY = std::max(characters ? grid.lcVSnapDivide : grid.vSnapDivide, 1);
    if (area.vertical) {
        std::swap(metrics.stepX, metrics.stepY);
        std::swap(metrics.divideX, metrics.divideY);
    }
    // One bad step resets both: 0 by 800 becomes 2000 by 2000.
    if (metrics.stepX < 1 || metrics.stepY < 1) {
        metrics.stepX = CGridMetrics::kDefaultStep;
        metrics.stepY = CGridMetrics::kDefaultStep;
    }
    if (characters && area.present) {
        CharacterCellOf(grid, area, metrics.cellX, metrics.cellY);
    } else {
        // Copied after the exchange and the reset, so the cell matches the final steps.
        metrics.cellX = metrics.stepX;
        metrics.cellY = metrics.stepY;
    }
    return metrics;
}

}  // namespace vlk
