#pragma once
// The style matcher: finds the next run of characters whose attribute records satisfy one style
// test (style codes 1-20 with a detail; they are not style ids). It walks the text with the
// search's scan window; breaks count as characters without attributes, so a run never crosses a
// paragraph end. The hit goes into the pattern: start and end in text order, length = the
// matching characters, the matched style code and detail.

#include <cstdint>
#include <functional>

#include "control/find/search_pattern.h"

namespace vlk {

class CDocTextStores;
struct CTextAttrRecord;

// Whether a record satisfies style code `code` with `detail` (-1 any). fontStyle answers the
// style class of a font id (bold 0x40000, italic 0x20000) for the codes 14 and 15.
bool StyleMatches(const CTextAttrRecord& record, int32_t code, int32_t detail,
                  const std::function<uint32_t(uint16_t)>& fontStyle);

class CStyleMatcher {
public:
    static constexpr int32_t kCompleted = 1;
    static constexpr int32_t kStopped = 5;

    CStyleMatcher(CSearchPattern& pattern, CDocTextStores& stores);

    // The first run in [from, limit) (limit -1: the text's end); kCompleted or kStopped.
    [[nodiscard]] int32_t Run(uint16_t textId, int32_t from, int32_t limit);
    // The last run that ends before `before`.
    [[nodiscard]] int32_t RunBackward(uint16_t textId, int32_t before);

private:
    uint32_t FontStyle(uint16_t font) const;

    CSearchPattern& pattern_;
    CDocTextStores& stores_;
};

}  // namespace vlk
