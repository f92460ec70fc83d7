// The sheet steps of scrolling into view: the print-image and draft sheets' caret computations, the
// acceleration of repeated scrolls, the page snap and the scroll itself.

#include "control/window/sheets/scroll_into_view.h"

#include <cstdlib>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/layout/line_records.h"
#include "control/view/panes/draw_hint.h"
#include "control/view/panes/page_arrangement.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/ime/sheet_caret.h"
#include "control/editing/para_table.h"
#include "control/window/sheets/draft_sheet_base.h"
#include "control/window/sheets/vire_sheet.h"
#include "control/window/tiles/active_tile_info.h"
#include "platform/win/windows.h"

namespace vlk {
namespace {

using plat::gfx::Point;
using plat::gfx::Rect;
using plat::gfx::Size;

// Scroll-mode bits of the active-tile record.
constexpr int32_t kBlockVertical = 0x1;
// Both bits may be set together; `ScrollSheetToShow` then clears both axes and does not scroll.
constexpr int32_t kBlockHorizontal = 0x2;
// Caret states that take no tracking: bit 0x2 of the caret's state word, caret mode 2 and a
// stale position (bit 0x4 of its second state word).
constexpr uint32_t kUntrackedState = 0x2;
constexpr int32_t kUntrackedCaretMode = 2;
// Extra scroll at the first paragraph, and the page-snap margin, in document units.
constexpr int32_t kFirstParagraphExtra = 700;
constexpr int32_t kPageSnapMargin = 500;

// A window whose client area cannot be read gives an empty rectangle; acceleration then has no
// half window to fill and falls back to the asked delta.
Rect ClientOf(const CTileSheet& sheet) { return plat::win::GetClientRect(sheet.GetHandle()).value_or(Rect{}); }

// Document units to device points on both axes; nothing on a sheet that cannot convert.
Size ToDevice(CTileSheet& sheet, int32_t units) {
    Size out;
    // A failed conversion gives 0 by 0, so the extras and margins built on it vanish instead of
    // blocking the scroll. The absolute values keep steps and margins positive even where an axis
    // is mirrored.
    if (sheet.LogicalToDeviceSize({units, units}, out) == 0) return {};
    return {std::abs(out.width), std::abs(out.height)};
}

// The caret's line record, laid out when needed; null when it has none.
const CALayoutLine* CaretLine(CEditCaret& caret) {
    return caret.GetCursor().GetTable().GetParaLine(caret.GetParaIndex());
}

}  // namespace

// Null when the sheet has no view packet or the packet has no edit root; callers must check before
// use.
CEditCaret* SheetEditCaret(const CTileSheet& sheet) {
    const CVireViewPacket* packet = sheet.GetViewPacket();
    if (packet == nullptr || packet->GetEditRoot() == nullptr) return nullptr;
    return &packet->GetEditRoot()->GetCaret();
}

// Any one of the three states is enough, and both caret-driven `ComputeScrollToShow` overrides
// then fall back to the plain sheet's computation.
bool CaretTakesNoTracking(const CEditCaret& caret) {
    return (caret.GetState() & kUntrackedState) != 0 || caret.GetFunctionMode() == kUntrackedCaretMode ||
           (caret.GetState2() & caret_state2::kStale) != 0;
}

Point CVireSheet::ComputeScrollToShow(const Rect& rect, int32_t caretDriven) {
    CEditCaret* caret = SheetEditCaret(*this);
    if (caretDriven == 0 || caret == nullptr || CaretTakesNoTracking(*caret)) {
        return CTileSheet::ComputeScrollToShow(rect, caretDriven);
    }
    CaretScrollInputs inputs;
    inputs.client = ClientOf(*this);
    const Size units = GetScrollUnits();
    inputs.unitX = units.width;
    inputs.unitY = units.height;
    inputs.vertical = caret->IsVerticalWriting();
    inputs.firstParagraph = caret->GetParaIndex() == 0;
    inputs.firstParagraphExtra = ToDevice(*this, kFirstParagraphExtra);
    // Without a line record `furtherLine` and `trimLineSpacing` keep their false defaults, so the
    // scroll takes in no neighbouring lines.
    if (const CALayoutLine* line = CaretLine(*caret)) {
        // A further line follows unless the text ends in this one.
        inputs.furtherLine = (line->Flags & line_flag::kLastLine) == 0;
        const CViewSettings* settings = GetViewSettings();
        const bool betweenLines = settings != nullptr && (settings->Current().lineFlags & kLineBetweenLine) != 0;
        // `ScrollSheetToShow` accelerates after computing, so this is the count before the present
        // scroll. At 19 the trim can still apply; at 20 it stops, on the same scroll where the
        // multiplier first becomes 2.
        if (betweenLines && repeatCount < ScrollRepeatState::kRepeatsPerLevel) {
            inputs.trimLineSpacing = ToDevice(*this, line->Leading).height > CaretScrollInputs::kSpacingTrim;
        }
    }
    return ComputeCaretScroll(rect, inputs);
}

Point CADSheetBase::ComputeScrollToShow(const Rect& rect, int32_t caretDriven) {
    CEditCaret* caret = SheetEditCaret(*this);
    if (caretDriven == 0 || caret == nullptr || CaretTakesNoTracking(*caret)) {
        return CTileSheet::ComputeScrollToShow(rect, caretDriven);
    }
    // Ruled lines add three rectangle heights: a caret 20 high whose bottom is 10 below the window
    // scrolls 10 + 60 = 70.
    const bool ruledLines = caret->GetCursor().GetTable().IsKeisenPara(caret->GetParaIndex()) != 0;
    return ComputeDraftCaretScroll(rect.Normalised(), ClientOf(*this), GetScrollUnits().width, ruledLines);
}

void CTileSheet::AccelerateScroll(Point& delta, int32_t caretDriven) {
    // A step of -1 switches acceleration off: neither the delta nor the repeat state changes.
    if (scrollStep == -1) return;
    ScrollRepeatState state;
    state.repeatCount = repeatCount;
    state.repeatDir = repeatDir;
    // The sheet keeps the optional key in two members: `repeatLineKey` is only a flag, -1 for
    // none, and the key itself is in `repeatCaretLine`.
    if (repeatLineKey != -1) state.repeatLineKey = repeatCaretLine;
    state.lineChanged = lineChanged != 0;

    ScrollAccelerationInputs inputs;
    inputs.step = ToDevice(*this, scrollStep);
    const Rect client = ClientOf(*this);
    inputs.client = {static_cast<int32_t>(client.Width()), static_cast<int32_t>(client.Height())};
    inputs.caretDriven = caretDriven != 0;
    if (inputs.caretDriven) {
        if (const CEditCaret* caret = SheetEditCaret(*this)) inputs.caretLineKey = caret->StoredLayoutKey();
    }
    // With a step of 20, a window 600 high and a count of 40, a caret-driven delta of 12 becomes 4
    // steps, 80, well below the half window of 300.
    delta = AccelerateScrollDelta(state, delta, inputs);

    // Everything is written back, because a change of direction resets the whole state and the
    // sheet must forget the old repeat too.
    repeatCount = state.repeatCount;
    repeatDir = state.repeatDir;
    repeatLineKey = state.repeatLineKey ? 0 : -1;
    repeatCaretLine = state.repeatLineKey.value_or(CALayoutKey{});
    lineChanged = state.lineChanged ? 1 : 0;
}

// `repeatDir` may stay, since `AccelerateScrollDelta` sets it anew when it starts from a count of
// 0.
void CTileSheet::ResetScrollRepeat() {
    repeatCount = 0;
    repeatLineKey = -1;
    repeatCaretLine = CALayoutKey{};
    lineChanged = 0;
}

Point SnapScrollToPage(CVireSheet& sheet, const CActiveTileInfo& info, Point delta) {
    const CPageArrangement* arrangement = sheet.GetPageArrangement();
    if (arrangement == nullptr || arrangement->GetParams().keptSides != kKeepAll) return delta;
    if (info.GetPageSnapMode() != 0 && info.GetPageSnapMode() != 1) return delta;
    DrawHint hint;
    // The page is taken before the scroll; `SnapDeltaToPage` itself moves it by the delta.
    sheet.GetCurrentPage(hint);
    const Size extent = sheet.GetPageExtent(&hint);
    Point topLeft;
    Point bottomRight;
    if (sheet.PageToDevicePoint(&hint, 0, 0, topLeft) == 0 ||
        sheet.PageToDevicePoint(&hint, extent.width, extent.height, bottomRight) == 0) {
        return delta;
    }
    const CSheetCaret& caret = info.GetCaret();
    PageSnapInputs inputs;
    inputs.client = ClientOf(sheet);
    // For a page from 0 to 900 in a window 600 high with a margin of 20, a downward delta of 350
    // becomes 320, which leaves the page's end at 580.
    inputs.page = Rect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}.Normalised();
    inputs.margin = ToDevice(sheet, kPageSnapMargin);
    const CEditCaret* editCaret = SheetEditCaret(sheet);
    inputs.vertical = editCaret != nullptr && const_cast<CEditCaret*>(editCaret)->IsVerticalWriting();
    inputs.samePage = caret.lastPage == hint.page;
    // These are still the previous scroll's directions, as `ScrollSheetToShow` stores the new ones
    // only after the snap.
    inputs.vScrollDir = caret.vScrollDir;
    inputs.hScrollDir = caret.hScrollDir;
    return SnapDeltaToPage(delta, inputs);
}

void ScrollSheetToShow(CTileSheet& sheet, CActiveTileInfo& info, const Rect& rect) {
    const Point origin = sheet.GetOrigin();
    Point delta = sheet.ComputeScrollToShow(rect, 1);
    sheet.AccelerateScroll(delta, 1);
    if (auto* image = dynamic_cast<CVireSheet*>(&sheet)) {
        delta = SnapScrollToPage(*image, info, delta);
        // Comes after acceleration and snap, since either can carry the target out of the window:
        // a rectangle from 100 to 120 in a client from 0 to 600 cuts a delta of 200 to 100.
        delta = KeepRectInClient(ClientOf(sheet), delta, rect);
    }
    // Blocking comes last, so a blocked axis stays put even if the target remains out of view.
    if ((info.GetScrollMode() & kBlockHorizontal) != 0) delta.x = 0;
    if ((info.GetScrollMode() & kBlockVertical) != 0) delta.y = 0;
    CSheetCaret& caret = info.GetCaret();
    const auto direction = [](int32_t d) {
        return d == 0 ? CSheetCaret::kScrollNone : (d > 0 ? CSheetCaret::kScrollForward : CSheetCaret::kScrollBackward);
    };
    // Stored before the early return, so a scroll of zero records no direction and the next snap
    // is not held back by an old one.
    caret.hScrollDir = direction(delta.x);
    caret.vScrollDir = direction(delta.y);
    if (delta.x == 0 && delta.y == 0) return;
    // `ScrollTo` takes a position, so the delta is added to the origin read at the start.
    sheet.ScrollTo(origin.x + delta.x, origin.y + delta.y, 1);
    (void)plat::win::UpdateWindow(sheet.GetHandle());
}

}  // namespace vlk
