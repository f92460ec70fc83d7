/*
 * Converts code page 932 to and from UTF-16 by table lookup, with the converter of code_page.h
 * behind it. Decoding uses that converter only when there is no table; encoding also does so when
 * a unit has no table code, and then starts the whole text again. The lossy encoder is built on
 * the strict one, trying the full text first and single characters after that.
 */
#include "platform/text/code_page_932.h"

#include <algorithm>
#include <span>

#include "platform/text/code_page_932_table.h"
#include "platform/util/utf16_string.h"
#include "platform/util/word_packing.h"

namespace plat {
namespace {

constexpr char16_t kReplacementChar = 0xFFFD;

}  // namespace

std::optional<size_t> Cp932ToUtf16(std::string_view bytes, std::span<char16_t> units, Cp932Invalid invalid) {
    // Every character of the code page is one UTF-16 unit and at least one byte.
    if (units.size() < bytes.size()) return std::nullopt;
    const Cp932Table* table = Cp932Table::Get();
    if (table == nullptr) {
        const std::optional<std::u16string> text = CodePageToUtf16(kJapaneseCodePage, bytes, invalid);
        if (!text || text->size() > units.size()) return std::nullopt;
        std::ranges::copy(*text, units.begin());
        return text->size();
    }
    size_t produced = 0;
    for (size_t at = 0; at < bytes.size();) {
        const auto byte = static_cast<uint8_t>(bytes[at]);
        char16_t unit = table->Single(byte);
        size_t length = 1;
        // A lead byte at the very end has no partner, so it stays kNoChar and counts as invalid.
        // With kReplace, the bytes 0x81 0x20 give U+FFFD and then a space.
        if (unit == Cp932Table::kNoChar && IsCp932LeadByte(byte) && at + 1 < bytes.size()) {
            unit = table->Pair(byte, static_cast<uint8_t>(bytes[at + 1]));
            length = 2;
        }
        if (unit == Cp932Table::kNoChar) {
            if (invalid == Cp932Invalid::kFail) return std::nullopt;
            // One byte is skipped, so that an ASCII byte after a bad lead byte is still read.
            unit = kReplacementChar;
            length = 1;
        }
        units[produced++] = unit;
        at += length;
    }
    return produced;
}

std::optional<std::u16string> Cp932ToUtf16(std::string_view bytes, Cp932Invalid invalid) {
    // One unit per byte is the most that can come out, which meets the room check of the span
    // overload; the surplus is cut off afterwards.
    std::u16string text(bytes.size(), u'\0');
    const std::optional<size_t> produced = Cp932ToUtf16(bytes, text, invalid);
    if (!produced) return std::nullopt;
    text.resize(*produced);
    return text;
}

std::optional<std::string> Utf16ToCp932(std::u16string_view text) {
    if (const Cp932Table* table = Cp932Table::Get()) {
        std::string bytes(text.size() * 2, '\0');
        size_t produced = 0;
        bool known = true;
        for (const char16_t unit : text) {
            const uint16_t code = table->Code(unit);
            if (code == Cp932Table::kNoCode) {
                known = false;
                break;
            }
            // Codes below 0x100 are single bytes. Others go out lead byte first: U+3042 has the
            // code 0x82A0 and gives 0x82, then 0xA0.
            if (code >= 0x100) bytes[produced++] = static_cast<char>(HighByte(code));
            bytes[produced++] = static_cast<char>(LowByte(code));
        }
        if (known) {
            bytes.resize(produced);
            return bytes;
        }
    }
    // A unit the tables do not hold (a surrogate, a character without a form) is the
    // converter's to judge.
    return Utf16ToCodePage(kJapaneseCodePage, text);
}

std::string Utf16ToCp932Lossy(std::u16string_view text, size_t limit) {
    if (std::optional<std::string> whole = Utf16ToCp932(text); whole && whole->size() <= limit) return std::move(*whole);
    std::string bytes;
    for (size_t i = 0; i < text.size();) {
        // A surrogate pair is converted as one character, so without a form it yields one question
        // mark, not two.
        const bool pair = i + 1 < text.size() && IsHighSurrogate(text[i]) && IsLowSurrogate(text[i + 1]);
        const size_t units = pair ? 2 : 1;
        const std::string piece = Utf16ToCp932(text.substr(i, units)).value_or("?");
        // The size of bytes never passes limit, so the subtraction cannot wrap. With limit 3 and
        // two double-byte characters, the second needs 2 bytes where 1 is left, and the result
        // ends after the first.
        if (piece.size() > limit - bytes.size()) break;
        bytes += piece;
        i += units;
    }
    return bytes;
}

}  // namespace plat
