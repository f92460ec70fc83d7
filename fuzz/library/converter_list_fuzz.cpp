// The external converters' list as the registry may hold it: a "ConvertFile" text of any units
// (commas anywhere, empty pieces, none at all) beside values named like its pieces or like the
// indexes, made into the converter array. The input: a byte of how many named values follow,
// each a length byte and that many UTF-16 units of name then of identifier; the rest is the list.
// Every piece between commas is an entry at 0, 1, 2 ... in order, and nothing else is one.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/file/external_converters.h"
#include "library/file/macro_value_reading.h"

namespace {

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::u16string Text(size_t length) {
        std::u16string text;
        for (size_t i = 0; i < length && at_ + 1 < size_; ++i) text.push_back(static_cast<char16_t>(Byte() | (Byte() << 8)));
        return text;
    }
    std::u16string Rest() { return Text(size_); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in(data, size);
    kelto::CMacroValue values;
    values.MakeArray();
    const uint8_t named = in.Byte() % 8;
    for (uint8_t i = 0; i < named; ++i) {
        const std::u16string name = in.Text(in.Byte() % 16);
        klib::SetTextValue(values.GetArray()->Slot(kelto::MacroArray::Key{name}), in.Text(in.Byte() % 16));
    }
    const std::u16string list = in.Rest();
    klib::SetTextValue(values.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"ConvertFile")}), list);

    std::vector<std::u16string> pieces;
    if (!list.empty()) {
        size_t start = 0;
        for (size_t comma; (comma = list.find(u',', start)) != std::u16string::npos; start = comma + 1) {
            pieces.push_back(list.substr(start, comma - start));
        }
        pieces.push_back(list.substr(start));
    }
    try {
        kelto::CMacroValue converters;
        klib::BuildConverterArray(values, converters);
        for (size_t i = 0; i < pieces.size(); ++i) {
            const kelto::CMacroValue* entry = converters.GetArray()->Find(kelto::MacroArray::Key{static_cast<int32_t>(i)});
            Check(entry != nullptr && klib::TextOf(*entry) == pieces[i]);
        }
        Check(converters.GetArray()->Find(kelto::MacroArray::Key{static_cast<int32_t>(pieces.size())}) == nullptr);
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
    }
    return 0;
}
