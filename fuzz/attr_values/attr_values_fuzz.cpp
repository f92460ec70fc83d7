// Arbitrary bytes as an attribute value to convert and as a run of text to classify. The input:
//   byte 0: the attribute kind (signed);
//   byte 1: the value's form: 0 long, 1 double, 2 string, 3 a measured value ("unit" and
//   "value" members), else empty;
//   the next bytes: the value (4 for a long or a unit, 8 for a double, a measured value's unit
//   then its value as a double; a string takes 16 units at most);
//   the rest: code units (two bytes each) walked element by element.
// Whatever the bytes, a conversion that gives nothing leaves the result empty, and every element
// of the walk has a class and moves the walk on.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "common/macro_string.h"
#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "control/editing/attr_kind.h"
#include "control/editing/attr_value.h"

namespace {

using kelto::CMacroValue;

constexpr size_t kMostStringUnits = 16;

void Check(bool condition) {
    if (!condition) std::abort();
}

// Reads n bytes from the input (zeros past its end) and moves on.
template <class T>
T Take(const uint8_t*& data, size_t& size) {
    uint8_t bytes[sizeof(T)] = {};
    const size_t n = size < sizeof(T) ? size : sizeof(T);
    if (n > 0) std::memcpy(bytes, data, n);
    data += n;
    size -= n;
    T out;
    std::memcpy(&out, bytes, sizeof(T));
    return out;
}

std::u16string TakeUnits(const uint8_t*& data, size_t& size, size_t most) {
    std::u16string units;
    while (size >= 2 && units.size() < most) units.push_back(Take<char16_t>(data, size));
    return units;
}

void MakeValue(uint8_t form, CMacroValue& value, const uint8_t*& data, size_t& size) {
    switch (form) {
        case 0:
            value.SetLong(Take<int32_t>(data, size));
            break;
        case 1:
            value.SetDouble(Take<double>(data, size));
            break;
        case 2: {
            kelto::CMacroString holder;
            const std::u16string text = TakeUnits(data, size, kMostStringUnits);
            holder.AssignWide(text.c_str());
            value.SetString(holder);
            break;
        }
        case 3:
            value.MakeArray();
            value.GetArray()->Slot(std::u16string(u"unit")).SetLong(Take<int32_t>(data, size));
            value.GetArray()->Slot(std::u16string(u"value")).SetDouble(Take<double>(data, size));
            break;
        default:
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto kind = static_cast<int8_t>(Take<uint8_t>(data, size));
    const uint8_t form = Take<uint8_t>(data, size);
    CMacroValue value;
    MakeValue(form, value, data, size);
    CMacroValue result;
    if (vlk::ConvertAttrValue(kind, value, result) != vlk::AttrValueResult::kGiven) {
        Check(result.GetType() == kelto::macro_type::kEmpty);
    }

    const std::u16string units = TakeUnits(data, size, size / 2);
    std::u16string_view rest(units);
    while (!rest.empty()) {
        int32_t length = 0;
        Check(vlk::ClassifyAttrKind(rest, length) != 0 && length >= 1);
        rest.remove_prefix(static_cast<size_t>(length) < rest.size() ? static_cast<size_t>(length) : rest.size());
    }
    return 0;
}
