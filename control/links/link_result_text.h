#pragma once
// The result text that a link table renders for one of its fields: units with one attribute
// record each, written into the field code's result buffer. Every generated unit takes a copy
// of one base record carrying the result's character style and size and no font; a literal of
// a format with per-character fonts takes its own font.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "control/textstore/field_link_tables.h"
#include "control/textstore/text_attr_record.h"

namespace vlk {

class CTextFieldAccess;

// What a field's result asks of its text: the character style (0xFFFF none) and size (0 unset)
// read from the record of the first unit of the parameter item that holds the result.
struct LinkResultFormat {
    uint16_t styleFormatId = 0xFFFF;
    uint16_t charSize = 0;
};
[[nodiscard]] LinkResultFormat ReadResultFormat(CTextFieldAccess& fields, int32_t paramPos);

// The number after `number`, held at the largest 16-bit number.
inline constexpr int16_t kLargestLinkNumber = 32767;
constexpr int16_t NextLinkNumber(int16_t number) {
    return number < kLargestLinkNumber ? static_cast<int16_t>(number + 1) : number;
}

// The link of the nearest field of the kind that starts before position and whose link the
// test accepts, walking back from position; -1 when there is none.
[[nodiscard]] int16_t NearestLinkBefore(CTextFieldAccess& fields, int32_t position, uint16_t kind,
                                        const std::function<bool(int16_t)>& accepts);

// The link id a field carries in the first unit of its data; -1 when it has none.
[[nodiscard]] int16_t LinkIdOfField(CTextFieldAccess& fields, int32_t pos);

class CLinkResultText {
public:
    // base: the record the caller's buffer holds for the result (its first, or the blank one).
    CLinkResultText(const CTextAttrRecord& base, uint16_t style, const LinkResultFormat& format);

    void Append(std::u16string_view units);
    void AppendWithFont(char16_t unit, uint16_t font);
    size_t Length() const { return text_.size(); }
    const std::u16string& Text() const { return text_; }
    // Copies the text and records into the buffer, cut at its capacity; the units written.
    [[nodiscard]] int32_t CopyTo(FieldResultBuffer& buffer) const;

private:
    CTextAttrRecord record_;
    std::u16string text_;
    std::vector<CTextAttrRecord> records_;
};

// The base record of a result buffer: the record of its old first unit, else the blank one.
[[nodiscard]] CTextAttrRecord ResultBaseRecord(const FieldResultBuffer& buffer);

}  // namespace vlk
