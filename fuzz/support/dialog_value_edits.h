#pragma once
// The edits that the dialog-data fuzz targets make in nested macro arrays: an edit is six bytes,
// the first chosen by the target (which array and which element path), then the kind of value
// (0 long, 1 double of the value's hundredths, 2 one character, 3 an empty array, 4 left empty,
// any other a list of up to 40 longs) and the 32-bit value, little-endian.

#include <cstdint>
#include <string>
#include <vector>

#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "library/frame/macro_text_value.h"

namespace fuzz_support {

using ValuePath = std::vector<kelto::MacroArray::Key>;

inline constexpr size_t kDialogEditSize = 6;

// The element at the path, every level on the way made an array (a value that is none replaced).
inline kelto::CMacroValue& SlotAt(kelto::CMacroValue& root, const ValuePath& path) {
    kelto::CMacroValue* at = &root;
    for (const kelto::MacroArray::Key& key : path) {
        if (at->GetType() != kelto::macro_type::kArray || !at->GetArray()) {
            at->Clear();
            at->MakeArray();
        }
        at = &at->GetArray()->Slot(key);
    }
    return *at;
}

// Bytes 1 to 5 of the edit written into the slot.
inline void WriteEditedValue(kelto::CMacroValue& slot, const uint8_t* edit) {
    constexpr int32_t kMostListElements = 40;
    const int32_t value = static_cast<int32_t>(edit[2] | (edit[3] << 8) | (edit[4] << 16) | (uint32_t{edit[5]} << 24));
    slot.Clear();
    switch (edit[1]) {
        case 0: slot.SetLong(value); break;
        case 1: slot.SetDouble(value / 100.0); break;
        case 2: klib::SetTextValue(slot, std::u16string(1, static_cast<char16_t>(value & 0xFFFF))); break;
        case 3: slot.MakeArray(); break;
        case 4: break;
        default:
            slot.MakeArray();
            for (int32_t i = 1; i <= (value & 0xFF) % (kMostListElements + 1); ++i) {
                slot.GetArray()->Slot(kelto::MacroArray::Key{i}).SetLong(i * (value >> 8));
            }
    }
}

}  // namespace fuzz_support
