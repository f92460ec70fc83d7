#pragma once
// What an area context asks of the view that filters paragraphs by outline rank: the view's
// settings and whether a position lies in one of the document's abstract ranges. The panes
// implement it over their default view; the context only reads it.

#include <cstdint>

namespace vlk {

struct OutlineViewSettings {
    int32_t RankLevel = -1;      // -1: every rank shown
    int32_t PickOutState = -1;   // -1: picking out the contents is off
    bool RangeFilter = false;    // show only the text in ranges of key 1
    bool ShowCommentLines = false;
};

class IOutlineViewFilter {
public:
    // False when the view has no settings.
    [[nodiscard]] virtual bool GetSettings(OutlineViewSettings& settings) = 0;
    virtual bool IsInRange(int32_t pos, int16_t key) = 0;

protected:
    ~IOutlineViewFilter() = default;
};

}  // namespace vlk
