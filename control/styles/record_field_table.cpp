/*
 * Resets, copies, compares and converts fixed records by walking their field tables over raw
 * bytes. GetEntry and SetEntry work in the machine's byte order, and Load and Store use them to
 * convert to and from the little-endian image. Nothing here checks bounds: each field must lie
 * inside the spans passed in, which FieldsFitRecord can test for a table.
 */
#include "control/styles/record_field_table.h"

#include <algorithm>
#include <cstring>

#include "platform/util/byte_order.h"

namespace vlk::record_fields {

namespace {

// Joined to each caller's mask in Skipped, so Reset, Copy and Equal pass over reserved bytes even
// when the caller names no traits.
constexpr uint16_t kNeverTouched = kReservedBytes;

bool Skipped(const RecordField& field, uint16_t traits) {
    return field.Has(static_cast<uint16_t>(traits | kNeverTouched));
}

// Units before the first NUL of a text field, at most its entry count.
uint32_t NulEndedLength(std::span<const uint8_t> record, const RecordField& field) {
    // The count is tested before the entry is read, so a text that fills its field without a NUL
    // is not read past its end.
    uint32_t length = 0;
    while (length < field.count && GetEntry(record, field, length) != 0) ++length;
    return length;
}

bool EqualTexts(std::span<const uint8_t> a, std::span<const uint8_t> b, const RecordField& field) {
    const uint32_t length = NulEndedLength(a, field);
    if (length != NulEndedLength(b, field)) return false;
    // Units after the NUL are ignored: in two-byte units, "AB", NUL, "X" and "AB", NUL, "Y" both
    // have length 2, and the 4 bytes compared match.
    return std::memcmp(a.data() + field.offset, b.data() + field.offset, length * field.width) == 0;
}

}  // namespace

uint32_t GetEntry(std::span<const uint8_t> record, const RecordField& field, uint32_t entry) {
    const uint8_t* place = record.data() + field.offset + entry * field.width;
    switch (field.width) {
        case 1:
            return *place;
        case 2: {
            uint16_t value = 0;
            // Copied bytewise because a field's place in the byte span need not be aligned for its
            // width.
            std::memcpy(&value, place, sizeof value);
            return value;
        }
        default: {
            uint32_t value = 0;
            std::memcpy(&value, place, sizeof value);
            return value;
        }
    }
}

void SetEntry(std::span<uint8_t> record, const RecordField& field, uint32_t entry, uint32_t value) {
    uint8_t* place = record.data() + field.offset + entry * field.width;
    switch (field.width) {
        case 1:
            *place = static_cast<uint8_t>(value);
            break;
        case 2: {
            // Keeps the low 16 bits, so a pattern of 0xFFFFFFFF is stored as 0xFFFF.
            const auto narrow = static_cast<uint16_t>(value);
            std::memcpy(place, &narrow, sizeof narrow);
            break;
        }
        default:
            std::memcpy(place, &value, sizeof value);
            break;
    }
}

void Reset(std::span<uint8_t> record, RecordFieldList fields, ResetColumn column) {
    const bool defaults = column == ResetColumn::Defaults;
    // Each column has its own trait for fields to leave alone; a field kept by one reset may still
    // be written by the other.
    const uint16_t kept = defaults ? kKeptByDefaultReset : kKeptByUnsetReset;
    for (const RecordField& field : fields) {
        if (Skipped(field, kept)) continue;
        const uint32_t value = defaults ? field.defaultValue : field.unsetValue;
        const bool stepped = defaults && field.Has(kSteppedDefault);
        for (uint32_t entry = 0; entry < field.count; ++entry) {
            // A stepped default of 100 gives entries 100, 200, 300 and so on. The unset marker is
            // never stepped.
            SetEntry(record, field, entry, stepped ? value * (entry + 1) : value);
        }
    }
}

void Copy(std::span<uint8_t> target, std::span<const uint8_t> source, RecordFieldList fields, uint16_t skippedTraits) {
    // Copying a record onto itself would give memcpy overlapping ranges. Only an equal start is
    // caught, so the spans must not overlap in part.
    if (target.data() == source.data()) return;
    for (const RecordField& field : fields) {
        if (Skipped(field, skippedTraits)) continue;
        std::memcpy(target.data() + field.offset, source.data() + field.offset, field.Size());
    }
}

bool Equal(std::span<const uint8_t> a, std::span<const uint8_t> b, RecordFieldList fields, uint16_t ignoredTraits,
           uint32_t tabEntries) {
    for (const RecordField& field : fields) {
        if (Skipped(field, ignoredTraits)) continue;
        if (field.Has(kNulEndedText)) {
            if (!EqualTexts(a, b, field)) return false;
            continue;
        }
        const bool tabList = field.Has(static_cast<uint16_t>(kTabKindList | kTabPositionList));
        // With 32 two-byte entries and tabEntries 3, the first 6 bytes are compared; 0 makes the
        // lists equal whatever they hold, and kAllEntries falls back to the field's count.
        const uint32_t entries = tabList ? std::min<uint32_t>(field.count, tabEntries) : field.count;
        if (std::memcmp(a.data() + field.offset, b.data() + field.offset, entries * field.width) != 0) return false;
    }
    return true;
}

// Traits are not consulted here or in Store, so reserved bytes survive a load followed by a store.
// The image must reach the end of the last field.
void Load(std::span<uint8_t> record, std::span<const uint8_t> image, RecordFieldList fields) {
    for (const RecordField& field : fields) {
        for (uint32_t entry = 0; entry < field.count; ++entry) {
            const uint32_t place = field.offset + entry * field.width;
            const uint32_t value = plat::LoadUnsigned<plat::ByteOrder::kLittle>(image.data() + place, field.width);
            SetEntry(record, field, entry, value);
        }
    }
}

void Store(std::span<const uint8_t> record, std::span<uint8_t> image, RecordFieldList fields) {
    for (const RecordField& field : fields) {
        for (uint32_t entry = 0; entry < field.count; ++entry) {
            const uint32_t place = field.offset + entry * field.width;
            // The image uses the record's own offsets, so the two differ only in the byte order
            // inside an entry.
            plat::StoreUnsigned<plat::ByteOrder::kLittle>(image.data() + place, GetEntry(record, field, entry),
                                                          field.width);
        }
    }
}

}  // namespace vlk::record_fields
