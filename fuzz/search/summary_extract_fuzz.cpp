// The summary's walks over a body text of any units: each input byte a unit (those below 24
// stand for the units that frame items, breaks, range kinds and the small numbers of item
// headers, the others for letters and kana), so that damaged items of every kind come up often.
// Whatever the units, the extraction keeps positions that rise and lie in the text with units
// the engine may read, the raw walk rises, the breaks lie in the text, and mapping them gives
// rising indices into the extracted text; the highlight's levels keep only marker items, the
// page-style changes rise and every block's paragraph holds it. The attribute blocks' style keys
// name the styles of a small sheet, one of them a comment line.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "control/search/summary_text_scanner.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/text_layout_style.h"
#include "control/textstore/text_store.h"

namespace {

using namespace vlk;

void Check(bool condition) {
    if (!condition) std::abort();
}

constexpr char16_t kUnits[] = {0x1C, 0x1D, 0x1E, 0x1F, 0, 1, 2, 4, 5, 6, 7, 9, 10, 12, 14, 16, 32, 48, 96, 97,
                               45, 143, 0x3002, u'1'};
constexpr size_t kMaxUnits = 4096;

// Styles whose ids the small units reach: a comment line (its paragraphs are left out) and one
// that leaves the mark unset.
const CLayoutStyleSheet& Styles() {
    static const CLayoutStyleSheet* sheet = [] {
        auto* made = new CLayoutStyleSheet;
        for (const uint8_t mark : {uint8_t{1}, uint8_t{0xFF}}) {
            CTextLayoutStyle style{};
            ResetTextLayoutStyle(style);
            style.CommentLine = mark;
            uint16_t id = 0;
            static_cast<void>(made->AddTextStyle(style, mark == 1 ? u"comment" : u"plain", &id,
                                                 CLayoutStyleSheet::kAnyStyleId));
        }
        return made;
    }();
    return *sheet;
}

bool Rising(const std::vector<int32_t>& values) {
    for (size_t i = 1; i < values.size(); ++i) {
        if (values[i] <= values[i - 1]) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string text;
    for (size_t at = 0; at < size && text.size() < kMaxUnits; ++at) {
        const uint8_t byte = data[at];
        text.push_back(byte < std::size(kUnits) ? kUnits[byte] : static_cast<char16_t>(u'あ' + byte % 80));
    }
    CTextStore store(nullptr, 0, false);
    const auto count = static_cast<int32_t>(text.size());
    if (store.InsertChars(0, count, text.data()) != count) return 0;
    CSummaryTextScanner scanner(store, &Styles());

    std::u16string units;
    std::vector<int32_t> positions;
    SummaryExtractOptions options;
    options.normalise = true;
    options.leaveOutRanges = true;
    options.keepAllParagraphs = false;
    Check(scanner.ExtractText(0, -1, options, &units, &positions) == static_cast<int32_t>(units.size()));
    Check(units.size() == positions.size() && Rising(positions));
    for (size_t i = 0; i < units.size(); ++i) {
        Check(positions[i] >= 0 && positions[i] < scanner.LastPosition());
        Check(units[i] == NormaliseSummaryCode(text[static_cast<size_t>(positions[i])]));
        Check(units[i] >= 32 || units[i] == 10);
    }

    std::vector<int32_t> raw;
    scanner.CopyRawPositions(0, -1, raw);
    Check(Rising(raw) && (raw.empty() || raw.back() < scanner.TextLength()));
    if (!raw.empty()) static_cast<void>(scanner.IsBridgeable(raw.front(), raw.back()));

    // The levels keep the marker items' units and the text's end, and every raw position gets a
    // level of its own.
    const std::vector<uint8_t> levels = scanner.LevelsWithMarkersKept(0);
    Check(levels.size() == static_cast<size_t>(scanner.TextLength()));
    Check(levels.empty() || levels.back() == kSummaryKeepLevel);
    for (const int32_t pos : raw) Check(pos == scanner.LastPosition() || levels[static_cast<size_t>(pos)] == 0);
    int32_t lastChange = -1;
    for (const CSummaryTextScanner::PageStyleChange& change : scanner.CollectPageStyleChanges()) {
        Check(change.pos > lastChange && change.pos < scanner.TextLength());
        lastChange = change.pos;
    }
    for (const CSummaryTextScanner::BlockParagraph& paragraph : scanner.CollectBlockParagraphs()) {
        Check(paragraph.start >= 0 && paragraph.start <= paragraph.block && paragraph.block <= paragraph.end &&
              paragraph.end < scanner.TextLength());
    }

    std::vector<int32_t> breaks = scanner.CollectItemBreaks(scanner.TextLength());
    for (const int32_t value : breaks) Check(value >= 0 && value < scanner.TextLength());
    for (const int32_t value : CollectHeadingBreaks(scanner, units, positions)) {
        Check(value >= 0 && value < scanner.TextLength());
        breaks.push_back(value);
    }
    for (const SummaryMapMode mode : {SummaryMapMode::kPredecessor, SummaryMapMode::kSuccessor, SummaryMapMode::kExact}) {
        std::vector<int32_t> mapped = breaks;
        MapSummaryPositions(mapped, positions, positions.size(), mode);
        Check(Rising(mapped));
        for (const int32_t index : mapped) Check(index >= 0 && static_cast<size_t>(index) < positions.size());
    }
    return 0;
}
