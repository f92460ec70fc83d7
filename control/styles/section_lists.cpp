#include "control/styles/section_lists.h"

#include <algorithm>

#include "control/styles/record_field_table.h"

namespace vlk::attr_codec::section_lists {

namespace {

constexpr uint32_t kUnitsPerGroup = 8;

// Units before the first 0 of a text field, at most its entry count.
uint32_t TextLength(std::span<const uint8_t> record, const RecordField& text) {
    uint32_t length = 0;
    while (length < text.count && record_fields::GetEntry(record, text, length) != 0) ++length;
    return length;
}

// Clears the units after the terminating unit at `end`.
void ClearAfter(std::span<uint8_t> record, const RecordField& text, uint32_t end) {
    for (uint32_t unit = end + 1; unit < text.count; ++unit) record_fields::SetEntry(record, text, unit, 0);
}

}  // namespace

bool TabListWritten(const SectionShape& shape, std::span<const uint8_t> record) {
    return record_fields::GetEntry(record, shape.mode, 0) != 0xFF &&
           record_fields::GetEntry(record, shape.count, 0) != 0;
}

uint32_t ListedEntries(const SectionShape& shape, std::span<const uint8_t> record) {
    return std::min<uint32_t>(record_fields::GetEntry(record, shape.count, 0), shape.list.count);
}

void AppendEntries(SectionWriter& out, const SectionShape& shape, std::span<const uint8_t> record, uint32_t entries) {
    for (uint32_t entry = 0; entry < entries; ++entry) {
        out.Put(record_fields::GetEntry(record, shape.list, entry), shape.entryWidth);
    }
}

bool ApplyCountedEntries(SectionReader& in, const SectionShape& shape, std::span<uint8_t> record) {
    const uint32_t entries = ListedEntries(shape, record);
    for (uint32_t entry = 0; entry < entries; ++entry) {
        uint32_t value = 0;
        if (!in.Take(shape.entryWidth, value)) return false;
        record_fields::SetEntry(record, shape.list, entry, value);
    }
    return true;
}

bool ApplyTabPositions(SectionReader& in, const SectionShape& shape, std::span<uint8_t> record) {
    for (uint32_t entry = 0; entry < shape.list.count && in.Remaining() != 0; ++entry) {
        uint32_t value = 0;
        if (!in.Take(shape.entryWidth, value)) return false;
        record_fields::SetEntry(record, shape.list, entry, value);
    }
    return true;
}

void ApplyTabKinds(SectionReader& in, const SectionShape& shape, std::span<uint8_t> record) {
    for (uint32_t entry = 0; in.Remaining() != 0; ++entry) {
        uint32_t kind = 0;
        static_cast<void>(in.Take(1, kind));  // the loop runs while bytes remain
        if (entry < shape.list.count) record_fields::SetEntry(record, shape.list, entry, kind);
    }
}

void AppendForbiddenText(SectionWriter& out, const SectionShape& shape, std::span<const uint8_t> reference,
                         std::span<const uint8_t> record) {
    const RecordField& text = shape.list;
    // A string that fills its whole buffer is written as its first count - 1 units.
    const uint32_t length = std::min(TextLength(record, text), text.count - 1u);
    const uint32_t referenceLength = TextLength(reference, text);
    size_t presence = 0;
    uint32_t bits = 0;
    for (uint32_t unit = 0; unit <= length; ++unit) {
        const uint32_t bit = unit % kUnitsPerGroup;
        if (bit == 0) {
            presence = out.Reserve(1);
            bits = 0;
        }
        const uint32_t value = unit == length ? 0 : record_fields::GetEntry(record, text, unit);
        if (unit == length || unit > referenceLength || value != record_fields::GetEntry(reference, text, unit)) {
            bits |= 1u << bit;
            out.Put(value, 2);
        }
        if (bit == kUnitsPerGroup - 1 || unit == length) out.PutAt(presence, bits, 1);
    }
    // After an eighth unit a new presence byte starts, also when no unit follows.
    if ((length + 1) % kUnitsPerGroup == 0) out.Put(0, 1);
}

bool ApplyForbiddenText(SectionReader& in, const SectionShape& shape, std::span<uint8_t> record) {
    const RecordField& text = shape.list;
    uint32_t unit = 0;
    do {
        uint32_t bits = 0;
        if (!in.Take(1, bits)) return false;
        for (uint32_t bit = 0; bit < kUnitsPerGroup; ++bit, ++unit) {
            if (unit >= text.count) return false;
            if ((bits & (1u << bit)) != 0) {
                uint32_t value = 0;
                if (!in.Take(2, value)) return false;
                record_fields::SetEntry(record, text, unit, value);
            }
            if (record_fields::GetEntry(record, text, unit) != 0) continue;
            // The encoder follows an eighth unit with an empty presence byte: it belongs to
            // the string, not to the section's tail.
            if (bit == kUnitsPerGroup - 1) in.Skip(1);
            ClearAfter(record, text, unit);
            return true;
        }
    } while (in.Remaining() >= 2);
    // The data stopped before a terminating unit: the reference's units continue the string.
    const uint32_t end = TextLength(record, text);
    if (end >= text.count) return false;
    ClearAfter(record, text, end);
    return true;
}

}  // namespace vlk::attr_codec::section_lists
