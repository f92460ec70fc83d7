#pragma once
// The results of generated fields as their handlers format them from the fields' data, for the
// lines the layout loads for display with field results: numeral fields (kind 50) by their
// number format, date (51) and time (52) fields by their shown format and stored value, which
// the field refresh keeps current for the fields that show the current or the print moment.

#include <cstdint>
#include <optional>
#include <string>

#include "control/layout/field_result_source.h"

namespace vlk {

class CFieldResultTexts final : public IFieldResultSource {
public:
    // None for another kind, for a field of another kind at field, and for data too short for
    // the kind.
    std::optional<std::u16string> GeneratedResult(CTextFieldAccess& fields, int32_t field, uint16_t kind) override;
};

}  // namespace vlk
