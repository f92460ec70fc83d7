#include "control/search/abstract_level_table.h"

namespace vlk {

int32_t CAbstractLevelTable::Clear() {
    levelCount_ = 0;
    currentLevel_ = 0;
    return 1;
}

}  // namespace vlk
