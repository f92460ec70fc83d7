// The host's clipboard members: text put on and read from the process clipboard, as another
// program on the desktop would.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/control/host_object.h"
#include "host/objects/host_value.h"
#include "platform/text/code_page_932.h"
#include "platform/util/byte_order.h"
#include "platform/win/clipboard.h"

namespace khost {

namespace {

std::vector<uint8_t> Utf16Block(std::u16string_view text) {
    std::vector<uint8_t> bytes;
    bytes.reserve(2 * text.size() + 2);
    plat::LittleEndianAppender out(bytes);
    out.AppendInts(std::span<const char16_t>(text));
    out.Append(u'\0');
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
        plat::LittleEndianReader in(bytes);
        while (in.Remaining() >= sizeof(char16_t)) {
            const auto unit = in.Read<char16_t>();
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
