/*
 * Reads a chart's categories and series from tabbed text, writes them back as such text, and swaps
 * the two. FillFromTable cuts the text with Lines and Cells, which return views into it, and
 * copies out only the names and numbers it keeps. A missing value is NaN throughout: CellNumber
 * makes it from an unreadable cell, NumberText writes it as an empty one, and Exchanged fills gaps
 * with it. The bounds are checked before the model is replaced.
 */
#include "platform/chart/chart_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace plat::chart {
namespace {

// The cells of one line, split at tabs.
std::vector<std::u16string_view> Cells(std::u16string_view line) {
    // A line with n tabs gives n + 1 cells, an empty line one empty cell. The result is never
    // empty, which the callers rely on when they take cells[0] or size() - 1.
    std::vector<std::u16string_view> cells;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find(u'\t', start);
        cells.push_back(line.substr(start, tab == std::u16string_view::npos ? std::u16string_view::npos : tab - start));
        if (tab == std::u16string_view::npos) return cells;
        start = tab + 1;
    }
}

// The number a cell holds (ASCII digits, sign, point, exponent; spaces around and digit-group
// commas passed over); not a number otherwise.
double CellNumber(std::u16string_view cell) {
    // Dropping the commas and spaces first makes "1,234.5" read as 1234.5.
    std::string ascii;
    for (const char16_t unit : cell) {
        if (unit == u' ' || unit == u',') continue;
        if (unit > 0x7F) return std::numeric_limits<double>::quiet_NaN();
        ascii.push_back(static_cast<char>(unit));
    }
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // from_chars stops at the first character it cannot use, so "12abc" is told by its end; it
    // also accepts "inf", which the finite test turns away.
    if (ascii.empty() || error != std::errc{} || end != ascii.data() + ascii.size() || !std::isfinite(value)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return value;
}

// An empty line between others is kept and becomes a series without a name, while a line end at
// the very end of the text adds no line.
std::vector<std::u16string_view> Lines(std::u16string_view table) {
    std::vector<std::u16string_view> lines;
    size_t start = 0;
    while (start < table.size()) {
        size_t end = table.find_first_of(u"\r\n", start);
        if (end == std::u16string_view::npos) end = table.size();
        lines.push_back(table.substr(start, end - start));
        // A carriage return with its line feed is one line end. Past the last line end is the size
        // of the table, so start goes beyond it and the loop stops.
        start = end + (table.substr(end, 2) == u"\r\n" ? 2 : 1);
    }
    return lines;
}

// A number as the table writes it: as short as it reads back the same.
std::u16string NumberText(double value) {
    if (!std::isfinite(value)) return {};
    char buffer[32];
    // The shortest form of a double takes at most 24 characters, so the buffer holds it: 0.1 comes
    // out as "0.1".
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::u16string text;
    for (const char* at = buffer; at < end && error == std::errc{}; ++at) text.push_back(static_cast<char16_t>(*at));
    return text;
}

}  // namespace

bool FillFromTable(ChartModel& model, std::u16string_view table) {
    const std::vector<std::u16string_view> lines = Lines(table);
    // The first line is the categories, so two lines are the least that hold a series.
    if (lines.size() < 2 || lines.size() - 1 > kMaxSeries) return false;
    const std::vector<std::u16string_view> head = Cells(lines[0]);
    if (head.size() - 1 > kMaxCategories) return false;
    std::vector<std::u16string> categories;
    // Longer names are cut to the text bound, not refused; the series names below are treated the
    // same.
    for (size_t i = 1; i < head.size(); ++i) categories.emplace_back(head[i].substr(0, kMaxTextUnits));
    std::vector<ChartSeries> series;
    for (size_t row = 1; row < lines.size(); ++row) {
        const std::vector<std::u16string_view> cells = Cells(lines[row]);
        if (cells.size() - 1 > kMaxPoints) return false;
        ChartSeries one;
        one.name = std::u16string(cells[0].substr(0, kMaxTextUnits));
        one.colour = DefaultSeriesColour(row - 1);
        for (size_t i = 1; i < cells.size(); ++i) one.Values(ValueKind::kY).push_back(CellNumber(cells[i]));
        series.push_back(std::move(one));
    }
    // Past the last check, so both parts change together or not at all; titles, type and formats
    // stay.
    model.categories = std::move(categories);
    model.series = std::move(series);
    return true;
}

// Each name or value brings its separator in front, so the first cell stays empty and no line end
// closes the text. Categories A and B with a series S of 1 and a missing value give tab A tab B,
// then S tab 1 tab.
std::u16string TableText(const ChartModel& model) {
    std::u16string text;
    for (const std::u16string& category : model.categories) text += u"\t" + category;
    for (const ChartSeries& series : model.series) {
        text += u"\n" + series.name;
        for (const double value : series.Values(ValueKind::kY)) text += u"\t" + NumberText(value);
    }
    return text;
}

std::optional<ChartModel> Exchanged(const ChartModel& model) {
    // The longest row counts: 3 categories and a series of 5 values make 5 new series, the last
    // two without a name.
    size_t points = model.categories.size();
    for (const ChartSeries& series : model.series) points = std::max(points, series.Values(ValueKind::kY).size());
    // Both directions are checked, as the points become series and the series become categories.
    if (points > kMaxSeries || model.series.size() > kMaxCategories) return std::nullopt;
    ChartModel exchanged = model;
    // The sources follow the names and values they belong to.
    const auto noSource = [](const std::u16string& source) { return source.empty(); };
    exchanged.categories.clear();
    exchanged.categorySources.clear();
    for (const ChartSeries& series : model.series) {
        exchanged.categories.push_back(series.name);
        exchanged.categorySources.push_back(series.sources.name);
    }
    // Fresh series, so the old colours and decorations are not carried over: they belonged to rows
    // that are now columns.
    exchanged.series.assign(points, ChartSeries{});
    for (size_t i = 0; i < points; ++i) {
        ChartSeries& one = exchanged.series[i];
        one.name = i < model.categories.size() ? model.categories[i] : std::u16string();
        one.colour = DefaultSeriesColour(i);
        one.sources.name = i < model.categorySources.size() ? model.categorySources[i] : std::u16string();
        std::vector<std::u16string>& sources = one.sources.values[static_cast<size_t>(ValueKind::kY)];
        for (const ChartSeries& series : model.series) {
            const std::vector<double>& values = series.Values(ValueKind::kY);
            // A shorter series is filled up with NaN, so each new series has one value for each
            // old series, in the same order.
            one.Values(ValueKind::kY).push_back(i < values.size() ? values[i] : std::numeric_limits<double>::quiet_NaN());
            const std::vector<std::u16string>& from = series.sources.values[static_cast<size_t>(ValueKind::kY)];
            sources.push_back(i < from.size() ? from[i] : std::u16string());
        }
        // Sources run parallel to the values while they are gathered; a list of nothing but empty
        // ones is dropped, so a series without sources has an empty list.
        if (std::all_of(sources.begin(), sources.end(), noSource)) sources.clear();
    }
    if (std::all_of(exchanged.categorySources.begin(), exchanged.categorySources.end(), noSource)) {
        exchanged.categorySources.clear();
    }
    return exchanged;
}

}  // namespace plat::chart
