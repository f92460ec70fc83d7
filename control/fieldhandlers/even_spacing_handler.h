#pragma once
// The handler of evenly spaced runs (kind 7): a run of text spread evenly over a set width.
// Cancelling runs goes through the base's removal by kind; what is built here is the width setting
// the rectangle unit's manager reads and writes, and the empty run the table calculation leaves
// in a cell whose result the cell cannot show.

#include <cstdint>

#include "control/editing/text_pos.h"
#include "control/fields/field_handler.h"

namespace vlk {

class CEvenSpacingHandler final : public CFieldHandler {
public:
    static constexpr uint16_t kFieldKind = 7;
    // The attribute value of the empty run: neither shown as a unit nor holding parameters.
    static constexpr uint32_t kEmptyRunValue = 2;

    explicit CEvenSpacingHandler(CEditPublic& edit) : CFieldHandler(&edit) {}

    // The width setting of the evenly spaced run a position stands for (ReadWidthSetting): the
    // run's start, or -1 with both widths -1 when there is none.
    [[nodiscard]] int32_t GetWidth(const CTextPos& position, int32_t& pitchWidth, int32_t& absWidth);
    // A rectangle unit's width setting written into that run (WriteWidthSetting; an absolute
    // width above 0xFFFF becomes 0xFFFF): 1, or 0.
    [[nodiscard]] int32_t ApplyRectWidth(const CTextPos& position, int32_t pitchWidth, int32_t absWidth);

    // An empty run at the position: the field item alone, with attribute value kEmptyRunValue,
    // width word 0 and no data. The paragraph is not laid out again: the caller does it. 1 when
    // it went in, else 0 with the text unchanged.
    [[nodiscard]] int32_t InsertEmptyRun(const CTextPos& position);
};

}  // namespace vlk
