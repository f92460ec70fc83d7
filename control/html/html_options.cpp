/*
 * Reads settings from one registry key and classifies names by fixed lists. Both readers go
 * through QueryOption and write out only after their checks have passed, so a caller's default
 * survives a failed read. The two list look-ups keep no state and ignore ASCII case.
 */
#include "control/html/html_options.h"

#include <array>

#include "platform/registry/registry.h"
#include "platform/text/code_page_932.h"
#include "platform/util/ascii_case.h"

namespace vlk {

namespace {

constexpr plat::RegistryRoot kRoot = plat::RegistryRoot::LocalMachine;

struct CodeSetName {
    std::u16string_view name;
    int32_t code;
};
constexpr std::array<CodeSetName, 4> kCodeSets{{
    {u"ShiftJIS", 1},
    {u"JIS", 2},
    {u"EUC", 3},
    {u"Unicode", 4},
}};

constexpr std::array<std::u16string_view, 7> kSchemesWithoutFile{
    u"mailto:", u"news:", u"telnet:", u"https:", u"gopher:", u"nntp:", u"wais:",
};

bool QueryOption(std::u16string_view name, plat::RegistryValue& out) {
    return plat::CurrentRegistry().QueryValue(kRoot, kHtmlOptionsKey, name, out) == plat::RegStatus::Success;
}

}  // namespace

int32_t ReadHtmlOptionString(std::u16string_view name, std::u16string& out, size_t byteLimit) {
    plat::RegistryValue value;
    if (!QueryOption(name, value)) return 0;
    const std::u16string* stored = value.AsString();
    if (stored == nullptr) return 0;
    std::u16string_view text(*stored);
    // Text after an embedded NUL is dropped before the limits are checked, so it does not count
    // towards them.
    text = text.substr(0, text.find(u'\0'));
    // The value as the 8-bit read gives it must fit the read buffer with its terminator (a text
    // cut at one byte past the buffer is long enough to tell).
    if (plat::Utf16ToCp932Lossy(text, kHtmlOptionReadBuffer + 1).size() + 1 > kHtmlOptionReadBuffer) return 0;
    // With a limit of 310 the longest text taken is 154 units: (154 + 1) * 2 = 310.
    if ((text.size() + 1) * sizeof(char16_t) > byteLimit) return 0;
    out.assign(text);
    return 1;
}

int32_t ReadHtmlOptionDword(std::u16string_view name, uint32_t& out) {
    plat::RegistryValue value;
    if (!QueryOption(name, value)) return 0;
    const uint32_t* number = value.AsDword();
    if (number == nullptr) return 0;
    out = *number;
    return 1;
}

int32_t GetHtmlCodeSet(std::u16string_view codeSetName) {
    for (const CodeSetName& entry : kCodeSets) {
        // The whole name must match, so "Shift_JIS" gives 0.
        if (plat::EqualsNoCaseAscii(entry.name, codeSetName)) return entry.code;
    }
    return 0;
}

int32_t IsLinkSchemeWithoutFile(std::u16string_view url) {
    if (url.empty()) return 0;
    for (const std::u16string_view scheme : kSchemesWithoutFile) {
        // The colon is part of the prefix: "HTTPS:x" gives 0, while "https" alone and "http:x"
        // fall through to 1.
        if (url.size() >= scheme.size() && plat::EqualsNoCaseAscii(url.substr(0, scheme.size()), scheme)) return 0;
    }
    return 1;
}

}  // namespace vlk
