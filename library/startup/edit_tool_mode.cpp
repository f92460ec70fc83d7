/*
 * Holds one start mode for the whole process; taking it resets it to 0, so a second take gives 0.
 */
#include "library/startup/edit_tool_mode.h"

namespace klib {
namespace {

int32_t& StoredEditToolMode() {
    static int32_t mode = 0;
    return mode;
}

}  // namespace

void SetEditToolMode(int32_t mode) { StoredEditToolMode() = mode; }

int32_t TakeEditToolMode() {
    const int32_t mode = StoredEditToolMode();
    StoredEditToolMode() = 0;
    return mode;
}

}  // namespace klib
