#pragma once
// The column bounds that an area may set on its lines: a line may hold the caret's column
// (its item index) to a lower bound (inclusive) and an upper bound (exclusive), each on its
// own. The field insertion checks read them while the caret is held to bounded columns.

#include <cstdint>

namespace vlk {

class ILineColumnBounds {
public:
    // True with the bound of line n when the line has one.
    virtual bool GetLowerBound(int32_t line, int32_t& out) const = 0;
    virtual bool GetUpperBound(int32_t line, int32_t& out) const = 0;

protected:
    ~ILineColumnBounds() = default;
};

}  // namespace vlk
