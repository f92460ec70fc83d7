#pragma once
// The list parts of sections that are not plain field groups: the tab lists, the forbidden-
// character strings and the entries counted by a field. Used by section_codec.

#include <cstdint>
#include <span>

#include "control/styles/section_bytes.h"
#include "control/styles/section_layout.h"

namespace vlk::attr_codec::section_lists {

// True when a tab list is written: its mode is set (not 255) and its count is not 0.
bool TabListWritten(const SectionShape& shape, std::span<const uint8_t> record);
// The record's count of list entries, never more than the list holds.
uint32_t ListedEntries(const SectionShape& shape, std::span<const uint8_t> record);
// The first `entries` entries of the list.
void AppendEntries(SectionWriter& out, const SectionShape& shape, std::span<const uint8_t> record, uint32_t entries);
// Reads as many entries as the record's count field holds (at most the list's size); false
// when the data ends first.
[[nodiscard]] bool ApplyCountedEntries(SectionReader& in, const SectionShape& shape, std::span<uint8_t> record);

// Whole entries while bytes remain, at most the list's size; false for a partial entry.
[[nodiscard]] bool ApplyTabPositions(SectionReader& in, const SectionShape& shape, std::span<uint8_t> record);
// Byte i into entry i while i is inside the list; the bytes after it are read and dropped.
void ApplyTabKinds(SectionReader& in, const SectionShape& shape, std::span<uint8_t> record);

// The string against the reference's string, in groups of eight units behind a presence byte.
void AppendForbiddenText(SectionWriter& out, const SectionShape& shape, std::span<const uint8_t> reference,
                         std::span<const uint8_t> record);
// False when a unit is missing or the string does not end inside its buffer.
[[nodiscard]] bool ApplyForbiddenText(SectionReader& in, const SectionShape& shape, std::span<uint8_t> record);

}  // namespace vlk::attr_codec::section_lists
