/*
 * Cuts a decoration text into parts by walking it item by item, and puts new separators into a
 * text. SplitDecorationText copies the units once, then lets item_scan tell each element's length
 * while a field access tells separators from other fields; the separators themselves go into no
 * part.
 */
#include "control/convert/decoration_separators.h"

#include <algorithm>
#include <new>
#include <vector>

#include "control/textstore/item_scan.h"
#include "control/textstore/store_unit_cursor.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"

namespace vlk {
namespace {

bool IsSeparatorAt(CTextFieldAccess& access, int32_t position) {
    FieldHeader header;
    return access.ReadFieldHeader(position, header) > 0 && header.kind == kSeparatorFieldKind;
}

}  // namespace

bool SplitDecorationText(CTextStore& store, DecorationParts& out) {
    out = DecorationParts{};
    // The store's last unit is left out, so a count of 1 is an empty text: true with count 0.
    const int32_t length = store.GetCount() - 1;
    if (length <= 0) return true;
    try {
        std::vector<char16_t> units(static_cast<size_t>(length));
        if (store.GetChars(0, length, units.data()) != length) return false;
        CStoreUnitCursor cursor(store, CStoreUnitCursor::Direction::kForward);
        CTextFieldAccess access(&store, nullptr);
        std::u16string* part = &out.parts[0];
        out.count = 1;
        for (int32_t position = 0; position < length;) {
            const item_scan::Element element = item_scan::ReadElement(cursor, position);
            // At least 1, so that the walk moves on, and at most what is left of the copied units.
            const int32_t step = std::min(std::max(element.length, 1), length - position);
            if (element.kind == item_scan::ElementKind::kField && IsSeparatorAt(access, position)) {
                // With three parts in use, part stays where it is: a, b, c and d between three
                // separators give "a", "b" and "cd".
                if (out.count < kDecorationPartCount) part = &out.parts[static_cast<size_t>(out.count++)];
            } else {
                part->append(units.begin() + position, units.begin() + position + step);
            }
            position += step;
        }
        return true;
    } catch (const std::bad_alloc&) {
        out = DecorationParts{};
        return false;
    }
}

int32_t InsertSeparatorField(CTextStore& store, int32_t position) {
    CTextFieldAccess access(&store, nullptr);
    return access.InsertFieldItem(position, kSeparatorFieldKind, 0, 0, nullptr, 0, nullptr);
}

}  // namespace vlk
