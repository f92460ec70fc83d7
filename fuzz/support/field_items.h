#pragma once
// In-text field items built from fuzz input, for the targets that put arbitrary fields into a
// text: a byte reader and the units of one field with its parameters.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace fuzz_support {

class ByteInput {
public:
    ByteInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// A parameter of a field: its key, its value and its text.
struct FieldParam {
    uint16_t key = 0;
    uint16_t value = 1;
    std::u16string text;
};

inline void AppendWord(std::u16string& text, uint32_t value) {
    text.push_back(static_cast<char16_t>(value & 0xFFFF));
    text.push_back(static_cast<char16_t>(value >> 16));
}

// One field: its item, then each parameter (a 7-unit item, its text and a 5-unit end mark).
inline std::u16string MakeField(uint16_t kind, uint32_t flags, const std::u16string& data,
                                std::initializer_list<FieldParam> params) {
    std::u16string field;
    const auto length = static_cast<uint32_t>(12 + data.size());
    field += u'\x1C';
    field += u'\0';
    AppendWord(field, length);
    field += static_cast<char16_t>(kind);
    field += u'\0';
    AppendWord(field, flags);
    field += data;
    AppendWord(field, length);
    field += u'\0';
    field += u'\x1F';
    for (const FieldParam& param : params) {
        field += u"\x1C\x01\x07";
        field += u'\0';
        field += static_cast<char16_t>(param.key);
        field += static_cast<char16_t>(param.value);
        field += u'\x1D';
        field += param.text;
        field += u"\x1E\x05";
        field += u'\0';
        field += u"\x01\x1F";
    }
    return field;
}

// A field whose key-0 parameter (value 1) holds result.
inline std::u16string MakeField(uint16_t kind, uint32_t flags, const std::u16string& data,
                                const std::u16string& result) {
    return MakeField(kind, flags, data, {FieldParam{0, 1, result}});
}

}  // namespace fuzz_support
