// The ruled-table fit checks of the layout manager: before a change of the character grid goes
// ahead, every table line the change touches is tested against the grid the change would
// produce (a trial area context with the change applied), and when all fit the rows met are
// re-fitted to the new characters per line by the ruled-table engine's row adjuster.

#include <algorithm>
#include <functional>
#include <new>
#include <utility>
#include <vector>

#include "control/areas/text_area_context.h"
#include "control/keisen/rows/row_adjust.h"
#include "control/layout/area_line_context.h"
#include "control/layout/line_records.h"
#include "control/layout/line_table.h"
#include "control/layout/pitch_conversions.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object_kinds.h"
#include "control/layout/pages/object_area_context.h"
#include "control/layout/pages/page_box_geometry.h"
#include "control/layout/pages/table_fit_rules.h"
#include "control/records/line_grid_item.h"

namespace vlk {

namespace {

// The column value of the line's last cell as the count takes it: the cell's number in its row,
// less one when its text ended with a break.
int32_t LastCellColumn(const CALayoutLine& line) {
    // A last cell in column 3 gives 3, or 2 when its break flag is set; a line without cells gives
    // 0.
    if (line.Cells == nullptr || line.Cells->Cells.empty()) return 0;
    const CALineCell& cell = *line.Cells->Cells.back();
    return cell.Column - ((cell.CellFlags & cell_flag::kEndsWithBreak) != 0 ? 1 : 0);
}

// The cast is unchecked: whoever passes this function must pass a CPageLayoutStyle with it, as
// CheckMainLinesWithRecord and CheckPageStyleChange do.
void ApplyPageStyleRecord(CTextAreaContext& trial, const void* setting) {
    trial.SetPageStyleRecord(*static_cast<const CPageLayoutStyle*>(setting));
}

void ApplyDocPageLayout(CTextAreaContext& trial, const void* setting) {
    trial.SetDocPageLayout(*static_cast<const CDocPageLayout*>(setting));
}

// Leaves the trial context as it was set up, so CheckMainLines measures its lines against the
// settings already in force. The setting is not read and may be null.
void KeepSettingsInForce(CTextAreaContext&, const void*) {}

}  // namespace

// Returns 0 when there is no width to give: another kind of box, no body rectangle on the page, or
// a gap count the context does not take.
int32_t CALayoutManager::GetColumnWidth(CTextAreaContext& context, int32_t boxKind, int32_t page, int32_t gaps) {
    const int32_t count = std::clamp(gaps, 0, CTextAreaContext::kMaxColumnGaps);
    if (boxKind != layout_kind::kBody && boxKind != layout_kind::kFootnote && boxKind != layout_kind::kFootnoteArea) {
        return 0;
    }
    CALayoutRect body;
    if (!GetBodyRect(page, &context, body)) return 0;
    const int32_t extent = body.Extent(IsPageVertical(page) == 0);
    // The gap count stays in the context after the return, and FitBoxLines relies on that: it goes
    // on measuring with a trial that has these columns.
    if (context.SetColumnGapCount(count) == 0) return 0;
    return ColumnSizes(extent, context.GetColumnGap(), count).size;
}

// Counts the cells from the line's grid item in the text store, with the laid-out line giving only
// the start position and the last cell's column. A result of -1 means that no count could be made,
// also for lack of memory.
int32_t CALayoutManager::CountLineCells(CTextAreaContext& context, const CAAreaLayout& area, int32_t n) {
    const CALayoutLine* line = area.GetLine(n);
    CTextStore* store = context.GetTextStore();
    if (line == nullptr || store == nullptr || line->StartPos() < 0) return -1;
    std::vector<LineGridEntry> entries;
    try {
        if (!ReadLineGridItem(*store, line->StartPos(), -1, entries)) return -1;
        std::vector<uint16_t> flags;
        flags.reserve(std::min<size_t>(entries.size(), kTableFitMaxEntries));
        // Entries from kTableFitMaxEntries on are left out of the count.
        for (size_t i = 0; i < entries.size() && i < kTableFitMaxEntries; ++i) flags.push_back(entries[i].Flags);
        return CountRowCells(flags, LastCellColumn(*line));
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

// Reads the pitch from the context at the time of the call, so FitBoxLines applies the setting and
// loads the paragraph first. Two half positions make one cell: 12 cells are asked for as 24.
int32_t CALayoutManager::GetWidthForCells(CTextAreaContext& context, int32_t halfPositions) {
    CAreaLineContext lines(context);
    CALineSettings settings;
    lines.ReadSettings(false, settings);
    return HalfPitchToOffset(PitchGrid{settings.Pitch, settings.PitchBase, settings.PitchExtra, 0}, halfPositions);
}

// Keeps one list for each area, so that AdaptTableRows can sort all rows of an area together. Use
// the returned reference before asking for another area, since adding one may move the lists.
std::vector<std::pair<int32_t, int32_t>>& CALayoutManager::TableFitRows::For(const CAAreaKey& area) {
    for (TableFitAreaRows& held : Areas) {
        if (held.Area == area) return held.Rows;
    }
    Areas.push_back({area, {}});
    return Areas.back().Rows;
}

// Measures along the lines: the height on a vertical page, the width otherwise. A body box with
// column gaps is measured by its parent; the footnote boxes FitBoxLines asks about are measured by
// themselves.
int32_t CALayoutManager::GetBoxWidth(const CALayoutObject& box, int32_t page) {
    const CALayoutObject* measured = &box;
    if (box.Kind() == layout_kind::kBody && box.GetColumnCount() > 0 && box.GetParent() != nullptr) {
        measured = box.GetParent();
    }
    const CALayoutRect rect = measured->GetRect();
    return IsPageVertical(page) != 0 ? rect.Height() + 1 : rect.Width() + 1;
}

// Works with two contexts for the same area: the current one counts the cells as they stand, the
// trial one tells what the changed grid has room for. A negative width has the function work the
// width out itself.
int CALayoutManager::FitBoxLines(const CALayoutObject& box, int32_t page, int32_t first, int32_t last,
                                 TableFitSetting apply, const void* setting, TableFitRows& rows, int32_t width) {
    CAAreaLayout* area = box.GetAreaLayout();
    if (area == nullptr || first > last) return kTableFitUntouched;
    AreaContextPtr current = CreateAreaContextFor(*this, box.GetAreaKey());
    AreaContextPtr trial = CreateAreaContextFor(*this, box.GetAreaKey());
    if (current == nullptr || trial == nullptr) return kTableFitRefused;
    static_cast<void>(current->UsePageStyleOfPage(page));
    static_cast<void>(trial->UsePageStyleOfPage(page));
    // The change goes in after the page's own style; the other way round, the page's style could
    // replace the one under test.
    apply(*trial, setting);
    // A width given is the box's in one column; a body column is as wide as the trial grid's
    // columns make it; a footnote box keeps its own width under its column set-up.
    const bool footnote = box.Kind() != layout_kind::kBody;
    if (width >= 0) {
        if (trial->SetColumnGapCount(0) == 0) return kTableFitRefused;
    } else if (footnote) {
        const int32_t gaps = std::clamp(box.GetColumnCount(), 0, CTextAreaContext::kMaxColumnGaps);
        if (trial->SetColumnGapCount(gaps) == 0) return kTableFitRefused;
        width = GetBoxWidth(box, page);
    } else {
        width = GetColumnWidth(*trial, layout_kind::kBody, page, box.GetColumnCount());
    }
    // The trial gets its line length before the walk, because the walk asks it how many characters
    // fit a line.
    trial->SetLineLength(width);
    int result = kTableFitUntouched;
    for (int32_t n = first; n <= last; ++n) {
        const CALayoutLine* line = area->GetLine(n);
        if (line == nullptr) break;
        // Paragraph settings follow the walk; a walk that starts inside a paragraph loads it too.
        if (n == first || (line->Flags & line_flag::kParagraphStart) != 0) {
            static_cast<void>(current->LoadParagraph(line->StartPos()));
            static_cast<void>(trial->LoadParagraph(line->StartPos()));
        }
        TableLineFacts facts;
        facts.CrossesCells = line->Cells != nullptr && !line->Cells->Cells.empty();
        facts.PassedOver = (line->Flags & line_flag::kParagraphProperty) != 0;
        // Lines that need no test are dropped before the cells are counted, which would read the
        // text store for each of them.
        if (!facts.CrossesCells || facts.PassedOver || !trial->TrialTouchesParagraph()) continue;
        facts.HasParagraphValue = line->ParagraphValue != kNone16;
        facts.GridMode = trial->GetPitchMode();
        facts.Cells = CountLineCells(*current, *area, n);
        // A count of -1 asks for the width of 0 cells here, while facts.Cells keeps the -1 for the
        // fit rule.
        facts.WidthForCells = GetWidthForCells(*trial, 2 * std::max(facts.Cells, 0));
        facts.AvailableWidth = width;
        facts.CharsPerLine = trial->GetLineFitChars();
        facts.CountAfterWidth = footnote;
        result = CombineTableFit(result, TableLineFit(facts));
        if (result == kTableFitRefused) return result;
        // The row is kept by its text position, which is what the row adjuster takes. Nothing is
        // changed yet: a later line may still refuse the whole change.
        if (TableLineNeedsAdapting(facts)) rows.For(box.GetAreaKey()).emplace_back(line->StartPos(), facts.CharsPerLine);
    }
    return result;
}

int CALayoutManager::FitPageFootnotes(int32_t page, const TableFitScope& scope, TableFitSetting apply,
                                      const void* setting, TableFitRows& rows) {
    const CALayoutPage* record = GetPage(page);
    if (record == nullptr) return kTableFitUntouched;
    int result = kTableFitUntouched;
    for (const std::unique_ptr<CALayoutObject>& box : record->MainList) {
        const int32_t kind = box->Kind();
        if (kind != layout_kind::kFootnote && kind != layout_kind::kFootnoteArea) continue;
        // Boxes moved out of sight only lay text out.
        if (IsParked(*box) || box->GetAbsoluteRect().Right < 0 || box->GetAbsoluteRect().Bottom < 0) continue;
        if (!scope.EveryFootnote && (kind != layout_kind::kFootnote || box->GetAnchorLine() < scope.First ||
                                     box->GetAnchorLine() > scope.Last)) {
            continue;
        }
        result = CombineTableFit(result,
                                 FitBoxLines(*box, page, box->GetFirstLine(), box->GetLastLine(), apply, setting, rows));
        if (result == kTableFitRefused) return result;
    }
    return result;
}

// Only gathers rows and a verdict, page by page, body boxes before footnotes. The first refusal
// ends the pass.
int CALayoutManager::RunTableFitPass(const TableFitScope& scope, TableFitSetting apply, const void* setting,
                                     TableFitRows& rows) {
    // The walk below reads boxes and line ranges from the page records, so the text has to be laid
    // out to its end first.
    if (LayoutAll() != 1) return kTableFitRefused;
    CAAreaLayout* area = GetMainArea();
    if (area == nullptr) return kTableFitUntouched;
    int result = kTableFitUntouched;
    for (int32_t page = 0; page <= GetPageCount(); ++page) {
        const CALayoutPage* record = GetPage(page);
        if (record == nullptr || !record->IsSetUp()) continue;
        // A style of 0 or less in the scope sets no filter; otherwise a page of another style is
        // skipped together with its footnotes.
        if (scope.Style > 0 && record->Style != scope.Style) continue;
        CALayoutObject* root = GetPageRoot(page);
        if (root == nullptr || !root->HasChildren()) continue;
        for (const std::unique_ptr<CALayoutObject>& box : root->GetChildren()) {
            if (box->Kind() != layout_kind::kBody || box->GetAreaLayout() != area) continue;
            const int32_t first = std::max(box->GetFirstLine(), scope.First);
            const int32_t last = std::min(box->GetLastLine(), scope.Last);
            // The box's own first line is tested as well, because the maximum above hides a
            // negative one.
            if (box->GetFirstLine() < 0 || first > last) continue;
            result = CombineTableFit(result, FitBoxLines(*box, page, first, last, apply, setting, rows));
            if (result == kTableFitRefused) return result;
        }
        result = CombineTableFit(result, FitPageFootnotes(page, scope, apply, setting, rows));
        if (result == kTableFitRefused) return result;
    }
    return result;
}

// Runs only after a pass in which everything fits. A row or an Apply that fails turns the result
// into a refusal, but the remaining rows are still worked through.
int CALayoutManager::AdaptTableRows(TableFitRows& rows) {
    int result = kTableFitFits;
    bool adapted = false;
    for (TableFitAreaRows& area : rows.Areas) {
        std::vector<std::pair<int32_t, int32_t>>& list = area.Rows;
        if (list.empty()) continue;
        RowAdjustPtr adjust = CreateRowAdjustFor(*this, area.Area);
        if (adjust == nullptr) return kTableFitRefused;
        // From the last row to the first, so that the positions of the earlier ones stay valid;
        // a row met twice is fitted once. Rows of one width go to the adjuster together.
        std::sort(list.begin(), list.end(), std::greater<>());
        // Equal positions stand together after the sort, the larger character count first, and
        // that one stays: (40, 30), (40, 28), (10, 30) becomes (40, 30), (10, 30).
        list.erase(std::unique(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                   list.end());
        // Only neighbouring rows share an Apply, since the order by position must hold: counts of
        // 30, 30, 28, 30 make three runs.
        for (size_t from = 0; from < list.size();) {
            const int32_t chars = list[from].second;
            adjust->SetCharsPerLine(chars);
            size_t to = from;
            for (; to < list.size() && list[to].second == chars; ++to) {
                if (adjust->AddLine(list[to].first) == 0) result = kTableFitRefused;
            }
            if (adjust->Apply() == 0) result = kTableFitRefused;
            from = to;
        }
        adapted = true;
    }
    // The rows' text changed under the laid-out lines.
    if (adapted && ResetLayout(0) == 0) result = kTableFitRefused;
    return result;
}

// Turns the verdict into the answer for the caller: 1 lets the change go ahead, 0 stops it. Lines
// the change does not touch give 1 without adapting; running out of memory during the pass gives
// 0.
int CALayoutManager::DecideTableFit(const std::function<int(TableFitRows&)>& pass) {
    TableFitRows rows;
    int fit = kTableFitRefused;
    try {
        fit = pass(rows);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (fit == kTableFitRefused) return 0;
    if (fit != kTableFitFits) return 1;
    return AdaptTableRows(rows) == kTableFitFits ? 1 : 0;
}

// The pass runs before this returns, so the setting only has to live as long as the call.
int CALayoutManager::CheckTableFit(const TableFitScope& scope, TableFitSetting apply, const void* setting) {
    return DecideTableFit([&](TableFitRows& rows) { return RunTableFitPass(scope, apply, setting, rows); });
}

// An empty or negative range holds nothing to test and gives 1. The -1 as style lets pages of
// every style through.
int CALayoutManager::CheckMainLines(int32_t first, int32_t last) {
    if (first < 0 || last < first) return 1;
    return CheckTableFit({first, last, -1}, KeepSettingsInForce, nullptr);
}

int CALayoutManager::CheckMainLinesWithRecord(int32_t first, int32_t last, const CPageLayoutStyle& record) {
    if (first < 0 || last < first) return 1;
    return CheckTableFit({first, last, -1}, ApplyPageStyleRecord, &record);
}

// The line range is left open, so the style alone picks the pages; on those, footnotes are tested
// wherever they are anchored.
int CALayoutManager::CheckPageStyleChange(int32_t style, const CPageLayoutStyle& record) {
    return CheckTableFit({0, INT32_MAX, style, true}, ApplyPageStyleRecord, &record);
}

// No style filter here: the document's page layout is tried on every page that is set up, with all
// its visible footnote boxes.
int CALayoutManager::CheckDocPageLayoutChange(const CDocPageLayout& record) {
    return CheckTableFit({0, INT32_MAX, -1, true}, ApplyDocPageLayout, &record);
}

}  // namespace vlk
