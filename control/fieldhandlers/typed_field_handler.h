#pragma once
// The handler base of the fields that show a computed value in a box of a set width (kinds 49
// to 54): what is the same for all six kinds. A field's width word (unit 5 of its item) is in
// tenths of the character pitch at the field, 0 for its natural width; the value of its key-0
// parameter places the result inside that width (the alignment bits below).

#include <cstdint>
#include <string>
#include <string_view>

#include "control/editing/text_pos.h"
#include "control/fields/field_handler.h"

namespace vlk {

class CTypedFieldHandler : public CTextFieldHandler {
public:
    // Bits of the key-0 parameter's value.
    static constexpr uint16_t kAlignAlways = 1u << 0;
    static constexpr uint16_t kAssignment1 = 1u << 1;  // fitted measuring
    static constexpr uint16_t kAssignment2 = 1u << 2;
    static constexpr uint16_t kCentred = 1u << 3;
    static constexpr uint16_t kRightAligned = 1u << 4;
    // The longest text WrapInPercent keeps.
    static constexpr size_t kMaxPercentText = 31;

    // At the caret (attached by each operation), or at a position the handler copies.
    CTypedFieldHandler(CEditPublic& edit, uint16_t kind);
    CTypedFieldHandler(CEditPublic& edit, const CTextPos& position, uint16_t kind);

    // The typed fields of every kind from the field the position stands for up to the position
    // become plain text that keeps their width: their result text stays and spaces fill the
    // rest of the width on the side the alignment leaves free. 1 when anything changed.
    int32_t CancelToText() override;
    // The range form: the typed fields that start in [position, end), or whose result holds
    // the position, become padded plain text alike. 1 when anything changed.
    [[nodiscard]] int32_t CancelInSpan(int32_t end);
    // The width word of the typed field the position stands for; -1 when there is none.
    int32_t GetWidthAt(const CTextPos& position) override;
    // The width setting of the typed field a position stands for (ReadWidthSetting): its width
    // word in widths.pitch, or in widths.absolute when bit 0x10 of its attribute value is set.
    // The field's start, or -1 with both -1 when there is none.
    [[nodiscard]] int32_t GetFieldWidth(const CTextPos& position, CRectWidths& widths);
    // The width a rectangle laid over the field gives it: the typed field the handler's position
    // stands for (the innermost typed one of the fields around it) takes `width` tenths of a
    // pitch, rounded to whole pitches (halves up), as its width word; its paragraph is laid out
    // again from there and redrawn, and the caret goes behind the field. 1, or 0 with nothing
    // changed when there is no typed field there, the width is negative or too wide for the
    // width word, or the caret cannot be placed in the field's text.
    [[nodiscard]] int32_t SetWidthFromRect(int32_t width);
    // The largest width word SetWidthFromRect writes (a whole number of pitches).
    static constexpr int32_t kMaxRectWidth = 65530;

    // The alignment bits (kAlignAlways not included) of the automation values: Assignment 1
    // or 2 sets kAssignment1 or kAssignment2; Position 2 centres, 3 right-aligns, any other
    // value leaves the text on the left.
    static uint16_t AlignParamValue(int32_t assignment, int32_t position);
    // The spaces that fill a field of `width` tenths of a pitch around its result: the result
    // is measured on the character grid (a full-width unit two pitches, any other unit one);
    // 0 when the result fills the width or more.
    static int32_t PaddingSpaces(int32_t width, std::u16string_view result);
    // The tenths of a pitch a text takes on the character grid. The pitch is the line's grid
    // step, in which the layout counts a field's width: a full-width unit takes two, any other
    // unit one.
    static int64_t GridTenths(std::u16string_view text);
    // "%" + text + "%", the text cut to kMaxPercentText units (never inside a surrogate pair).
    static std::u16string WrapInPercent(std::u16string_view text);

protected:
    // Cancels the typed fields that start in [a, b] of the cursor's current text; 1 when any was.
    int32_t CancelSpan(int32_t a, int32_t b);

private:
    // The position to work at (the handler's, else the caret's), the cursor attached there.
    bool AttachToTarget(CTextPos& target);

    CTextPos ownPosition_;
};

}  // namespace vlk
