#pragma once
// The rows of a ruled-line table as the line grid asks for them: the display lines of the
// cursor's text, their starts and lengths and the characters per line that the area layout
// gives them.

#include <cstdint>

#include "control/keisen/keisen_row_source.h"

namespace vlk {

class CParaCursor;

class CParaRowSource final : public IKeisenRowSource {
public:
    // The cursor is borrowed; seeking a row moves it.
    explicit CParaRowSource(CParaCursor& cursor) : cursor_(cursor) {}

    int32_t SeekRow(int32_t row) override;
    int32_t GetRowStart(int32_t row) override;
    int32_t GetRowLength(int32_t row) override;
    int32_t GetRowAdvance(int32_t row) override;

private:
    CParaCursor& cursor_;
};

}  // namespace vlk
