#include "platform/chart/chart_model.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace plat::chart {
namespace {

constexpr std::array<gfx::Colour, 16> kSeriesColours{
    gfx::MakeColour(0x1F, 0x5F, 0xBF), gfx::MakeColour(0xD9, 0x3A, 0x2B), gfx::MakeColour(0x2E, 0x9E, 0x44),
    gfx::MakeColour(0xF2, 0xA2, 0x0C), gfx::MakeColour(0x7B, 0x3F, 0xA0), gfx::MakeColour(0x1A, 0xA6, 0xB7),
    gfx::MakeColour(0x8C, 0x56, 0x2E), gfx::MakeColour(0xE3, 0x6B, 0xAE), gfx::MakeColour(0x66, 0x66, 0x66),
    gfx::MakeColour(0xA6, 0xC8, 0x3A), gfx::MakeColour(0x0B, 0x3D, 0x6E), gfx::MakeColour(0xF5, 0xD0, 0x2A),
    gfx::MakeColour(0x99, 0x1F, 0x1F), gfx::MakeColour(0x4D, 0xB8, 0x8C), gfx::MakeColour(0xB0, 0x8C, 0xD9),
    gfx::MakeColour(0x33, 0x33, 0x99),
};

// The cells of one line, split at tabs.
std::vector<std::u16string_view> Cells(std::u16string_view line) {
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
    std::string ascii;
    for (const char16_t unit : cell) {
        if (unit == u' ' || unit == u',') continue;
        if (unit > 0x7F) return std::numeric_limits<double>::quiet_NaN();
        ascii.push_back(static_cast<char>(unit));
    }
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (ascii.empty() || error != std::errc{} || end != ascii.data() + ascii.size() || !std::isfinite(value)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return value;
}

std::vector<std::u16string_view> Lines(std::u16string_view table) {
    std::vector<std::u16string_view> lines;
    size_t start = 0;
    while (start < table.size()) {
        size_t end = table.find_first_of(u"\r\n", start);
        if (end == std::u16string_view::npos) end = table.size();
        lines.push_back(table.substr(start, end - start));
        start = end + (table.substr(end, 2) == u"\r\n" ? 2 : 1);
    }
    return lines;
}

}  // namespace

gfx::Colour DefaultSeriesColour(size_t index) { return kSeriesColours[index % kSeriesColours.size()]; }

ChartModel SampleChartModel() {
    ChartModel model;
    model.categories = {u"1", u"2", u"3"};
    const double values[2][3] = {{3, 5, 4}, {2, 4, 6}};
    for (size_t i = 0; i < 2; ++i) {
        ChartSeries series;
        series.name = i == 0 ? u"A" : u"B";
        series.colour = DefaultSeriesColour(i);
        series.Values(ValueKind::kY).assign(std::begin(values[i]), std::end(values[i]));
        model.series.push_back(std::move(series));
    }
    return model;
}

bool FillFromTable(ChartModel& model, std::u16string_view table) {
    const std::vector<std::u16string_view> lines = Lines(table);
    if (lines.size() < 2 || lines.size() - 1 > kMaxSeries) return false;
    const std::vector<std::u16string_view> head = Cells(lines[0]);
    if (head.size() - 1 > kMaxCategories) return false;
    std::vector<std::u16string> categories;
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
    model.categories = std::move(categories);
    model.series = std::move(series);
    return true;
}

}  // namespace plat::chart
