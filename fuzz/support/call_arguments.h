#pragma once
// The byte reader and the argument decoding shared by the fuzz targets that call automation
// members by DISPID. One argument is a type byte (0 missing, 1 long, 2 double, 3 text, 4 array
// of longs, 5 bool) and its payload: 4 bytes for a long or a double's hundredths, a length byte
// and that many units for a text, a count byte and that many one-byte longs for an array.

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/macro_string.h"
#include "common/macro_value.h"
#include "common/runtime/macro_array.h"

namespace fuzz_support {

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    int32_t Word() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(Byte()) << (8 * i);
        return static_cast<int32_t>(value);
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// A repeat count the members accept runs that many edits, each laying its paragraph out again:
// a count in the thousands costs minutes under the sanitizers and reaches no code a small one
// does not. Counts from 65 to the accepted limit are folded small; larger ones, which the
// members refuse at once, are kept.
inline int32_t FoldAcceptedCount(int32_t value) {
    constexpr int32_t kSmall = 64;
    constexpr int32_t kAcceptedLimit = 32767;
    return value > kSmall && value <= kAcceptedLimit ? value % (kSmall + 1) : value;
}

inline void ReadArgument(Reader& in, kelto::CMacroValue& slot) {
    switch (in.Byte() % 6) {
        case 1: slot.SetLong(FoldAcceptedCount(in.Word())); break;
        case 2: slot.SetDouble(in.Word() / 100.0); break;
        case 3: {
            std::u16string text(in.Byte() % 32, u'\0');
            for (char16_t& unit : text) unit = static_cast<char16_t>(in.Byte() | 0x3000 * (in.Byte() & 1));
            for (char16_t& unit : text) if (unit == 0) unit = u'a';
            kelto::CMacroString holder;
            holder.AssignWide(text.c_str());
            slot.SetString(holder);
            slot.TakeOwnership();
            break;
        }
        case 4: {
            slot.MakeArray();
            const uint8_t count = in.Byte() % 8;
            for (int32_t i = 0; i < count; ++i) slot.GetArray()->Slot(i).SetLong(static_cast<int8_t>(in.Byte()));
            break;
        }
        case 5: slot.SetBool(in.Byte() & 1); break;
        default: break;
    }
}

}  // namespace fuzz_support
