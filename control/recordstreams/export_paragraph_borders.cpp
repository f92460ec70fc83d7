// Header entries of a paragraph's rank (key 80) and of the bottom lines of a ruled-line table
// row (key 143, the row's grid item), which the row's cells do not carry.
#include "control/core/shell/engine_result_codes.h"
#include "control/recordstreams/record_serializer.h"
#include "control/recordstreams/text_export_context.h"

namespace vlk {
namespace {

constexpr uint8_t kRankCode = 7;
constexpr uint8_t kBottomLinesCode = 2;
constexpr char16_t kLargestRank = 8;
// Special text styles are numbered down from this id; rank r is the style 0xFFFE - r.
constexpr uint16_t kSpecialStyleBase = 0xFFFE;

}  // namespace

void CTextExportContext::PutKey80Entry(std::span<const char16_t> values) {
    if (values.empty() || values[0] < 1 || values[0] >= kLargestRank) return;  // no rank the header can hold
    if (pass_.serializer != nullptr) static_cast<void>(pass_.serializer->SpecialStyleIndex(kSpecialStyleBase - values[0]));
    const auto byte = static_cast<uint8_t>(kLargestRank - values[0]);
    PutEntry(kRankCode, std::span<const uint8_t>(&byte, 1));
}

void CTextExportContext::PutBorderEntry(int32_t blockPosition) {
    CTextStore& store = ReaderStore();
    const int32_t entries = CKeisenLineGrid::ItemCountAt(store, blockPosition);
    if (entries <= 0) return;
    CKeisenLineGrid grid;
    if (grid.Resize(entries) == 0) Raise(engine_result::kNoMemory);
    if (grid.LoadFromStore(store, blockPosition) == 0) Raise(engine_result::kBadData);
    const CellRowGrid row{grid.Flags(), grid.Records(), grid.GetCount(), false, formatCode_};
    const RowBottomLines lines = BottomLinesOf(row);
    if (lines.bytes.empty()) return;
    if (lines.bytes.size() > 0xFF) Raise(engine_result::kWriteFailed);  // wider than an entry holds
    std::vector<uint8_t> entry{kBottomLinesCode, static_cast<uint8_t>(lines.bytes.size())};
    entry.insert(entry.end(), lines.bytes.begin(), lines.bytes.end());
    std::vector<uint32_t> words(2, 0);
    words.insert(words.end(), lines.words.begin(), lines.words.end());
    static_cast<void>(PutHeaderEntry(headerPosition_, entry, words, false));
}

}  // namespace vlk
