/*
 * Computes dialog geometry as plain pixel arithmetic, with no window calls. A dialog is sized from
 * its lines and captions first and then centred, since the position depends on the final width and
 * height. The line and button helpers work inside a dialog already sized; they take their widths
 * and gaps as arguments and share no state with the layouts.
 */
#include "library/messages/message_dialog_layout.h"

#include <algorithm>
#include <numeric>

#include "platform/util/saturate.h"

namespace klib {
namespace {

constexpr int32_t kNarrowButtonUnits = 12;
constexpr int32_t kWideButtonExtraUnits = 4;
constexpr int32_t kDialogWidthUnits = 29;
constexpr int32_t kScreenMargin = 9;

int32_t WidestOf(std::span<const int32_t> widths) {
    // An empty span must not reach max_element, whose end iterator may not be dereferenced.
    return widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
}

// The dialog centred on the application window, or on the screen when that would put it off
// the screen; `screenHeight` is the height that must fit.
void CentreDialog(const DialogPlacement& placement, int32_t width, int32_t height, int32_t fitHeight, int32_t& left,
                  int32_t& top) {
    left = placement.appLeft + placement.appWidth / 2 - width / 2;
    top = placement.appTop + placement.appHeight / 2 - height / 2;
    // The vertical test uses fitHeight, which may exceed the dialog's own height. The fallback
    // centres fitHeight too, so the dialog then sits a little above the middle of the screen.
    if (left < 0 || top < 0 || left + width > placement.screenWidth || top + fitHeight > placement.screenHeight) {
        left = placement.screenWidth / 2 - width / 2;
        top = placement.screenHeight / 2 - fitHeight / 2;
    }
}

}  // namespace

// For units 8 by 16, lines of 100 and 300 and captions of 60 and 120, the shown dialog is 380 wide
// (64 + 300 + 16) and 112 high, with buttons of 96 and 152.
MessageBoxLayout LayOutMessageBox(DialogUnits units, std::span<const int32_t> lineWidths,
                                  std::span<const int32_t> captionWidths, MessageBoxSizing sizing,
                                  const DialogPlacement& placement) {
    const int32_t dux = units.horizontal;
    const int32_t duy = units.vertical;
    lineWidths = lineWidths.first(std::min(lineWidths.size(), kMaxMessageLines));
    captionWidths = captionWidths.first(std::min(captionWidths.size(), kMaxMessageButtons + 1));
    MessageBoxLayout layout;
    layout.width = kDialogWidthUnits * dux;
    layout.height = 5 * duy + kMessageIconSize;
    layout.textLeft = (sizing == MessageBoxSizing::kShown ? 4 : 3) * dux + kMessageIconSize;
    const int32_t lineCount = static_cast<int32_t>(lineWidths.size());
    // The base height already holds the icon, so text adds just what exceeds its 32 pixels: with
    // duy 16 two lines add nothing and a third adds 16.
    if (lineCount * duy > kMessageIconSize) layout.height += lineCount * duy - kMessageIconSize;
    layout.textWidth = WidestOf(lineWidths);
    layout.width = std::max(layout.width, layout.textLeft + layout.textWidth + 2 * dux);

    const int32_t narrow = kNarrowButtonUnits * dux;
    // With dux 8 a caption of 95 is widened in the shown dialog, where the limit is 94, but stays
    // at 96 when measured.
    const int32_t widenAbove = sizing == MessageBoxSizing::kShown ? narrow - 2 : narrow;
    for (const int32_t measured : captionWidths) {
        layout.buttonWidths.push_back(measured > widenAbove
                                          ? (plat::DivideOrZero(measured, dux) + kWideButtonExtraUnits) * dux
                                          : narrow);
    }
    if (!layout.buttonWidths.empty()) {
        // Buttons, the gaps between them and 4 dux of side margin: 96 + 152 + 8 + 32 = 288.
        // Without the check for empty, the gap count would be -1.
        const int32_t row = std::accumulate(layout.buttonWidths.begin(), layout.buttonWidths.end(), 0) +
                            (static_cast<int32_t>(layout.buttonWidths.size()) - 1) * dux + 4 * dux;
        layout.width = std::max(layout.width, row);
    }
    // Needs the final height. Three units up and two units high leave one unit free below the
    // buttons.
    layout.buttonTop = layout.height - 3 * duy;
    layout.buttonHeight = 2 * duy;
    layout.buttonGap = dux;
    CentreDialog(placement, layout.width, layout.height, layout.height + duy + kScreenMargin, layout.left, layout.top);
    return layout;
}

ConfirmLayout LayOutConfirmMessage(DialogUnits units, std::span<const int32_t> lineWidths,
                                   const DialogPlacement& placement) {
    const int32_t dux = units.horizontal;
    const int32_t duy = units.vertical;
    lineWidths = lineWidths.first(std::min(lineWidths.size(), kMaxMessageLines));
    ConfirmLayout layout;
    layout.width = kDialogWidthUnits * dux;
    layout.height = 5 * duy;
    // The third and the fourth line each make the dialog one line higher.
    if (lineWidths.size() > 2) layout.height += static_cast<int32_t>(lineWidths.size() - 2) * duy;
    layout.textLeft = 2 * dux;
    layout.textWidth = WidestOf(lineWidths);
    // Two units of margin on either side of the text; there is no icon to leave room for.
    layout.width = std::max(layout.width, layout.textWidth + 4 * dux);
    CentreDialog(placement, layout.width, layout.height, layout.height, layout.left, layout.top);
    return layout;
}

std::vector<int32_t> MessageLineTops(int32_t count, int32_t base, int32_t lineHeight, int32_t gap, bool centred,
                                     int32_t firstTop) {
    std::vector<int32_t> tops;
    if (count <= 0) return tops;
    const int32_t middle = base / 2;
    int32_t start = 0;
    if (centred) {
        // An odd count puts its middle line on the middle, an even count its middle gap. With base
        // 100, line height 16 and gap 4, three lines start at 22, 42 and 62, and two at 32 and 52.
        start = count % 2 == 1 ? middle - lineHeight / 2 - (lineHeight + gap) * ((count - 1) / 2)
                               : middle - gap / 2 - gap * (count / 2 - 1) - (count / 2) * lineHeight;
    } else {
        start = count == 1 ? middle - lineHeight / 2 : firstTop;
    }
    for (int32_t i = 0; i < count; ++i) tops.push_back(start + (lineHeight + gap) * i);
    return tops;
}

std::vector<int32_t> MessageButtonLefts(std::span<const int32_t> widths, int32_t gap, int32_t dialogWidth) {
    std::vector<int32_t> lefts;
    if (widths.empty()) return lefts;
    const int32_t row = std::accumulate(widths.begin(), widths.end(), 0) + gap * (static_cast<int32_t>(widths.size()) - 1);
    // Widths 96 and 152 with gap 8 make a row of 256; in a dialog 380 wide the buttons start at 62
    // and 166.
    int32_t left = dialogWidth / 2 - row / 2;
    for (const int32_t width : widths) {
        lefts.push_back(left);
        left += width + gap;
    }
    return lefts;
}

}  // namespace klib
