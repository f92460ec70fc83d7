/*
 * Turns a single byte, a byte pair or an FD code of code page 932 text into one UTF-16 unit. Bytes
 * and pairs are looked up in the table when Get gives one and go through the bounded converter
 * otherwise; both ways end in U+FFFD when there is no character. FD line codes are first mapped to
 * a pair and then take the pair path.
 */
#include "control/mergedata/merge_text_chars.h"

#include <span>
#include <string_view>

#include "platform/text/code_page_932_bounded.h"
#include "platform/text/code_page_932_table.h"

namespace vlk::merge_text {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Code page 932 characters of FD80-FD8F (the line-drawing characters of the older format).
constexpr uint16_t kFdLineCodes[16] = {
    0x8140, 0x84AB, 0x84AB, 0x84AB, 0x84AA, 0x84AC, 0x84AF, 0x84B0,
    0x84AA, 0x84AD, 0x84AE, 0x84B2, 0x84AA, 0x84B1, 0x84B3, 0x84B4,
};

// Through the converter, for what its tables leave to it.
char16_t ConvertBytes(std::string_view bytes) {
    char16_t unit = 0;
    const plat::BoundedConversion converted = plat::Cp932ToUtf16Bounded(bytes, std::span<char16_t>(&unit, 1));
    // The buffer holds one unit, so a result that is empty or was cut to fit counts as no
    // character.
    return converted.length == 1 && !converted.cut ? unit : kReplacement;
}

}  // namespace

char16_t SingleByteChar(uint8_t byte) {
    if (const plat::Cp932Table* table = plat::Cp932Table::Get()) {
        const char16_t unit = table->Single(byte);
        return unit == plat::Cp932Table::kNoChar ? kReplacement : unit;
    }
    const char bytes[1] = {static_cast<char>(byte)};
    return ConvertBytes(std::string_view(bytes, 1));
}

char16_t DoubleByteChar(uint16_t pair) {
    const auto lead = static_cast<uint8_t>(pair >> 8);
    const auto trail = static_cast<uint8_t>(pair);
    // Tested ahead of both paths: 0x4181 has the high byte 0x41, no lead byte, and gives U+FFFD
    // without a lookup.
    if (!plat::IsCp932LeadByte(lead)) return kReplacement;
    if (const plat::Cp932Table* table = plat::Cp932Table::Get()) {
        const char16_t unit = table->Pair(lead, trail);
        return unit == plat::Cp932Table::kNoChar ? kReplacement : unit;
    }
    const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    return ConvertBytes(std::string_view(bytes, 2));
}

char16_t FdCodeChar(uint8_t code) {
    if (code >= 0x20 && code <= 0x2F) return u' ';
    // FD 81 takes index 1, the pair 0x84AB; the range test keeps the index within 0 to 15.
    if (code >= 0x80 && code <= 0x8F) return DoubleByteChar(kFdLineCodes[code - 0x80]);
    return kIdeographicSpace;
}

}  // namespace vlk::merge_text
