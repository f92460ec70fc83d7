#include "control/fieldhandlers/even_spacing_handler.h"

#include <algorithm>

#include "control/editing/para_cursor.h"

namespace vlk {

namespace {

bool IsEvenSpacing(uint16_t kind) { return kind == CEvenSpacingHandler::kFieldKind; }

}  // namespace

int32_t CEvenSpacingHandler::GetWidth(const CTextPos& position, int32_t& pitchWidth, int32_t& absWidth) {
    return ReadWidthSetting(position, IsEvenSpacing, pitchWidth, absWidth);
}

int32_t CEvenSpacingHandler::ApplyRectWidth(const CTextPos& position, int32_t pitchWidth, int32_t absWidth) {
    return WriteWidthSetting(position, IsEvenSpacing, pitchWidth, std::min(absWidth, kMaxWidthWord), kMaxWidthWord);
}

int32_t CEvenSpacingHandler::InsertEmptyRun(const CTextPos& position) {
    if (Reach(position) == 0) return 0;
    constexpr uint16_t kNoWidth = 0;
    return GetCursor()->InsertField(position.CharIndex, kFieldKind, kNoWidth, kEmptyRunValue, nullptr, 0, 0, 0, 0,
                                    nullptr, nullptr, false) > 0
               ? 1
               : 0;
}

}  // namespace vlk
