#include "control/fieldhandlers/even_spacing_handler.h"

#include "control/editing/para_cursor.h"

namespace vlk {

int32_t CEvenSpacingHandler::InsertEmptyRun(const CTextPos& position) {
    if (Reach(position) == 0) return 0;
    constexpr uint16_t kNoWidth = 0;
    return GetCursor()->InsertField(position.CharIndex, kFieldKind, kNoWidth, kEmptyRunValue, nullptr, 0, 0, 0, 0,
                                    nullptr, nullptr, false) > 0
               ? 1
               : 0;
}

}  // namespace vlk
