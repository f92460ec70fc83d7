#include "control/editing/edit_para_cursor.h"

namespace vlk {

namespace {

constexpr int32_t kResultStateRefused = 500;
constexpr int32_t kResultPositionRefused = 501;
constexpr int32_t kResultFailed = 502;
constexpr int32_t kResultOther = 0x010101F6;

}  // namespace

int32_t CEditParaCursor::EditResultOf(int32_t code) {
    if (code == 3) return kResultStateRefused;
    if (code == 4) return kResultPositionRefused;
    // Below 101 every code, 1 (nothing done) and 100 (caret not placed) included, is a failure
    // without a finer cause: the handler calls this only after a failed operation, so never 0.
    if (code <= 100) return kResultFailed;
    if (code <= 200) return kResultStateRefused;
    if (code <= 300) return kResultPositionRefused;
    if (code <= 400) return kResultFailed;
    return kResultOther;
}

}  // namespace vlk
