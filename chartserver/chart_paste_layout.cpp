/*
 * Lays pasted text out in the one shape the chart model fills from, and records which pasted cell
 * each name and value came from. The text is split into a grid, turned and labelled, then joined
 * again; a second grid of R1C1 references takes the same path, so the two match cell by cell. A
 * fill that succeeds leaves the raw text and its layout in the document, and a later PASTEDATAINFO
 * lays that same text out afresh.
 */
#include "chartserver/chart_paste_layout.h"

#include <algorithm>
#include <string>
#include <vector>

#include "chartserver/chart_clipboard_text.h"
#include "chartserver/chart_object.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "platform/chart/chart_model.h"
#include "platform/chart/chart_table.h"

namespace kchart {
namespace {

using Grid = std::vector<std::vector<std::u16string>>;

// Either side of a table: at most the larger bound of the model, and a line of labels.
constexpr size_t kMaxSide = std::max(plat::chart::kMaxSeries, plat::chart::kMaxCategories) + 1;

// Rows end at line feeds, with a carriage return before one dropped, and cells at tabs. Line ends
// closing the text are stripped first, so "a\r\n" is one row; an empty text still gives one row of
// one empty cell. Rows may differ in length. On false, a side would pass kMaxSide and grid is left
// partly filled.
bool SplitCells(std::u16string_view table, Grid& grid) {
    while (!table.empty() && (table.back() == u'\n' || table.back() == u'\r')) table.remove_suffix(1);
    size_t start = 0;
    while (start <= table.size()) {
        if (grid.size() == kMaxSide) return false;
        size_t end = table.find(u'\n', start);
        if (end == std::u16string_view::npos) end = table.size();
        std::u16string_view line = table.substr(start, end - start);
        if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
        std::vector<std::u16string>& row = grid.emplace_back();
        size_t cell = 0;
        while (true) {
            if (row.size() == kMaxSide) return false;
            const size_t tab = line.find(u'\t', cell);
            row.emplace_back(line.substr(cell, tab == std::u16string_view::npos ? std::u16string_view::npos : tab - cell));
            if (tab == std::u16string_view::npos) break;
            cell = tab + 1;
        }
        start = end + 1;
    }
    return true;
}

// Short rows are padded with empty cells: rows of 3 and 1 cells turn into three rows of 2.
Grid Transposed(const Grid& grid) {
    size_t width = 0;
    for (const auto& row : grid) width = std::max(width, row.size());
    Grid turned(width, std::vector<std::u16string>(grid.size()));
    for (size_t r = 0; r < grid.size(); ++r) {
        for (size_t c = 0; c < grid[r].size(); ++c) turned[c][r] = grid[r][c];
    }
    return turned;
}

// A layout member: its number when it lies in [low, high]; the invalid-call error otherwise.
int32_t LayoutMember(const kelto::MacroArray& info, const char16_t* name, int32_t low, int32_t high) {
    const kelto::CMacroValue* value = info.Find(kelto::MacroArray::Key{std::u16string(name)});
    // A missing member reads as -1, below each low bound used here, so it raises the same error as
    // a number out of range.
    const int32_t number = value != nullptr ? value->ToLong() : -1;
    if (number < low || number > high) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    return number;
}

std::u16string Numbered(const char16_t* prefix, size_t number) {
    const std::string digits = std::to_string(number);
    return std::u16string(prefix) + std::u16string(digits.begin(), digits.end());
}

}  // namespace

namespace {

// The grid as the model fills from it: turned for series in columns, with numbered labels where
// the table has none.
void LayOut(Grid& grid, const PasteLayout& layout) {
    // Turning comes first, so both label flags speak of the turned grid: with series in columns,
    // categoryLabels tells whether the pasted first column holds labels.
    if (layout.direction == 2) grid = Transposed(grid);
    // A row of category labels gets an empty corner cell instead of a name, so the first series is
    // 系列1 whether it stands in row 1 or row 0.
    if (layout.seriesLabels == 0) {
        for (size_t r = 0; r < grid.size(); ++r) {
            grid[r].insert(grid[r].begin(), r == 0 && layout.categoryLabels != 0 ? std::u16string() : Numbered(u"系列", r + (layout.categoryLabels != 0 ? 0 : 1)));
        }
    }
    // Runs after the series names are in, so width counts their column and header[0] stays an
    // empty corner. The cells 5 and 6 without labels end as the row "", "1", "2" above the row
    // "系列1", "5", "6".
    if (layout.categoryLabels == 0) {
        size_t width = 0;
        for (const auto& row : grid) width = std::max(width, row.size());
        std::vector<std::u16string> header(width);
        for (size_t c = 1; c < width; ++c) header[c] = Numbered(u"", c);
        grid.insert(grid.begin(), std::move(header));
    }
}

// The cell's reference (R1C1) in the pasted table, or "" for a label the layout made.
std::u16string SourceAt(const Grid& references, size_t row, size_t column) {
    // Made labels are empty or begin with 系 or a digit, so a leading R marks a real reference.
    if (row >= references.size() || column >= references[row].size()) return {};
    const std::u16string& cell = references[row][column];
    return !cell.empty() && cell.front() == u'R' ? cell : std::u16string();
}

}  // namespace

std::optional<std::u16string> LaidOutTable(std::u16string_view table, const PasteLayout& layout) {
    if (table.size() > kMaxClipboardUnits) return std::nullopt;
    Grid grid;
    if (!SplitCells(table, grid)) return std::nullopt;
    LayOut(grid, layout);
    std::u16string laid;
    for (size_t r = 0; r < grid.size(); ++r) {
        if (r > 0) laid += u'\n';
        for (size_t c = 0; c < grid[r].size(); ++c) {
            if (c > 0) laid += u'\t';
            laid += grid[r][c];
        }
    }
    return laid;
}

void SetPastedSources(plat::chart::ChartModel& model, std::u16string_view table, const PasteLayout& layout) {
    Grid references;
    if (table.size() > kMaxClipboardUnits || !SplitCells(table, references)) return;
    for (size_t r = 0; r < references.size(); ++r) {
        for (size_t c = 0; c < references[r].size(); ++c) {
            references[r][c] = Numbered(u"R", r + 1) + Numbered(u"C", c + 1);
        }
    }
    // The references move exactly as the text did. With rowcol 2 and both labels present, the
    // first series' second value, at row 1 column 2 of the laid-out grid counted from 0, is R3C2.
    LayOut(references, layout);
    model.categorySources.assign(model.categories.size(), std::u16string());
    for (size_t i = 0; i < model.categories.size(); ++i) model.categorySources[i] = SourceAt(references, 0, i + 1);
    for (size_t s = 0; s < model.series.size(); ++s) {
        plat::chart::SeriesSources& sources = model.series[s].sources;
        sources = {};
        sources.name = SourceAt(references, s + 1, 0);
        const size_t points = model.series[s].Values(plat::chart::ValueKind::kY).size();
        auto& values = sources.values[static_cast<size_t>(plat::chart::ValueKind::kY)];
        values.resize(points);
        for (size_t p = 0; p < points; ++p) values[p] = SourceAt(references, s + 1, p + 1);
    }
}

bool CChartObject::FillFromPasted(const std::u16string& table, const PasteLayout& layout) {
    const std::optional<std::u16string> laid = LaidOutTable(table, layout);
    // The fill is tried on a copy, so a table that does not fit never reaches the document.
    plat::chart::ChartModel filled = document_->Model();
    if (!laid || !plat::chart::FillFromTable(filled, *laid)) return false;
    SetPastedSources(filled, table, layout);
    // Kept as pasted, without made labels, so another layout can start from the same cells. When
    // PutPasteDataInfo is the caller, table is this very string.
    document_->pastedTable = table;
    document_->pasteLayout = layout;
    document_->Edit([&](plat::chart::ChartModel& model) { model = std::move(filled); });
    return true;
}

void CChartObject::PutPasteDataInfo(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const kelto::CMacroValue& value = kelto::Dereferenced(*args.GetPutValue());
    if (value.GetType() != kelto::macro_type::kArray || value.GetArray() == nullptr) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    }
    const kelto::MacroArray& info = *value.GetArray();
    PasteLayout layout;
    layout.direction = LayoutMember(info, u"rowcol", 0, 2);
    layout.categoryLabels = LayoutMember(info, u"rowlabels", 0, 1);
    layout.seriesLabels = LayoutMember(info, u"collabels", 0, 1);
    // All three members have been checked by now, so a bad one has changed nothing. With no table
    // yet, the layout is just stored.
    if (document_->pastedTable.empty()) {
        document_->pasteLayout = layout;
        return;
    }
    if (!FillFromPasted(document_->pastedTable, layout)) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
}

}  // namespace kchart
