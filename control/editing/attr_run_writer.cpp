#include "control/editing/attr_run_writer.h"

#include <algorithm>
#include <new>
#include <vector>

#include "control/editing/para_cursor.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_attr_record.h"

namespace vlk {

namespace {

// The length of the run of neighbouring indices from `first`, at most `most` and ending before
// the text's end.
int32_t RunLengthAt(std::span<const int32_t> indices, size_t first, int32_t most, int32_t end) {
    const int64_t start = indices[first];
    const int64_t limit = std::min<int64_t>(most, end - start);
    int64_t n = 1;
    while (n < limit && first + n < indices.size() && indices[first + n] == start + n) ++n;
    return static_cast<int32_t>(n);
}

}  // namespace

CAttrRunWriter::CAttrRunWriter(CParaCursor& cursor, int32_t maxRun)
    : cursor_(cursor), maxRun_(std::clamp(maxRun, 1, kMostUnitsPerRun)) {}

int32_t CAttrRunWriter::Apply(std::span<const int32_t> indices, const Change& change) {
    CTextAccessor* text = cursor_.GetTextAccessor();
    if (text == nullptr || indices.empty() || !change) return 0;
    // The last element of a text is its end-of-text unit, which is no character.
    const int32_t end = text->GetLength() - 1;
    std::vector<CTextAttrRecord> records;
    try {
        records.resize(static_cast<size_t>(std::min<int64_t>(maxRun_, static_cast<int64_t>(indices.size()))));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    int32_t handled = 0;
    for (size_t i = 0; i < indices.size();) {
        const int32_t start = indices[i];
        if (start < 0 || start >= end) {
            ++i;
            continue;
        }
        const int32_t n = RunLengthAt(indices, i, maxRun_, end);
        i += static_cast<size_t>(n);
        if (text->GetCharAttrs(start, n, records.data()) != n) continue;
        for (int32_t k = 0; k < n; ++k) change(records[static_cast<size_t>(k)]);
        if (text->SetCharAttrs(start, n, records.data()) == n) handled += n;
    }
    return handled;
}

}  // namespace vlk
