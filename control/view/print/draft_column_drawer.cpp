/*
 * Paints a side column of the draft view and reports which lines got a label. Paint fills the
 * background, then walks the band line by line: separators come first, then either a mark band or
 * a label. The label text comes from the virtual FormatLabel, through which the two derived
 * drawers differ; font, position and glyph spacing are worked out at the first label and shared by
 * the rest of that paint. Draft coordinates are shifted by the canvas corner when something is
 * drawn.
 */
#include "control/view/print/draft_column_drawer.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "control/layout/line_records.h"
#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_draft_interface.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/canvas/rir_text.h"
#include "control/view/decorations/canvas_scopes.h"
#include "control/view/panes/view_settings.h"
#include "control/view/print/draft_block_drawer.h"
#include "control/view/print/draft_column_labels.h"
#include "control/view/print/draft_line_text.h"
#include "control/view/print/draft_mark_band.h"
#include "control/view/print/draft_separators.h"
#include "control/view/units/view_draw_context.h"
#include "platform/gfx/gdi_objects.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// A column is six half-heights of the label font wide and holds five half-width glyphs.
constexpr int64_t kColumnHalfHeights = 6;
constexpr int64_t kLabelGlyphs = 5;

// The label text and where labels stand, set up on the first label of a paint.
struct LabelLook {
    CRirText text;
    int32_t x = 0;
    int32_t advance = 0;
};

// The label look for characters of height `charHeight` (document units) and a label font
// `fontPixels` high; nothing when the font's height cannot be converted.
std::optional<LabelLook> MakeLabelLook(CRirCanvas& canvas, const CViewSettings& settings, int32_t charHeight,
                                       int32_t fontPixels) {
    plat::gfx::Size font;
    if (canvas.DeviceToLogicalSize({0, plat::SaturateInt32(int64_t{fontPixels} + 1)}, font) == 0) return std::nullopt;
    // The magnitude is taken so that a negative converted height gives the same label size.
    const int64_t labelHeight = std::abs(int64_t{font.height});
    const int64_t glyph = std::max<int64_t>(std::min<int64_t>(charHeight, labelHeight), 0);
    LabelLook look;
    static_cast<void>(look.text.Init(0, plat::SaturateInt32(glyph), 0));  // always 1
    look.text.SetAlignment(plat::gfx::text_align::kTop);
    look.text.SetTextColor(settings.GetCharColor(kTargetCurrent));
    // Half of what the glyphs leave free goes to the left. With labelHeight 400 and charHeight 350
    // the glyph is 350 high, the column 6 * 200 = 1200 wide and the text 5 * 175 = 875, so x is
    // 325 / 2 = 162 and the advance 175.
    look.x = plat::SaturateInt32((kColumnHalfHeights * (labelHeight / 2) - kLabelGlyphs * (glyph / 2)) / 2);
    look.advance = plat::SaturateInt32(glyph / 2);
    return look;
}

void DrawLabel(CRirCanvas& canvas, const LabelLook& look, plat::gfx::Point at, const std::u16string& label) {
    std::vector<int32_t> offsets(label.size());
    // Each offset counts from the label's start, not from the glyph before: an advance of 175
    // gives 0, 175, 350 and so on.
    for (size_t i = 0; i < offsets.size(); ++i) offsets[i] = plat::SaturateInt32(int64_t{look.advance} * static_cast<int64_t>(i));
    // A failed selection returns before PopFont, so only a font that was selected is popped.
    if (canvas.SelectFont(look.text, true) == 0) return;
    static_cast<void>(canvas.TextOut(at.x, at.y, 0, nullptr, label, offsets, {}, 0, true));
    static_cast<void>(canvas.PopFont(true));
}

}  // namespace

std::vector<int32_t> CDraftColumnDrawer::Paint(const CALayoutRect& rect, int16_t areaId, int32_t startPage) {
    std::vector<int32_t> labelled;
    if (draw_.canvas == nullptr || draw_.settings == nullptr) return labelled;
    CRirCanvas& canvas = *draw_.canvas;
    const plat::gfx::Point corner = draw_.corner;
    const plat::gfx::Rect clip{plat::SaturateInt32(int64_t{rect.Left} + corner.x), plat::SaturateInt32(int64_t{rect.Top} + corner.y),
                               plat::SaturateInt32(int64_t{rect.Right} + corner.x),
                               plat::SaturateInt32(int64_t{rect.Bottom} + corner.y)};
    // Comes before the text switch is read, so the band is repainted even when the lines
    // themselves are hidden.
    FillDraftBackground(draw_, clip);
    if ((draw_.settings->Current().lineFlags & kLineText) == 0) return labelled;
    CAAreaLayout* area = manager_.GetAreaLayoutById(areaId);
    if (area == nullptr) return labelled;
    const CRirMode copy{plat::gfx::kRopCopy, 1, 0, plat::gfx::kWhite};
    const CanvasModeScope mode(canvas, copy, false);
    const CanvasModeScope forcedMode(canvas, copy, true);

    // From one unit above the band, so that the line ending at its top draws its separator.
    CALayoutRect walked = rect;
    // The widened top never goes above 0: a band from 500 is walked from 499, one from 0 still
    // from 0.
    walked.Top = std::max(0, plat::SaturateInt32(int64_t{rect.Top} - 1));
    CALayoutDraftInterface walk(manager_, {walked, areaId, startPage, false});
    walk.LayOutBandPages();
    const int32_t lastLine = area->Lines().EndMarkIndex() - 1;
    std::optional<LabelLook> look;
    std::u16string label;
    for (int more = walk.First(); more != 0; more = walk.Next()) {
        if (walk.AtEnd() != 0) continue;
        // Tested against the band asked for, not the widened one, so the extra unit above only
        // serves to find lines.
        const uint32_t parts = DraftLineVisibility(walk.DraftY(), walk.DraftLineHeight(), rect);
        // Done before the tests below, so a line that ends up with no label, such as one in a
        // hidden paragraph, still gets its separators.
        if ((parts & draft_line_part::kSeparators) != 0) DrawDraftSeparators(draw_, walk, rect);
        if ((parts & draft_line_part::kText) == 0) continue;
        int32_t markKind = 0;
        int32_t markValue = 0;
        // A marked line never gets a label: in a hidden paragraph its band is left out too, and
        // the walk moves on either way.
        if (walk.IsContinuation() == 0 && walk.GetRegionMark(markKind, markValue) != 0) {
            if (!IsDraftHiddenParagraph(walk.LineFlags(), *draw_.settings)) {
                static_cast<void>(DrawMarkBand(draw_, markRow_, markKind, markValue, walk.DraftY(), walk.DraftLineHeight()));
            }
            continue;
        }
        if (walk.IsContinuation() == 0 && IsDraftHiddenParagraph(walk.LineFlags(), *draw_.settings)) continue;
        const CALayoutLine* record = area->GetLine(walk.LineIndex());
        if (record == nullptr || !FormatLabel(walk, *record, lastLine, label)) continue;
        // Made from the first line that has a label and then reused, so later lines keep its glyph
        // height even if their own characters differ.
        if (!look) look = MakeLabelLook(canvas, *draw_.settings, manager_.GetLineCharHeight(*area, walk.LineIndex()), labelFontHeight_);
        // This can only happen at the first label, so the returned list is then empty.
        if (!look) break;
        DrawLabel(canvas, *look, {plat::SaturateInt32(int64_t{look->x} + corner.x), plat::SaturateInt32(int64_t{walk.DraftY()} + corner.y)},
                  label);
        labelled.push_back(walk.LineIndex());
    }
    return labelled;
}

// Every line gets a label here, continuation lines included, so the answer is always true.
bool CDraftLineNoDrawer::FormatLabel(const CALayoutDraftInterface& walk, const CALayoutLine& /*record*/,
                                     int32_t /*lastLine*/, std::u16string& label) const {
    label = LineNumberLabel(walk.LineIndex(), walk.IsContinuation() != 0);
    return true;
}

bool CDraftPitchDrawer::FormatLabel(const CALayoutDraftInterface& walk, const CALayoutLine& record, int32_t lastLine,
                                    std::u16string& label) const {
    // A continuation line has no pitch of its own, and from lastLine on there is no following text
    // line to measure to.
    if (walk.IsContinuation() != 0 || walk.LineIndex() >= lastLine || Draw().settings == nullptr) return false;
    // The feed to the next line; none for a line that takes no height (an object line, a line
    // that shares its top with the next).
    const int64_t pitch = int64_t{record.GetNextLineTop()} - record.Y;
    // The pitch is in hundredths of a millimetre: a line at Y 1000 whose next top is 1530 has
    // pitch 530, shown as "  5.3" in millimetres.
    label = LinePitchLabel(plat::SaturateInt32(pitch), Draw().settings->Draft().linePitchUnit);
    return true;
}

}  // namespace vlk
