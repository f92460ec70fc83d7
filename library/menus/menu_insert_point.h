#pragma once
// Where the merge records of one selection insert, carried from one record to the next: the
// mode in which menu items go in relative to the menus' current item, whether a separator
// opened the current menu group, and the toolbar controls taken off behind an insertion point
// until the record that puts them back. One point for the life of the library; the records of
// a selection are applied in table order.

#include <cstdint>
#include <string>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "platform/com/unknown.h"

namespace klib {

// The last argument of AddMenu, AddItem and AddSeparator.
namespace menu_insert_mode {
inline constexpr int16_t kAfterCurrent = 1;
inline constexpr int16_t kBeforeCurrent = 2;
}  // namespace menu_insert_mode

// One toolbar control taken off, as it is put back.
struct SavedToolbarControl {
    int32_t controlType = 0;
    std::u16string name;
    int32_t tagNumber = 0;
    int32_t spaceMode = 0;
    int32_t width = 0;
    int32_t useDefaultWidth = 0;
    int32_t useDefaultHeight = 0;
    std::u16string caption;
    std::u16string iconName;
    bool drawText = false;
};

struct MenuInsertPoint {
    int16_t mode = menu_insert_mode::kAfterCurrent;
    bool separatorAdded = false;
    std::vector<SavedToolbarControl> cutControls;
    plat::ComPtr<kelto::CDispatchPart> controls;  // the collection they were taken from
    bool pendingSpace = false;
};

MenuInsertPoint& TheMenuInsertPoint();

}  // namespace klib
