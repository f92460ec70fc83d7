// The draft view's vertical ruler (see vire_ruler_gauge.h): beside the followed draft sheet a
// column of that text's lines. Its left 21 pixels take the 3D face, the rest the text's
// background; each shown line gets a tick at its bottom and, in blue, the marks the layout gives
// it: a bar beside a line that runs on into the next one (with a wedge above it when the line was
// moved on to stay with the lines after it), a long line under the last line of a page of the
// main text (unless the draft view draws page-divide lines itself), a short one under a line
// that carries a chained box's pagination mark, and the comment mark beside a comment line (a
// comment line shows nothing while the view hides comment lines).

#include <algorithm>
#include <optional>

#include "control/editing/caret_jump_values.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/layout/line_records.h"
#include "control/layout/pages/area_layout.h"
#include "control/view/panes/pane_ids.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/view_settings_blocks.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/sheets/vire_ruler_gauge.h"
#include "platform/gfx/device.h"
#include "platform/win/windows.h"

namespace vlk {

namespace win = plat::win;
using plat::gfx::Colour;
using plat::gfx::Rect;

namespace {

// The column's face on the left, and its lines.
constexpr int32_t kFaceWidth = 21;
// A line's tick: from x 8 to 10 at its bottom, its highlight one pixel right and below.
constexpr int32_t kTickLeft = 8;
constexpr int32_t kTickRight = 10;
// The marks' places and widths.
constexpr int32_t kWrapBarLeft = 19;
constexpr int32_t kWrapBarWidth = 3;
constexpr int32_t kMarkLineLeft = 21;
constexpr int32_t kPageEndWidth = 16;
constexpr int32_t kChainMarkWidth = 8;
constexpr Colour kMarkBlue = 0xFF0000;
// A line's glyph mark (a comment line's) stands in this column, centred on the line.
constexpr int32_t kGlyphLeft = 11;
constexpr int32_t kGlyphWidth = 7;
// No more lines are walked for one paint than a window could show.
constexpr int32_t kMostLinesPainted = 4096;

}  // namespace

void CVireRulerGauge::PaintLineColumn(plat::gfx::Device& device, const RulerColours& colours, Colour strip) {
    const std::optional<Rect> client = win::GetClientRect(GetHandle());
    if (!client) return;
    const int32_t height = static_cast<int32_t>(client->Height());
    static_cast<void>(device.FillRect({0, 0, kFaceWidth, height}, colours.face));
    static_cast<void>(device.FillRect({kFaceWidth, 0, client->right, height}, strip));
    FillLine(device, {0, 0}, {0, height - 1}, colours.shadow);
    FillLine(device, {20, 0}, {20, height - 1}, colours.shadow);
    FillLine(device, {19, 0}, {19, height - 1}, colours.darkShadow);
    FillLine(device, {1, 0}, {1, height - 1}, colours.highlight);

    CTileSheet* sheet = FollowedSheet();
    CEditPublic* edit = EditRoot();
    const CViewSettings* settings = GetViewSettings();
    uint16_t text = 0;
    int32_t first = 0;
    int32_t lastShown = 0;
    if (sheet == nullptr || edit == nullptr || settings == nullptr || !LineColumnLines(text, first, lastShown)) return;
    const bool footnotes = GetPartnerId() == kPaneDraftFootnote;
    CParaCursor cursor(edit->GetLayoutState());
    if (cursor.SelectText(text) == 0) return;
    // The draft column's y at the ruler's pixel.
    const DrawHint hint = FollowedHint(*sheet);
    const auto pixelOf = [&](int32_t y) { return SheetPointToPixel(*sheet, hint, 0, y); };
    const bool pageLines = !footnotes && (settings->Draft().draftFlags & kDraftPageDivideLine) == 0;
    const Colour character = settings->GetCharColor(kTargetCurrent);
    for (int32_t line = first; line <= lastShown; ++line) {
        if (cursor.SeekPara(line) != line) break;
        // Folded and hidden lines take no room and carry no marks.
        if (cursor.IsParaShown(line) == 0) continue;
        const std::optional<int32_t> from = pixelOf(cursor.GetParaLayoutValue(line, 0));
        const std::optional<int32_t> to = pixelOf(cursor.GetParaLayoutValue(line, 1));
        if (!from || !to) continue;
        const CAAreaLayout* area = cursor.GetAreaLayoutOf(line);
        const CALayoutLine* record = area != nullptr ? area->GetLine(line) : nullptr;
        const CALayoutLine* next = area != nullptr ? area->GetLine(line + 1) : nullptr;
        // A comment line shows nothing while the view hides comment lines, else its mark.
        const bool comment = record != nullptr && (record->Flags & line_flag::kCommentParagraph) != 0;
        if (comment && (settings->Current().markFlags & kMarkCommentLine) == 0) continue;
        const int32_t y = *to - 1;
        static_cast<void>(device.FillRect({kTickLeft, y, kTickRight, y + 1}, colours.shadow));
        static_cast<void>(device.FillRect({kTickLeft + 1, y + 1, kTickRight + 1, y + 2}, colours.highlight));
        if (record == nullptr) continue;
        if (comment && (record->Flags & line_flag::kParagraphStart) != 0 && (record->Flags & line_flag::kLastLine) == 0) {
            // Centred on the paragraph: from its first line to the line before the next paragraph.
            int32_t end = line;
            for (const CALayoutLine* after = area->GetLine(end + 1);
                 after != nullptr && (after->Flags & line_flag::kParagraphStart) == 0 && end - line < kMostLinesPainted;
                 after = area->GetLine(end + 1)) {
                ++end;
            }
            const std::optional<int32_t> paragraphEnd = end == line ? to : pixelOf(cursor.GetParaLayoutValue(end, 1));
            if (paragraphEnd) {
                FillRects(device, CommentMarkPixels({kGlyphLeft, *from, kGlyphLeft + kGlyphWidth, *paragraphEnd}), character);
            }
        }
        // The line runs on into the next one: a bar beside it.
        if (next != nullptr && (next->Flags & line_flag::kParagraphStart) == 0 &&
            (record->Flags & line_flag::kLastLine) == 0) {
            static_cast<void>(device.FillRect({kWrapBarLeft, *from, kWrapBarLeft + kWrapBarWidth, *to}, kMarkBlue));
            if ((record->Flags & line_flag::kMovedToNextBox) != 0) {
                // Three rows above the bar, each a pixel narrower.
                for (int32_t row = 1; row <= kWrapBarWidth; ++row) {
                    static_cast<void>(device.FillRect(
                        {kWrapBarLeft, *from - row, kWrapBarLeft + kWrapBarWidth - row + 1, *from - row + 1}, kMarkBlue));
                }
            }
        }
        if (pageLines && cursor.LastParaOfPage(cursor.GetParaPage(line)) == line) {
            static_cast<void>(device.FillRect({kMarkLineLeft, y, kMarkLineLeft + kPageEndWidth, y + 1}, kMarkBlue));
        }
        if ((record->Flags & line_flag::kChainedBox) != 0) {
            static_cast<void>(device.FillRect({kMarkLineLeft, y, kMarkLineLeft + kChainMarkWidth, y + 1}, kMarkBlue));
        }
    }
    // The row edges of the tables shown, in the character colour.
    for (const CRulerMarker* marker : markers_.OfKind(ruler_marker::kColumn)) {
        if (!marker->rect.IsEmpty()) FillRects(device, MarkerPixels(ruler_marker::kColumn, marker->rect, true), character);
    }
}

bool CVireRulerGauge::LineColumnLines(uint16_t& textId, int32_t& first, int32_t& last) const {
    CTileSheet* sheet = FollowedSheet();
    CEditPublic* edit = EditRoot();
    if (sheet == nullptr || edit == nullptr) return false;
    textId = GetPartnerId() == kPaneDraftFootnote ? kFootnoteTextId : CTextPos::kBodyText;
    CParaCursor cursor(edit->GetLayoutState());
    if (cursor.SelectText(textId) == 0) return false;
    const DrawHint hint = FollowedHint(*sheet);
    plat::gfx::Point top;
    plat::gfx::Point bottom;
    const std::optional<Rect> sheetClient = win::GetClientRect(sheet->GetHandle());
    if (!sheetClient || sheet->DeviceToPagePoint(&hint, 0, 0, top) == 0 ||
        sheet->DeviceToPagePoint(&hint, 0, sheetClient->bottom, bottom) == 0) {
        return false;
    }
    // From the line before the one at the top, to the last that starts within the window.
    first = std::max(cursor.SeekAtOffset(0, top.y) - 1, 0);
    last = first - 1;
    for (int32_t line = first; line - first < kMostLinesPainted; ++line) {
        if (cursor.SeekPara(line) != line || cursor.GetParaLayoutValue(line, 0) > bottom.y) break;
        last = line;
    }
    return last >= first;
}

std::vector<CRulerMarker> CVireRulerGauge::LineColumnRowEdges() const {
    uint16_t text = 0;
    int32_t first = 0;
    int32_t last = 0;
    CEditPublic* edit = EditRoot();
    if (edit == nullptr || !LineColumnLines(text, first, last)) return {};
    return ReadDraftRowEdges(*edit, text, first, last);
}

}  // namespace vlk
