/*
 * Builds three kinds of in-text item as runs of 16-bit units and hands them, front to back, to the
 * caller's writer. Nothing is kept between calls. Only the field item varies in length and takes a
 * caller's attribute record.
 */
#include "control/records/field_item_units.h"

#include <array>

#include "control/textstore/text_item_codes.h"

namespace vlk {

void PutFieldItem(CTextUnitWriter& writer, uint16_t kind, uint16_t value, uint32_t flags,
                  std::span<const char16_t> data, const CTextAttrRecord& record) {
    // The length covers the whole item, head and tail included, and is split over two units. With
    // 3 data units it is 15, stored as 15 and 0; with 65536 it is 0x1000C, stored as 0x000C and 1.
    const uint32_t length = static_cast<uint32_t>(data.size()) + kFieldItemBaseLength;
    const auto low = static_cast<char16_t>(length & 0xFFFF);
    const auto high = static_cast<char16_t>(length >> 16);
    const std::array<char16_t, 8> head = {item_unit::kItemStart, item_type::kField, low, high, kind, value,
                                          static_cast<char16_t>(flags & 0xFFFF), static_cast<char16_t>(flags >> 16)};
    const std::array<char16_t, 4> tail = {low, high, item_type::kField, item_unit::kItemEnd};
    // What the writer raises passes straight through, so a failure midway leaves the units before
    // it handed over and no tail behind them.
    for (const char16_t unit : head) writer.PutUnit(unit, record);
    writer.PutUnitsDefault(data);
    for (const char16_t unit : tail) writer.PutUnit(unit, record);
}

void PutParamItem(CTextUnitWriter& writer, uint16_t key, uint16_t value) {
    // The third unit is the item's full length, start and end units included. The closing unit
    // differs from the one that ends a field item.
    const std::array<char16_t, kParamItemLength> units = {item_unit::kItemStart, item_type::kParam, kParamItemLength, 0,
                                                          key, value, item_unit::kParamItemEnd};
    writer.PutUnitsDefault(units);
}

void PutEndMark(CTextUnitWriter& writer) {
    const std::array<char16_t, kEndMarkLength> units = {item_unit::kEndMarkStart, 5, 0, 1, item_unit::kItemEnd};
    writer.PutUnitsDefault(units);
}

}  // namespace vlk
