#pragma once
// The fields at the caret of an edit root object, read afresh at each call for the objects that
// describe what stands at the caret: each with its kind, its attribute value and its width word.

#include <cstdint>
#include <vector>

namespace vlk {

class CEditPublic;
class CFieldHandler;

struct CaretField {
    int32_t start = -1;       // the field item's first unit
    uint16_t kind = 0;
    uint32_t attributes = 0;  // the item's 32-bit attribute value
    uint16_t width = 0;       // the width word (unit 5 of the item)
};

// The fields the caret stands for (FieldsAtOrAround at its character index), innermost first;
// empty when the caret's text cannot be had or memory runs out.
std::vector<CaretField> CaretFields(CEditPublic& edit);

// Which field of a kind an at-caret read or write of a handler takes: only the innermost field
// the caret stands for, or the nearest of the kind walking out from it over fields of others.
enum class CaretFieldReach { kInnermost, kNearest };
// Attaches the handler (made on an edit root object) at the caret and finds the field of the
// kind there in its cursor's current text: its start, or -1 when there is none or the caret's
// text cannot be had.
int32_t CaretFieldOfKind(CFieldHandler& handler, uint16_t kind, CaretFieldReach reach);

}  // namespace vlk
