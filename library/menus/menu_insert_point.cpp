/*
 * Holds the single insertion point, created on first use.
 */
#include "library/menus/menu_insert_point.h"

namespace klib {

MenuInsertPoint& TheMenuInsertPoint() {
    static MenuInsertPoint point;
    return point;
}

}  // namespace klib
