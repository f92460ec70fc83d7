#include "platform/text/code_page_932_bounded.h"

#include <algorithm>

#include "platform/text/char_map.h"
#include "platform/text/code_page_932.h"
#include "platform/util/byte_order.h"
#include "platform/util/utf16_string.h"

namespace plat {

namespace {

// Bytes of the first whole characters of bytes that together take at most limit bytes, or
// that number limit characters when counting characters.
size_t WholeCharBytes(std::string_view bytes, size_t limit, bool countCharacters) {
    size_t end = 0;
    size_t characters = 0;
    while (end < bytes.size() && characters < limit) {
        const size_t length = IsCp932LeadByte(static_cast<uint8_t>(bytes[end])) ? 2 : 1;
        if (!countCharacters && end + length > limit) break;
        end = std::min(end + length, bytes.size());
        ++characters;
    }
    return end;
}

// Units of the leading characters that each have a code page 932 form.
size_t ConvertibleUnits(std::u16string_view text) {
    size_t end = 0;
    while (end < text.size()) {
        const size_t length = end + 1 < text.size() && IsHighSurrogate(text[end]) && IsLowSurrogate(text[end + 1]) ? 2 : 1;
        if (!Utf16ToCp932(text.substr(end, length))) break;
        end += length;
    }
    return end;
}

}  // namespace

BoundedConversion Utf16ToCp932Bounded(std::u16string_view text, std::span<char> out) {
    // Every character takes at least one byte: what lies past out.size() units cannot fit.
    const std::u16string_view part = text.substr(0, out.size());
    auto bytes = Utf16ToCp932(part);
    const bool dropped = !bytes;
    if (dropped) {
        // A character without a form that would start past the output's end does not count.
        bytes = Utf16ToCp932(part.substr(0, ConvertibleUnits(part)));
        if (!bytes || bytes->size() < out.size()) return {};
    }
    const size_t length = WholeCharBytes(*bytes, out.size(), false);
    std::copy_n(bytes->data(), length, out.data());
    return {length, dropped || length < bytes->size() || part.size() < text.size()};
}

BoundedConversion Cp932ToUtf16Bounded(std::string_view bytes, std::span<char16_t> out) {
    // Every character is one unit: the first out.size() characters are all that can fit.
    const std::string_view part = bytes.substr(0, WholeCharBytes(bytes, out.size(), true));
    const auto text = Cp932ToUtf16(part);
    if (!text || text->size() > out.size()) return {};
    std::copy(text->begin(), text->end(), out.data());
    return {text->size(), part.size() < bytes.size()};
}

uint16_t FullWidthCp932Of(uint8_t byte) {
    const char single = static_cast<char>(byte);
    const auto unit = Cp932ToUtf16(std::string_view(&single, 1));
    if (!unit || unit->size() != 1) return 0;
    const auto wide = Utf16ToCp932(MapChars(*unit, char_map::kFullWidth));
    if (!wide || wide->size() != 2) return 0;
    return LoadBig<uint16_t>(reinterpret_cast<const uint8_t*>(wide->data()));
}

}  // namespace plat
