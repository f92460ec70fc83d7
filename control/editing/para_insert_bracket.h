#pragma once
// What the editing engine tells the document around an insertion of whole lines, so that what
// is anchored at the line where they go in (ruled-line objects) can follow it. With no bracket
// installed nothing is told.

#include <cstdint>

#include "control/layout/pages/layout_keys.h"

namespace vlk {

class IParaInsertBracket {
public:
    virtual ~IParaInsertBracket() = default;
    // Before count lines go in before line `para` of the box with the key on the page; 0 when
    // the document could not prepare for them (nothing may be inserted then).
    [[nodiscard]] virtual int BeginParaInsert(const CALayoutKey& key, int32_t page, int32_t para, int32_t count) = 0;
    // After the insertion, whether it succeeded or not; 0 when the document failed to follow it.
    [[nodiscard]] virtual int EndParaInsert() = 0;
};

}  // namespace vlk
