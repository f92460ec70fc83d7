/*
 * Units and their attribute records travel in two parallel vectors, read from one store and
 * inserted before the last unit of the other, so that its end mark stays last.
 */
#include "control/html/html_text_copy.h"

#include <algorithm>
#include <vector>

#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

constexpr int32_t kCopyChunkUnits = 1024;

}  // namespace

bool AppendTextRange(CTextStore& from, int32_t start, int32_t end, CTextStore& to) {
    // Refused before anything is copied.
    if (start < 0 || end > from.GetCount()) return false;
    if (end <= start) return true;
    const auto chunk = static_cast<size_t>(std::min(kCopyChunkUnits, end - start));
    std::vector<char16_t> units(chunk);
    std::vector<CTextAttrRecord> records(chunk);
    for (int32_t at = start; at < end;) {
        // A range of 2500 units goes as 1024, 1024 and 452.
        const int32_t n = std::min(kCopyChunkUnits, end - at);
        if (from.GetCharsAndAttrs(at, n, units.data(), records.data()) != n ||
            to.InsertCharsWithAttrs(to.GetCount() - 1, n, units.data(), records.data()) != n) {
            return false;
        }
        at += n;
    }
    return true;
}

}  // namespace vlk
