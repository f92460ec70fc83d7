#pragma once
// What a line grid asks of the text that holds its row. The paragraph cursor that answers lies
// in the editing engine above this library; it binds a grid through this interface.

#include <cstdint>

namespace vlk {

class IKeisenRowSource {
public:
    virtual ~IKeisenRowSource() = default;
    // Moves to row (a display line of the text): the row reached, which is the last row when
    // the text ends before; -1 when no row can be reached.
    virtual int32_t SeekRow(int32_t row) = 0;
    // Start and length in units of a row; -1 when it has none.
    virtual int32_t GetRowStart(int32_t row) = 0;
    virtual int32_t GetRowLength(int32_t row) = 0;
    // The row's advance in character cells (the area layout's line advance); 0 when unknown.
    virtual int32_t GetRowAdvance(int32_t row) = 0;
};

}  // namespace vlk
