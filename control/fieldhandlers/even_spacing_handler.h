#pragma once
// The handler of evenly spaced runs (kind 7): a run of text spread evenly over a set width.
// Cancelling runs goes through the base's removal by kind; what is built here is the empty run
// the table calculation leaves in a cell whose result the cell cannot show.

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

    // An empty run at the position: the field item alone, with attribute value kEmptyRunValue,
    // width word 0 and no data. The paragraph is not laid out again: the caller does it. 1 when
    // it went in, else 0 with the text unchanged.
    [[nodiscard]] int32_t InsertEmptyRun(const CTextPos& position);
};

}  // namespace vlk
