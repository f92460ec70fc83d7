#include "library/menus/popup_height.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "common/runtime/value_convert.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/startup/required_calls.h"
#include "platform/win/system_settings.h"

namespace klib {
namespace {

// The margin above and below the items of a popup on the systems this library runs on.
constexpr int32_t kPopupFrame = 6;
constexpr int32_t kItemPadding = 4;
// The system metric of the menu-bar line's height.
constexpr int32_t kMenuBarHeightMetric = 15;

bool StartsColumn(kelto::CDispatchPart& item) {
    kelto::CMacroValue breaks;
    return GetPropertyByName(item, u"Break", breaks) && kelto::runtime::ConvertToBool(breaks);
}

}  // namespace

int32_t PopupRows(kelto::CDispatchPart& items) {
    const int32_t count = ReadLongMember(items, u"Count");
    int32_t rows = 0;
    int32_t column = 0;
    for (int32_t place = 1; place <= count; ++place) {
        kelto::CMacroValue item;
        CallDefaultMember(items, item, kelto::CMacroArgSpec().SetLong(place));
        if (StartsColumn(*RequireObject(item))) column = 0;
        rows = std::max(rows, ++column);
    }
    return rows;
}

int32_t PopupItemHeight() {
    // The platform keeps one font height for the system's non-client texts, menus included.
    const int32_t font = plat::win::GetIconTitleFontHeight();
    const int32_t height = font != 0 ? font : plat::win::GetSystemMetrics(kMenuBarHeightMetric);
    return std::abs(height) + kItemPadding;
}

void AdjustPopupTop(kelto::CDispatchPart& bar, int32_t& y) {
    const int64_t height =
        int64_t{PopupRows(*RequireObjectProperty(bar, u"Menus"))} * PopupItemHeight() + kPopupFrame;
    const int64_t top = int64_t{y} - height;
    y = static_cast<int32_t>(std::max<int64_t>(top, std::numeric_limits<int32_t>::min()));
}

}  // namespace klib
