// Rendering a link field's result text.
#include "control/links/link_result_text.h"

#include <algorithm>
#include <array>

#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"

namespace vlk {

LinkResultFormat ReadResultFormat(CTextFieldAccess& fields, int32_t paramPos) {
    LinkResultFormat format;
    CTextStore* store = fields.GetStore();
    // Without a store, a parameter item or a readable unit, the caller gets the defaults: no style
    // and no size.
    if (store == nullptr || !fields.IsParamItemAt(paramPos)) return format;
    char16_t unit = 0;
    CTextAttrRecord record = CTextAttrRecord::Blank();
    if (store->GetCharsAndAttrs(paramPos, 1, &unit, &record) != 1) return format;
    format.styleFormatId = record.StyleFormatId;
    format.charSize = record.CharSize;
    return format;
}

int16_t LinkIdOfField(CTextFieldAccess& fields, int32_t pos) {
    std::array<char16_t, 2> data{};
    const int32_t length = fields.GetFieldDataLength(pos);
    if (length < 1) return -1;
    // The data begins 8 units after the field's start; up to two units are read, only the first is
    // used, and a short read counts as no id.
    const int32_t n = std::min(length, 2);
    if (fields.GetStore() == nullptr || fields.GetStore()->GetChars(pos + 8, n, data.data()) != n) return -1;
    return static_cast<int16_t>(data[0]);
}

// The search starts at position - 1, so a field that starts at position itself is not considered.
int16_t NearestLinkBefore(CTextFieldAccess& fields, int32_t position, uint16_t kind,
                          const std::function<bool(int16_t)>& accepts) {
    // Each field found starts before the last one, so the walk moves back every round.
    for (int32_t pos = position - 1; pos >= 0 && fields.FindItemStartBackward(pos) != 0; --pos) {
        if (fields.GetFieldKind(pos) != kind) continue;
        // accepts is also asked about -1, for a field of the kind that carries no id.
        const int16_t id = LinkIdOfField(fields, pos);
        if (accepts(id)) return id;
    }
    return -1;
}

// The style comes from the caller, not from format.styleFormatId; only the size is taken from
// format, and a size of 0 replaces the base record's too.
CLinkResultText::CLinkResultText(const CTextAttrRecord& base, uint16_t style, const LinkResultFormat& format)
    : record_(base) {
    record_.StyleFormatId = style;
    record_.CharSize = format.charSize;
    record_.Font = 0xFFFF;
    record_.Flags |= CTextAttrRecord::kNotBlank;
}

// text_ and records_ grow together, one record per unit; CopyTo relies on their equal lengths.
void CLinkResultText::Append(std::u16string_view units) {
    text_.append(units);
    records_.insert(records_.end(), units.size(), record_);
}

void CLinkResultText::AppendWithFont(char16_t unit, uint16_t font) {
    text_.push_back(unit);
    records_.push_back(record_);
    records_.back().Font = font;
}

int32_t CLinkResultText::CopyTo(FieldResultBuffer& buffer) const {
    if (buffer.text == nullptr || buffer.capacity <= 0) return 0;
    // A text of 12 units in a buffer of 8 writes 8 and returns 8; no terminator is added.
    const auto n = static_cast<int32_t>(std::min<size_t>(text_.size(), static_cast<size_t>(buffer.capacity)));
    std::copy_n(text_.begin(), n, buffer.text);
    if (buffer.records != nullptr) std::copy_n(records_.begin(), n, buffer.records);
    return n;
}

CTextAttrRecord ResultBaseRecord(const FieldResultBuffer& buffer) {
    return buffer.oldLength > 0 && buffer.records != nullptr ? buffer.records[0] : CTextAttrRecord::Blank();
}

}  // namespace vlk
