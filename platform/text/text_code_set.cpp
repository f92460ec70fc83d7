/*
 * Finds a code set by name and decodes bytes in it to UTF-16. Decoding has three routes: the code
 * page 932 converter, a loop here that assembles UTF-16 units, and iconv for the rest. An unknown
 * name gives no code set, and an encoding that iconv lacks gives no text.
 */
#include "platform/text/text_code_set.h"

#include <cstdint>

#include "platform/text/code_page_932.h"
#include "platform/text/iconv_converter.h"
#include "platform/util/ascii_case.h"
#include "platform/util/byte_order.h"

namespace plat {

namespace {

constexpr char16_t kReplacementChar = 0xFFFD;
constexpr char16_t kByteOrderMark = 0xFEFF;
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

struct NamedCodeSet {
    std::u16string_view name;
    TextCodeSet codeSet;
};
constexpr NamedCodeSet kCodeSets[] = {
    {u"ShiftJIS", TextCodeSet::kShiftJis}, {u"Unicode", TextCodeSet::kUnicode}, {u"UTF-8", TextCodeSet::kUtf8},
    {u"EUC", TextCodeSet::kEuc},           {u"JIS", TextCodeSet::kJis},
};

std::u16string DecodeUtf16(std::string_view bytes) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    ByteOrder order = ByteOrder::kLittle;
    size_t at = 0;
    // The bytes FE FF select big-endian and FF FE little-endian; both are skipped. Without a mark,
    // decoding starts at byte 0 as little-endian.
    if (bytes.size() >= 2 && LoadBig<uint16_t>(data) == kByteOrderMark) {
        order = ByteOrder::kBig;
        at = 2;
    } else if (bytes.size() >= 2 && LoadLittle<uint16_t>(data) == kByteOrderMark) {
        at = 2;
    }
    std::u16string text;
    // Rounded up to leave room for the replacement of a lone last byte: five bytes after the mark
    // make three units.
    text.reserve((bytes.size() - at + 1) / 2);
    for (; at + 1 < bytes.size(); at += 2) {
        // Units are taken as they stand, so an unpaired surrogate passes through unchanged.
        text.push_back(order == ByteOrder::kBig ? LoadBig<char16_t>(data + at) : LoadLittle<char16_t>(data + at));
    }
    if (at < bytes.size()) text.push_back(kReplacementChar);
    return text;
}

// Through iconv from the encoding of that name; none when the system lacks the encoding.
std::optional<std::u16string> DecodeThrough(const char* encoding, std::string_view bytes) {
    // A new converter for each text, so no shift state of an ISO-2022 text carries over into the
    // next.
    IconvConverter converter(kIconvUtf16Native, encoding);
    return DecodeToUtf16(converter, bytes, false);
}

}  // namespace

std::optional<TextCodeSet> TextCodeSetNamed(std::u16string_view name) {
    for (const NamedCodeSet& entry : kCodeSets) {
        if (EqualsNoCaseAscii(entry.name, name)) return entry.codeSet;
    }
    return std::nullopt;
}

std::optional<std::u16string> DecodeTextCodeSet(TextCodeSet codeSet, std::string_view bytes) {
    switch (codeSet) {
        case TextCodeSet::kShiftJis:
            return Cp932ToUtf16(bytes, Cp932Invalid::kReplace);
        case TextCodeSet::kUnicode:
            return DecodeUtf16(bytes);
        case TextCodeSet::kUtf8:
            return DecodeThrough("UTF-8", bytes.starts_with(kUtf8Mark) ? bytes.substr(kUtf8Mark.size()) : bytes);
        case TextCodeSet::kEuc:
            return DecodeThrough("EUC-JP-MS", bytes);
        case TextCodeSet::kJis:
            return DecodeThrough("ISO-2022-JP-2", bytes);
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return std::nullopt;
}

}  // namespace plat
