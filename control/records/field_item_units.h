#pragma once
// The in-text items that the stored-text conversions write through a unit writer: a field item
// {0x1C, 0, L low, L high, kind, value, flags low, flags high, data..., L low, L high, 0, 0x1F}
// with L = data units + 12, a parameter item {0x1C, 1, 7, 0, key, value, 0x1D} and an end mark
// {0x1E, 5, 0, 1, 0x1F}. Each raises what the writer raises.

#include <cstdint>
#include <span>

#include "control/records/text_unit_cursors.h"
#include "control/textstore/text_attr_record.h"

namespace vlk {

// The field item; its eight head and four tail units carry the record, the data units the
// blank record.
void PutFieldItem(CTextUnitWriter& writer, uint16_t kind, uint16_t value, uint32_t flags,
                  std::span<const char16_t> data, const CTextAttrRecord& record = CTextAttrRecord::Blank());
// The parameter item with blank records.
void PutParamItem(CTextUnitWriter& writer, uint16_t key, uint16_t value);
// The end mark with blank records.
void PutEndMark(CTextUnitWriter& writer);

}  // namespace vlk
