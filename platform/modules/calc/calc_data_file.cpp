/*
 * Turns the bytes of a calculation data file into its password and named ranges, and counts the
 * cells of a range text. The parser goes line by line and gives up only on the size limit or the
 * first line; a malformed range line is skipped. Range texts are stored unchecked, so whether one
 * really is a cell range shows only when CalcRangeCells reads it.
 */
#include "platform/modules/calc/calc_data_file.h"

#include <algorithm>
#include <cstdlib>

#include "platform/util/utf16_string.h"

namespace plat {
namespace {

constexpr std::string_view kSignature = "KELTOCALC";
constexpr std::string_view kPasswordKey = "password=";
constexpr std::string_view kRangeKey = "range=";
constexpr int32_t kMaxColumns = 256;
constexpr int32_t kMaxRows = 65536;

struct Cell {
    int32_t column = 0;
    int32_t row = 0;
};

std::optional<Cell> ParseCell(std::u16string_view text) {
    Cell cell;
    size_t at = 0;
    for (; at < text.size() && at < 2; ++at) {
        const char16_t c = text[at];
        const char16_t upper = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
        if (upper < u'A' || upper > u'Z') break;
        cell.column = cell.column * 26 + (upper - u'A' + 1);
    }
    // At most two letters are taken, so a third one is refused by the digit loop below. "IV" gives
    // 9 * 26 + 22 = 256, the last column, and "IW" gives 257. One to five digits must follow,
    // which keeps the row far from overflow.
    if (at == 0 || cell.column > kMaxColumns || at == text.size() || at + 5 < text.size()) return std::nullopt;
    for (; at < text.size(); ++at) {
        if (text[at] < u'0' || text[at] > u'9') return std::nullopt;
        cell.row = cell.row * 10 + (text[at] - u'0');
    }
    if (cell.row < 1 || cell.row > kMaxRows) return std::nullopt;
    return cell;
}

std::string_view TrimLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    return line;
}

}  // namespace

std::optional<CalcDataFile> ParseCalcDataFile(std::string_view bytes) {
    if (bytes.size() > kMaxCalcDataBytes) return std::nullopt;
    CalcDataFile file;
    bool first = true;
    for (size_t start = 0; start < bytes.size();) {
        // Without a further newline find gives npos, and min turns that into the end of the bytes,
        // so an unterminated last line is still read.
        const size_t end = std::min(bytes.find('\n', start), bytes.size());
        const std::string_view line = TrimLineEnd(bytes.substr(start, end - start));
        start = end + 1;
        if (first) {
            if (line != kSignature) return std::nullopt;
            first = false;
        } else if (line.starts_with(kPasswordKey)) {
            file.password = Utf8ToUtf16(line.substr(kPasswordKey.size()));
        } else if (line.starts_with(kRangeKey) && file.ranges.size() < kMaxCalcNames) {
            const std::string_view entry = line.substr(kRangeKey.size());
            const size_t tab = entry.find('\t');
            if (tab == std::string_view::npos) continue;
            CalcNamedRange range{Utf8ToUtf16(entry.substr(0, tab)), Utf8ToUtf16(entry.substr(tab + 1))};
            if (range.name.empty() || range.name.size() > kMaxCalcNameUnits || range.range.size() > kMaxCalcNameUnits) {
                continue;
            }
            file.ranges.push_back(std::move(range));
        }
    }
    if (first) return std::nullopt;
    return file;
}

std::optional<int64_t> CalcRangeCells(std::u16string_view range) {
    const size_t colon = range.find(u':');
    const std::optional<Cell> from = ParseCell(range.substr(0, colon));
    const std::optional<Cell> to = colon == std::u16string_view::npos ? from : ParseCell(range.substr(colon + 1));
    if (!from || !to) return std::nullopt;
    // The corners may come in either order: "C10:A1" gives 3 * 10 = 30 cells, as "A1:C10" does.
    const int64_t columns = std::abs(to->column - from->column) + 1;
    const int64_t rows = std::abs(to->row - from->row) + 1;
    return columns * rows;
}

}  // namespace plat
