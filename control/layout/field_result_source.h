#pragma once
// What the line table asks the field handlers when a line is loaded for display with field
// results: the text that a generated field (numeral, date, time) shows, as its handler formats
// it from the field's data.

#include <cstdint>
#include <optional>
#include <string>

namespace vlk {

class CTextFieldAccess;

class IFieldResultSource {
public:
    virtual ~IFieldResultSource() = default;
    // The result text of the field of the kind at field; none when the field has no generated
    // result (its stored text is shown).
    virtual std::optional<std::u16string> GeneratedResult(CTextFieldAccess& fields, int32_t field, uint16_t kind) = 0;
};

}  // namespace vlk
