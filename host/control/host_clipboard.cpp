// The host's clipboard members: text put on and read from the process clipboard, as another
// program on the desktop would.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/control/host_object.h"
#include "host/objects/host_value.h"
#include "platform/text/code_page_932.h"
#include "platform/win/clipboard.h"

namespace khost {

namespace {

std::vector<uint8_t> Utf16Block(std::u16string_view text) {
    std::vector<uint8_t> bytes;
    bytes.reserve(2 * text.size() + 2);
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

// Code page 932 of the text, a character without a form there as '?'.
std::vector<uint8_t> Cp932Block(std::u16string_view text) {
    const std::string narrow = plat::Utf16ToCp932Lossy(text);
    std::vector<uint8_t> bytes(narrow.begin(), narrow.end());
    bytes.push_back(0);
    return bytes;
}

// The text of a block up to its first NUL, never past its end.
std::u16string TextOfBlock(uint32_t format, const std::vector<uint8_t>& bytes) {
    if (format == plat::win::kClipboardUnicodeText) {
        std::u16string text;
        for (size_t at = 0; at + 1 < bytes.size(); at += 2) {
            const auto unit = static_cast<char16_t>(bytes[at] | (bytes[at + 1] << 8));
            if (unit == 0) break;
            text.push_back(unit);
        }
        return text;
    }
    size_t end = 0;
    while (end < bytes.size() && bytes[end] != 0) ++end;
    const std::string_view narrow(reinterpret_cast<const char*>(bytes.data()), end);
    return plat::Cp932ToUtf16(narrow, plat::Cp932Invalid::kReplace).value_or(std::u16string());
}

}  // namespace

void CHostObject::SetClipboardText(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string text = ArgumentText(args, 0);
    if (!plat::win::OpenClipboard(0)) {
        result.SetLong(0);
        return;
    }
    bool put = plat::win::EmptyClipboard();
    put = put && plat::win::SetClipboardData(plat::win::kClipboardUnicodeText, Utf16Block(text));
    put = put && plat::win::SetClipboardData(plat::win::kClipboardText, Cp932Block(text));
    static_cast<void>(plat::win::CloseClipboard());  // opened just above
    result.SetLong(put ? 1 : 0);
}

void CHostObject::GetClipboardText(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    std::u16string text;
    if (plat::win::OpenClipboard(0)) {
        for (const uint32_t format : {plat::win::kClipboardUnicodeText, plat::win::kClipboardText}) {
            if (const std::optional<std::vector<uint8_t>> bytes = plat::win::GetClipboardData(format)) {
                text = TextOfBlock(format, *bytes);
                break;
            }
        }
        static_cast<void>(plat::win::CloseClipboard());  // opened just above
    }
    SetResultText(result, text);
}

}  // namespace khost
