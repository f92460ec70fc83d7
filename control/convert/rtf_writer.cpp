#include "control/convert/rtf_writer.h"

#include <optional>

#include "platform/text/code_page_932.h"

namespace vlk {

namespace {

// Opens the document's group, which Convert closes with its last brace.
constexpr std::string_view kHeader = "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 Mincho;}}";

void AppendHexByte(std::string& out, uint8_t byte) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\'";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
}

// \uN with N the unit as a signed 16-bit number.
std::string UnicodeWord(char16_t unit) {
    // For U+FF0D this gives 65293 - 65536 = -243.
    return "\\u" + std::to_string(unit > 0x7FFF ? static_cast<int32_t>(unit) - 0x10000 : static_cast<int32_t>(unit));
}

// A character beyond ASCII: \uN alone (its delimiting space ends it), or in Word mode followed by
// its code page 932 bytes; a two-byte character sets the fallback count to 2 in a group of its
// own.
void AppendCharacter(std::string& out, char16_t unit, bool wordMode) {
    if (!wordMode) {
        out += UnicodeWord(unit) + ' ';
        return;
    }
    const std::optional<std::string> bytes = plat::Utf16ToCp932(std::u16string_view(&unit, 1));
    if (bytes && bytes->size() == 2) {
        out += "{\\uc2" + UnicodeWord(unit);
        AppendHexByte(out, static_cast<uint8_t>((*bytes)[0]));
        AppendHexByte(out, static_cast<uint8_t>((*bytes)[1]));
        out += '}';
    } else if (bytes && bytes->size() == 1) {
        out += UnicodeWord(unit);
        AppendHexByte(out, static_cast<uint8_t>((*bytes)[0]));
    } else {
        out += UnicodeWord(unit) + '?';
    }
}

}  // namespace

std::string CRtfWriter::Convert(std::u16string_view text) const {
    std::string out(kHeader);
    // The count must match what AppendCharacter writes: one fallback character in Word mode, none
    // otherwise.
    out += wordMode_ ? "\\uc1 " : "\\uc0 ";
    for (const char16_t unit : text) {
        switch (unit) {
            case u'\n':
            case u'\r': out += "\\par\n"; continue;
            case 11: out += "\\line "; continue;
            // The space ends the control word and is not shown as text.
            case u'\t': out += "\\tab "; continue;
            case u'\f': out += "\\page\n"; continue;
            case u'\\': out += "\\\\"; continue;
            case u'{': out += "\\{"; continue;
            case u'}': out += "\\}"; continue;
            default: break;
        }
        if (unit < 0x20 || unit == 0xFFFF) continue;
        if (unit < 0x80) {
            out += static_cast<char>(unit);
            continue;
        }
        AppendCharacter(out, unit, wordMode_);
    }
    out += "}\n";
    return out;
}

bool CRtfWriter::Write(std::u16string_view text, plat::IStream* data) const {
    if (data == nullptr) return false;
    const std::string rtf = Convert(text);
    // The stream takes a 32-bit count, so a longer document is refused rather than cut by the
    // cast.
    if (rtf.size() > UINT32_MAX) return false;
    uint32_t written = 0;
    // A short write counts as failure even when the stream reports success.
    return plat::Succeeded(data->Write(rtf.data(), static_cast<uint32_t>(rtf.size()), &written)) &&
           written == rtf.size();
}

}  // namespace vlk
