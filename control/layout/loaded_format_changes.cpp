#include "control/layout/loaded_format_changes.h"

#include <optional>

#include "control/layout/loaded_line_queries.h"

namespace vlk {

namespace {

// The first item after index that is not a field end; -1 when the loaded line has none.
int32_t NextVisibleItemIndex(CALineItemArray& items, int32_t index) {
    for (int32_t i = index + 1; i < items.ItemCount; ++i) {
        const CALineItem* item = items.GetItem(i);
        if (item != nullptr && item->Code != layout_code::kFieldEnd) return i;
    }
    return -1;
}

// A copy of the format of the item at index; none when it has no format. Makes it current.
std::optional<CALineCharFormat> FormatOfItemAt(CALineItemArray& items, IMeasureContext& context, int32_t index) {
    items.CurrentIndex = index;
    const CALineCharFormat* format = LoadItemFormat(items, context);
    return format != nullptr ? std::optional<CALineCharFormat>(*format) : std::nullopt;
}

}  // namespace

int FormatChangesAround(CALineItemArray& items, IMeasureContext& context) {
    const int32_t current = items.CurrentIndex;
    const std::optional<CALineCharFormat> here = FormatOfItemAt(items, context, current);
    if (!here) return 0;
    int changes = 0;
    const int32_t next = NextVisibleItemIndex(items, current);
    const std::optional<CALineCharFormat> there =
        next >= 0 ? FormatOfItemAt(items, context, next) : std::nullopt;
    if (there && !(*there == *here)) changes |= kFormatChangesBefore;
    const int32_t after = there ? NextVisibleItemIndex(items, next) : -1;
    if (after >= 0) {
        const std::optional<CALineCharFormat> beyond = FormatOfItemAt(items, context, after);
        if (beyond && !(*beyond == *there)) changes |= kFormatChangesAfter;
    }
    items.CurrentIndex = current;
    (void)LoadItemFormat(items, context);
    return changes;
}

}  // namespace vlk
