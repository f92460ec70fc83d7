/*
 * Answers a table of named module entries by reading and writing values under one registry key of
 * the current user. ReadLong and WriteLong carry the numbers, ReadText and WriteText convert
 * between the caller's code page 932 and the stored UTF-16, and CopyOut fills the caller's buffer.
 * The templates Load, Save, LoadText and SaveText bind one setting to one entry at compile time,
 * so only entries with rules of their own need a separate function. Nothing is cached here: each
 * load entry asks the registry again.
 */
#include "platform/modules/internet/internet_settings_library.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "platform/registry/registry.h"
#include "platform/text/code_page_932.h"

namespace plat {
namespace {

using Arguments = std::span<const ModuleWord>;

// Longest protocol name kept: it becomes part of a value name.
constexpr size_t kMaxProtocolName = 64;

// A number value and what ReadLong answers when the registry has no such value or holds one of
// another type.
struct LongSetting {
    const char16_t* name;
    uint32_t initial;
};

constexpr LongSetting kDialupConnect{u"DialupConnect", 0};
constexpr LongSetting kAutoDialup{u"AutoDialup", 0};
constexpr LongSetting kCacheMode{u"CacheMode", 1};
constexpr LongSetting kCacheDays{u"CacheDays", 1};
constexpr LongSetting kMaxCacheSize{u"MaxCacheSize", 10240};
constexpr LongSetting kMinCacheFreeSpace{u"MinCacheFreeSpace", 1024};
constexpr LongSetting kUseProxy{u"UseProxy", 0};
constexpr LongSetting kKanjiConvMode{u"KanjiConvMode", 0};
constexpr LongSetting kVisitDays{u"VisitDays", 20};

// Named objects rather than literals, because LoadText and SaveText take them as reference
// template arguments, and a string literal cannot be one.
constexpr const char16_t* kCacheDir = u"CacheDir";
constexpr const char16_t* kNoProxy = u"NoProxy";
constexpr const char16_t* kMailAddress = u"MailAddress";

ModuleWord ReadLong(const LongSetting& setting) {
    RegistryValue value;
    if (CurrentRegistry().QueryValue(RegistryRoot::CurrentUser, kInternetSettingsKey, setting.name, value) !=
        RegStatus::Success) {
        return static_cast<int32_t>(setting.initial);
    }
    const uint32_t* number = value.AsDword();
    // The cast through int32_t gives a negative number back as it was saved: -1 is stored as
    // 0xFFFFFFFF and read as -1.
    return static_cast<int32_t>(number != nullptr ? *number : setting.initial);
}

void WriteLong(const LongSetting& setting, ModuleWord value) {
    // The registry holds 32 bits, so only the low half of a 64-bit machine word is kept.
    static_cast<void>(CurrentRegistry().SetValue(RegistryRoot::CurrentUser, kInternetSettingsKey, setting.name,
                                                 RegistryValue::Dword(static_cast<uint32_t>(value))));
}

// A null pointer counts as an empty text. The view points into the caller's memory, so it must not
// be kept beyond the call.
std::string_view TextArgument(ModuleWord word) {
    const char* text = reinterpret_cast<const char*>(word);
    return text != nullptr ? std::string_view(text) : std::string_view();
}

std::string ReadText(std::u16string_view name) {
    RegistryValue value;
    if (CurrentRegistry().QueryValue(RegistryRoot::CurrentUser, kInternetSettingsKey, name, value) !=
        RegStatus::Success) {
        return {};
    }
    const std::u16string* text = value.AsString();
    // A missing value, a value that is not a string and an empty string all come out as an empty
    // text.
    return text != nullptr ? Utf16ToCp932Lossy(*text) : std::string();
}

void WriteText(std::u16string_view name, std::string_view text) {
    // Bytes that are no valid code page 932 are replaced rather than refused; should the
    // conversion still give nothing, an empty string is stored.
    const std::optional<std::u16string> wide = Cp932ToUtf16(text, Cp932Invalid::kReplace);
    static_cast<void>(CurrentRegistry().SetValue(RegistryRoot::CurrentUser, kInternetSettingsKey, name,
                                                 RegistryValue::String(wide.value_or(std::u16string()))));
}

// Copies at most `max` bytes of the text and a NUL into the buffer; the text's full length.
ModuleWord CopyOut(const std::string& text, ModuleWord buffer, ModuleWord max) {
    char* out = reinterpret_cast<char*>(buffer);
    // A text of 10 bytes with max 4 copies 4 bytes, puts the NUL at out[4] and answers 10, which
    // is why the buffer needs max + 1 bytes. With max 0 only the NUL is written; a null buffer or
    // a negative max writes nothing and still gets the length.
    if (out != nullptr && max >= 0) {
        const size_t count = std::min(text.size(), static_cast<size_t>(max));
        std::memcpy(out, text.data(), count);
        out[count] = '\0';
    }
    return static_cast<ModuleWord>(text.size());
}

// The registry value name for one protocol: "http" with the suffix " Server" gives "http Server".
// Null, empty and overlong names give nullopt, so the protocol part is 1 to 64 bytes before
// conversion.
std::optional<std::u16string> ProtocolValueName(ModuleWord protocol, std::u16string_view suffix) {
    const std::string_view name = TextArgument(protocol);
    if (name.empty() || name.size() > kMaxProtocolName) return std::nullopt;
    std::optional<std::u16string> wide = Cp932ToUtf16(name, Cp932Invalid::kReplace);
    if (!wide) return std::nullopt;
    wide->append(suffix);
    return wide;
}

void WriteLongArgument(ModuleWord address, int32_t value) {
    // A null address means that the caller does not want the number.
    if (auto* out = reinterpret_cast<int32_t*>(address)) *out = value;
}

ModuleWord Done(Arguments) { return 0; }
ModuleWord Succeeds(Arguments) { return 1; }

ModuleWord SetAutoDialup(Arguments a) {
    // Any nonzero flag is stored as 1, unlike SaveDialupConnect, which keeps the value as given.
    WriteLong(kAutoDialup, a[0] != 0 ? 1 : 0);
    return 0;
}

ModuleWord SaveDialupConnect(Arguments a) {
    WriteLong(kDialupConnect, a[0]);
    return 1;
}

ModuleWord ChangeCacheDir(Arguments a) {
    const std::string_view folder = TextArgument(a[0]);
    // An empty folder leaves the stored one alone and is reported as 0, whereas SaveText on the
    // same value stores the empty text.
    if (folder.empty()) return 0;
    WriteText(kCacheDir, folder);
    return 1;
}

template <const char16_t* const& kName>
ModuleWord LoadText(Arguments a) {
    return CopyOut(ReadText(kName), a[0], a[1]);
}

template <const char16_t* const& kName>
ModuleWord SaveText(Arguments a) {
    WriteText(kName, TextArgument(a[0]));
    return 0;
}

ModuleWord LoadMailAddress(Arguments a) {
    // The length goes out through the third argument and the result is 0; LoadText returns the
    // length instead.
    WriteLongArgument(a[2], static_cast<int32_t>(CopyOut(ReadText(kMailAddress), a[0], a[1])));
    return 0;
}

ModuleWord LoadProtocolData(Arguments a) {
    const std::optional<std::u16string> server = ProtocolValueName(a[0], u" Server");
    const std::optional<std::u16string> port = ProtocolValueName(a[0], u" Port");
    if (!server || !port) {
        // A refused protocol name still sets both outputs, to port 0 and an empty server, so the
        // caller does not read leftovers.
        WriteLongArgument(a[3], 0);
        return CopyOut(std::string(), a[1], a[2]);
    }
    // The setting is made on the spot and borrows the characters of `port`, which must live until
    // ReadLong returns. A port that was never saved reads as 0.
    WriteLongArgument(a[3], static_cast<int32_t>(ReadLong({port->c_str(), 0})));
    return CopyOut(ReadText(*server), a[1], a[2]);
}

ModuleWord SaveProtocolData(Arguments a) {
    const std::optional<std::u16string> server = ProtocolValueName(a[0], u" Server");
    const std::optional<std::u16string> port = ProtocolValueName(a[0], u" Port");
    // Both names come from the same protocol and are checked before the first write, so a refused
    // one changes neither value.
    if (!server || !port) return 0;
    WriteText(*server, TextArgument(a[1]));
    WriteLong({port->c_str(), 0}, a[2]);
    return 0;
}

// Each setting gives a function of its own with the plain entry signature, so its address can
// stand in the table.
template <const LongSetting& kSetting>
ModuleWord Load(Arguments) {
    return ReadLong(kSetting);
}

template <const LongSetting& kSetting>
ModuleWord Save(Arguments a) {
    WriteLong(kSetting, a[0]);
    return 0;
}

// Handlers index their arguments without testing the span's length, so the number in a row must
// cover the highest index used: LoadMailAddress reads a[2] and is listed with 3. A larger number
// does no harm, as with RegLoadUseProxy, whose argument Load ignores. ModuleTable keeps pointers
// to these rows, so the array has to stay at namespace scope.
constexpr ModuleEntry kInternetSettingsEntries[] = {
    {"InitCacheData", 0, &Succeeds},
    {"TerminateCacheData", 0, &Done},
    {"SetAutoDialup", 1, &SetAutoDialup},
    {"RegLoadDialupConnect", 0, &Load<kDialupConnect>},
    {"RegSaveDialupConnect", 1, &SaveDialupConnect},
    {"ChangeCacheDir", 1, &ChangeCacheDir},
    // The stand-in fetches no pages, so its cache is always empty.
    {"DeleteAllCacheData", 0, &Done},
    {"RestoreCacheData", 0, &Done},
    {"RegLoadCacheMode", 0, &Load<kCacheMode>},
    {"RegSaveCacheMode", 1, &Save<kCacheMode>},
    {"RegLoadCacheDays", 0, &Load<kCacheDays>},
    {"RegSaveCacheDays", 1, &Save<kCacheDays>},
    {"RegLoadCacheDirPtr", 2, &LoadText<kCacheDir>},
    {"RegSaveCacheDir", 1, &SaveText<kCacheDir>},
    {"RegLoadMaxCacheSize", 0, &Load<kMaxCacheSize>},
    {"RegSaveMaxCacheSize", 1, &Save<kMaxCacheSize>},
    {"RegLoadMinCacheFreeSpace", 0, &Load<kMinCacheFreeSpace>},
    {"RegSaveMinCacheFreeSpace", 1, &Save<kMinCacheFreeSpace>},
    {"RegLoadProtocolDataPtr", 5, &LoadProtocolData},
    {"RegSaveProtocolData", 3, &SaveProtocolData},
    {"RegLoadUseProxy", 1, &Load<kUseProxy>},
    {"RegSaveUseProxy", 1, &Save<kUseProxy>},
    {"RegLoadNoProxyPtr", 3, &LoadText<kNoProxy>},
    {"RegSaveNoProxy", 1, &SaveText<kNoProxy>},
    {"RegLoadKanjiConvMode", 0, &Load<kKanjiConvMode>},
    {"RegSaveKanjiConvMode", 1, &Save<kKanjiConvMode>},
    {"RegLoadVisitDays", 0, &Load<kVisitDays>},
    {"RegSaveVisitDays", 1, &Save<kVisitDays>},
    {"RegLoadMailAddressPtr", 3, &LoadMailAddress},
    {"RegSaveMailAddress", 1, &SaveText<kMailAddress>},
};

}  // namespace

bool EnsureInternetSettingsLibraryRegistered(ModuleTable& table) {
    return table.EnsureRegistered({kInternetSettingsLibraryName, kInternetSettingsEntries});
}

}  // namespace plat
