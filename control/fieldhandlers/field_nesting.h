#pragma once
// Where a text position stands among the fields of its text: the fields whose result text (the
// text of their key-0 parameter, the text the document shows) holds the position, innermost
// first. A position holds in a result from its first unit through its end (the unit behind its
// last); a field's own start lies outside it.

#include <cstdint>
#include <vector>

namespace vlk {

class CTextFieldAccess;

// One field around a position.
struct FieldAround {
    int32_t start = -1;        // the field item's first unit
    int32_t resultStart = -1;  // the first unit of its result text
    int32_t resultEnd = -1;    // the unit behind the result text
    bool inResult = false;     // false: the position lies in the text of another parameter
};

// The fields whose parameter texts hold pos, innermost first, at most kMaxFieldNesting of them
// (a deeper chain is damaged text and ends the list). Each is read through the accessor's
// checked scanners: a field whose lengths cannot be right ends the list. The search reads back
// no further than low (where the paragraph that holds pos starts, when the caller knows it).
std::vector<FieldAround> FieldsAround(CTextFieldAccess& fields, int32_t pos, int32_t low = 0);

// The result text of the field starting at start: its first unit and its end; false when the
// field has no readable key-0 parameter.
bool ResultSpan(CTextFieldAccess& fields, int32_t start, int32_t& resultStart, int32_t& resultEnd);

}  // namespace vlk
