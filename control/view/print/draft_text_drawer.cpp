/*
 * Paints a band of the draft column and can redraw the ruled-line objects in it separately. A
 * painting pass fills the background, then walks the lines from a little above the band and draws
 * for each its separators, then either a mark band or its ruled lines and text. Objects and frame
 * anchors come last, on top of the text. The lower lines of table rows are held in a shared store
 * during the walk, so it has to be flushed wherever a run of rows is broken and once at the end.
 */
#include "control/view/print/draft_text_drawer.h"

#include <algorithm>

#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/layout/line_records.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_draft_interface.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/decorations/canvas_scopes.h"
#include "control/view/decorations/stage_decorations.h"
#include "control/view/objects/ruled_line_object.h"
#include "control/view/panes/view_settings.h"
#include "control/view/print/draft_block_drawer.h"
#include "control/view/print/draft_frame_anchors.h"
#include "control/view/print/draft_line_text.h"
#include "control/view/print/draft_mark_band.h"
#include "control/view/print/draft_separators.h"
#include "control/view/units/view_draw_context.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// lineFlags: the ruled-line objects (diagonals, braces) are shown.
constexpr uint32_t kLineRuledObjects = 0x20;
// A thin rule of a ruled-line object, in 1/100 mm.
constexpr int32_t kDraftObjectRuleWidth = 20;
// How far above a band the lines whose ruled lines may reach into it start (1/100 mm).
constexpr int32_t kLookBack = 300;

// Shifts draft coordinates to canvas coordinates, clamping each edge at the int32 limits so that a
// far-off rectangle cannot wrap round.
plat::gfx::Rect Moved(const CALayoutRect& rect, plat::gfx::Point corner) {
    return {plat::SaturateInt32(int64_t{rect.Left} + corner.x), plat::SaturateInt32(int64_t{rect.Top} + corner.y),
            plat::SaturateInt32(int64_t{rect.Right} + corner.x), plat::SaturateInt32(int64_t{rect.Bottom} + corner.y)};
}

}  // namespace

CDraftPaintResult CDraftTextDrawer::Paint(const CALayoutRect& rect, int16_t areaId, int32_t startPage) {
    CDraftPaintResult result;
    if (draw_.canvas == nullptr || draw_.settings == nullptr) return result;
    CRirCanvas& canvas = *draw_.canvas;
    CViewSettings& settings = *draw_.settings;
    const plat::gfx::Point corner = draw_.corner;
    const plat::gfx::Rect clip = Moved(rect, corner);
    FillDraftBackground(draw_, clip);
    const bool textShown = (settings.Current().lineFlags & kLineText) != 0;
    // The background is already filled at this point. With text hidden, the pass goes on only when
    // textPassed_ is set, and separators, ruled lines, objects and anchors then still follow their
    // own settings.
    if (!textShown && !textPassed_) return result;
    const CRirMode copy{plat::gfx::kRopCopy, 1, 0, plat::gfx::kWhite};
    const CanvasModeScope mode(canvas, copy, false);
    const CanvasModeScope forcedMode(canvas, copy, true);

    // The lines just above the band are walked too: their separators and ruled lines may reach
    // into it.
    CALayoutRect walked = rect;
    // A band from 1000 is walked from 700, one from 200 is walked from 0. Only the walk is
    // widened: the clip and the tests on each line keep using rect.
    walked.Top = std::max(0, plat::SaturateInt32(int64_t{rect.Top} - kLookBack));
    CALayoutDraftInterface walk(manager_, {walked, areaId, startPage, false});
    walk.LayOutBandPages();
    CAAreaLayout* area = manager_.GetAreaLayoutById(areaId);
    // What a table row leaves for the row below it waits in rows, drawn through the one line
    // interface that stands on each row in turn.
    CALayoutPlacedLine rulesLine(manager_, areaId);
    // Declared after rulesLine and so destroyed before it, which keeps the line it draws through
    // alive for as long as it exists.
    CStageDecorations rows;
    int32_t lastLine = -1;
    for (int more = walk.First(); more != 0 && area != nullptr; more = walk.Next()) {
        // Noted before any line is skipped, so that the object pass below reaches to the last line
        // walked, even a hidden one.
        lastLine = walk.LineIndex();
        if (walk.AtEnd() != 0) continue;
        uint32_t parts = LineParts(walk, rect);
        // Separators come before the continuation test, so a continuation gets them too but
        // nothing else. With their bit cleared, 7 becomes 5, and a line that only touches the band
        // goes from 2 to 0 and is left at the next test.
        if ((parts & draft_line_part::kSeparators) != 0) DrawDraftSeparators(draw_, walk, rect);
        parts &= ~draft_line_part::kSeparators;
        if (parts == 0 || walk.IsContinuation() != 0) continue;
        int32_t markKind = 0;
        int32_t markValue = 0;
        if (walk.GetRegionMark(markKind, markValue) != 0) {
            // A mark line breaks the run of table rows, so the lines held for a following row are
            // drawn now, whether or not the band itself is shown.
            rows.Flush(canvas, settings);
            if ((parts & draft_line_part::kText) != 0 && textShown && !IsDraftHiddenParagraph(walk.LineFlags(), settings) &&
                DrawMarkBand(draw_, markRow_, markKind, markValue, walk.DraftY(), walk.DraftLineHeight())) {
                result.bands.push_back(walk.LineIndex());
            }
            // A marked line stops here even when no band was drawn, so its own text never appears
            // in the band's place.
            continue;
        }
        if (IsDraftHiddenParagraph(walk.LineFlags(), settings)) continue;
        const CALayoutLine* record = area->GetLine(walk.LineIndex());
        if (record == nullptr) continue;
        const CALayoutPoint top = walk.TransformPoint(0, record->Y);
        const CALayoutPoint at{plat::SaturateInt32(int64_t{top.X} + corner.x), plat::SaturateInt32(int64_t{top.Y} + corner.y)};
        // Called before the text so that the characters go over these rules. The row's lower lines
        // may come out later, with the next row or a flush.
        if ((parts & draft_line_part::kRuledLines) != 0) DrawDraftLineRules(rulesLine, draw_, walk.LineIndex(), at, clip, 0, rows);
        if ((parts & draft_line_part::kText) == 0) continue;
        const int32_t right = DrawDraftLineText(manager_, draw_, areaId, walk.LineIndex(), at, clip, 0);
        // Without this test a line that drew nothing would be listed in result.lines.
        if (right == INT32_MIN) continue;
        result.lines.push_back(walk.LineIndex());
        // Taking the corner off turns the canvas edge back into a draft coordinate: a right edge
        // of 5200 with a corner at 200 counts as 5000.
        result.widestRight = std::max(result.widestRight, plat::SaturateInt32(int64_t{right} - corner.x));
    }
    // The last row walked has no row after it to draw the lines it left behind.
    rows.Flush(canvas, settings);

    // The ruled-line objects whose text lies in the band, over the text, and the frames' anchors.
    if (lastLine >= 0) result.diagrams = DrawObjects(walk, lastLine, nullptr);
    // Takes rect and not the widened walked, so lines met only by looking back do not bring in
    // anchors from above the band.
    result.anchors = DrawDraftFrameAnchors(manager_, draw_, rect, areaId);
    return result;
}

uint32_t CDraftTextDrawer::LineParts(const CALayoutDraftInterface& walk, const CALayoutRect& rect) {
    const uint32_t parts = DraftLineVisibility(walk.DraftY(), walk.DraftLineHeight(), rect);
    const int64_t bottom = int64_t{walk.DraftY()} + walk.DraftLineHeight();
    // With a band top of 1000, a line ending at 1200 keeps its plain visibility. One ending at 900
    // starts from 0 and gets 4 for ruled lines, or 5 with the metrics flag; one ending exactly at
    // 1000 gets 6, or 7 with the flag.
    if (bottom > rect.Top) return parts;
    // Wholly above the band: its ruled lines can reach down into it, and the text of a line
    // whose characters may stand out of its band (line flag 0x80000: characters with their own
    // metrics).
    const uint32_t text = (walk.LineFlags() & line_flag::kHasMetrics) != 0 ? draft_line_part::kText : 0;
    return parts | draft_line_part::kRuledLines | text;
}

// Draws objects alone, without background or text. The band is walked as given, with no look-back,
// because the loop only serves to find the last line up to which objects are sought.
int32_t CDraftTextDrawer::RedrawObjects(const CALayoutRect& rect, int16_t areaId, int32_t startPage,
                                        const CRuledObjectRequest& request) {
    if (draw_.canvas == nullptr || draw_.settings == nullptr) return 0;
    CALayoutDraftInterface walk(manager_, {rect, areaId, startPage, false});
    walk.LayOutBandPages();
    int32_t lastLine = -1;
    for (int more = walk.First(); more != 0; more = walk.Next()) lastLine = walk.LineIndex();
    return lastLine >= 0 ? DrawObjects(walk, lastLine, &request) : 0;
}

// Both callers have checked canvas and settings, which are used here without a further test. A
// null request means an ordinary paint; otherwise the request chooses which objects are drawn and
// how.
int32_t CDraftTextDrawer::DrawObjects(CALayoutDraftInterface& walk, int32_t lastLine, const CRuledObjectRequest* request) {
    CDocumentModel* model = draw_.control != nullptr ? GetDocumentModel(*draw_.control) : nullptr;
    CKeisenManager* store = model != nullptr ? model->GetKeisenManager() : nullptr;
    CViewSettings& settings = *draw_.settings;
    if (store == nullptr || (settings.Current().lineFlags & kLineRuledObjects) == 0) return 0;
    const plat::gfx::Point corner = draw_.corner;
    int32_t drawn = 0;
    for (int more = walk.FirstDiagram(lastLine); more != 0; more = walk.NextDiagram()) {
        CALayoutRect objectRect;
        if (walk.GetDiagramRect(objectRect) == nullptr) continue;
        CRuledObjectPlace place;
        place.objectId = walk.DiagramId();
        place.unitRect = Moved(objectRect, corner);
        place.lineWidth = kDraftObjectRuleWidth;
        place.characterHeight = walk.DraftLineHeight();
        // The count differs by path: an ordinary paint counts only objects whose drawing reports
        // success, a request counts each object it matches whatever the drawing reports.
        if (request == nullptr) {
            if (DrawRuledLineObject(*draw_.canvas, *store, place, settings) != 0) ++drawn;
        } else if (request->allObjects == 1 || request->objectId == place.objectId) {
            static_cast<void>(DrawRuledLineObjectWith(*draw_.canvas, *store, place, settings, *request));  // drawing reports nothing more
            ++drawn;
        }
    }
    return drawn;
}

}  // namespace vlk
