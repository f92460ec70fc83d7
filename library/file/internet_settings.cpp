/*
 * Gives macros access to the internet settings manager, a library whose functions are called by
 * name with machine words as arguments. Every procedure goes through CallManager, which loads the
 * library when needed and raises a macro error if the function cannot be called. Numbers pass
 * directly, while texts cross in code page 932 through pointers. Texts of unknown length are read
 * by ReadText, which tries a small limit first and repeats the call with a larger buffer when the
 * reported length asks for it.
 */
#include "library/file/internet_settings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/runtime/macro_error.h"
#include "library/frame/macro_text_value.h"
#include "platform/modules/internet/internet_settings_library.h"
#include "platform/modules/module_table.h"
#include "platform/text/code_page_932.h"

namespace klib {
namespace {

using kelto::CMacroArgs;
using kelto::CMacroValue;
using plat::ModuleWord;

// What a text is first read with: a buffer of 400 bytes and the length limit 100.
constexpr size_t kFirstBufferBytes = 400;
constexpr ModuleWord kFirstReadLength = 100;

// The manager's handle: loaded on the first call and never freed.
plat::ModuleTable::Handle& ManagerHandle() {
    static plat::ModuleTable::Handle handle = nullptr;
    return handle;
}

// A failed load leaves the handle null, so the next call tries again. A missing library, a missing
// entry and a call without an answer all end in the same procedure-not-found error. That raise
// must not return, because the answer is dereferenced right after it.
ModuleWord CallManager(const char* entryName, std::initializer_list<ModuleWord> arguments) {
    plat::ModuleTable& modules = plat::TheModuleTable();
    plat::ModuleTable::Handle& handle = ManagerHandle();
    if (handle == nullptr) {
        // Registration comes before loading by name; its own result is ignored because the handle
        // shows whether the library can be had.
        static_cast<void>(plat::EnsureInternetSettingsLibraryRegistered(modules));
        handle = modules.Load(plat::kInternetSettingsLibraryName);
    }
    const plat::ModuleEntry* entry = handle != nullptr ? modules.GetEntry(handle, entryName) : nullptr;
    const std::optional<ModuleWord> answer =
        entry != nullptr ? entry->Call(std::span<const ModuleWord>(arguments.begin(), arguments.size())) : std::nullopt;
    if (!answer) kelto::RaiseMacroError(kelto::MacroErrorCode::kProcedureNotFound);
    return *answer;
}

// The word holds only the address. The text behind it must live until the call returns, which is
// why callers keep converted strings in named locals.
ModuleWord WordOf(const char* text) { return reinterpret_cast<ModuleWord>(text); }
// Lets the manager write a number back into the caller's variable.
ModuleWord WordOf(int32_t* number) { return reinterpret_cast<ModuleWord>(number); }

// The conversion is lossy: characters that code page 932 lacks do not reach the manager unchanged.
std::string Cp932Argument(const CMacroArgs& args, uint32_t index) {
    return plat::Utf16ToCp932Lossy(TextOf(*args.GetItem(index)));
}

int32_t LongArgument(const CMacroArgs& args, uint32_t index) { return kelto::Dereferenced(*args.GetItem(index)).ToLong(); }

// Reads a text through `load`(buffer, limit) -> the value's length, again with a buffer of that
// length when it is over the first limit.
template <typename Load>
std::u16string ReadText(const Load& load) {
    std::vector<char> buffer(kFirstBufferBytes, '\0');
    ModuleWord limit = kFirstReadLength;
    const ModuleWord length = load(buffer.data(), limit);
    // A length of exactly 100 is taken from the first read; from 101 on the value is read again.
    if (length > kFirstReadLength) {
        // The reported length is capped, so a huge value cannot demand a buffer of any size. A
        // length of 250 under the cap gives limit 250 and a buffer of 251 bytes.
        limit = static_cast<ModuleWord>(std::min<size_t>(static_cast<size_t>(length), kMaxInternetSettingText));
        // The extra byte stays zero when the manager fills the buffer up to the limit.
        buffer.assign(static_cast<size_t>(limit) + 1, '\0');
        static_cast<void>(load(buffer.data(), limit));
    }
    // The count stops at the first zero byte or at the limit, so a text that fills the limit
    // without a terminator is not read past it.
    const size_t count = strnlen(buffer.data(), static_cast<size_t>(limit));
    // Bytes that are not valid in code page 932, such as half of a double-byte character left by a
    // cut, are replaced instead of failing the whole text.
    return plat::Cp932ToUtf16(std::string_view(buffer.data(), count), plat::Cp932Invalid::kReplace).value_or(u"");
}

// For functions that take just buffer and limit and answer with the length; those with other
// arguments call ReadText themselves.
std::u16string ReadPlainText(const char* entryName) {
    return ReadText([&](char* buffer, ModuleWord limit) { return CallManager(entryName, {WordOf(buffer), limit}); });
}

// The machine word is narrowed to the 32 bits of a macro long.
void GetLong(const char* entryName, CMacroValue& result) { result.SetLong(static_cast<int32_t>(CallManager(entryName, {}))); }

void SetLong(const char* entryName, const CMacroArgs& args) {
    static_cast<void>(CallManager(entryName, {LongArgument(args, 0)}));
}

void SetText(const char* entryName, const CMacroArgs& args) {
    const std::string text = Cp932Argument(args, 0);
    static_cast<void>(CallManager(entryName, {WordOf(text.c_str())}));
}

}  // namespace

void InetInitCacheDataProcedure(CMacroArgs&, CMacroValue& result) {
    // Any non-zero answer becomes 1, so the macro does not see the manager's own value.
    result.SetBool(CallManager("InitCacheData", {}) != 0 ? 1 : 0);
}

void InetTerminateCacheDataProcedure(CMacroArgs&, CMacroValue&) { static_cast<void>(CallManager("TerminateCacheData", {})); }

void InetSetAutoDialupProcedure(CMacroArgs& args, CMacroValue&) {
    // The flag is normalised to 1 or 0 before it crosses.
    static_cast<void>(CallManager("SetAutoDialup", {kelto::Dereferenced(*args.GetItem(0)).ToBool() ? 1 : 0}));
}

void InetGetDialupConnectProcedure(CMacroArgs&, CMacroValue& result) { GetLong("RegLoadDialupConnect", result); }

void InetSetDialupConnectProcedure(CMacroArgs& args, CMacroValue& result) {
    result.SetBool(CallManager("RegSaveDialupConnect", {LongArgument(args, 0)}) != 0 ? 1 : 0);
}

void InetChangeCacheDirProcedure(CMacroArgs& args, CMacroValue& result) {
    const std::string folder = Cp932Argument(args, 0);
    // The folder text is a named local, so its address stays valid during the call.
    result.SetBool(CallManager("ChangeCacheDir", {WordOf(folder.c_str())}) != 0 ? 1 : 0);
}

void InetRestoreCacheDataProcedure(CMacroArgs&, CMacroValue&) { static_cast<void>(CallManager("RestoreCacheData", {})); }
void InetDeleteAllCacheDataProcedure(CMacroArgs&, CMacroValue&) { static_cast<void>(CallManager("DeleteAllCacheData", {})); }

void InetGetCacheModeProcedure(CMacroArgs&, CMacroValue& result) { GetLong("RegLoadCacheMode", result); }
void InetSetCacheModeProcedure(CMacroArgs& args, CMacroValue&) { SetLong("RegSaveCacheMode", args); }
void InetGetCacheDaysProcedure(CMacroArgs&, CMacroValue& result) { GetLong("RegLoadCacheDays", result); }
void InetSetCacheDaysProcedure(CMacroArgs& args, CMacroValue&) { SetLong("RegSaveCacheDays", args); }

void InetGetCacheDirProcedure(CMacroArgs&, CMacroValue& result) { SetTextValue(result, ReadPlainText("RegLoadCacheDirPtr")); }
void InetSetCacheDirProcedure(CMacroArgs& args, CMacroValue&) { SetText("RegSaveCacheDir", args); }

void InetGetMaxCacheSizeProcedure(CMacroArgs&, CMacroValue& result) { GetLong("RegLoadMaxCacheSize", result); }
void InetSetMaxCacheSizeProcedure(CMacroArgs& args, CMacroValue&) { SetLong("RegSaveMaxCacheSize", args); }
void InetGetMinCacheFreeSpaceProcedure(CMacroArgs&, CMacroValue& result) { GetLong("RegLoadMinCacheFreeSpace", result); }
void InetSetMinCacheFreeSpaceProcedure(CMacroArgs& args, CMacroValue&) { SetLong("RegSaveMinCacheFreeSpace", args); }

void InetGetProtocolDataProcedure(CMacroArgs& args, CMacroValue&) {
    const std::string protocol = Cp932Argument(args, 0);
    // Stays 0 if the manager writes no port. A second read for a long server name passes the same
    // variable again.
    int32_t port = 0;
    const std::u16string server = ReadText([&](char* buffer, ModuleWord limit) {
        // The answer is the server text's length, as ReadText expects, while the port comes back
        // through the pointer. The protocol text outlives both possible calls.
        return CallManager("RegLoadProtocolDataPtr", {WordOf(protocol.c_str()), WordOf(buffer), limit, WordOf(&port), 0});
    });
    // Each out argument is filled only when its slot exists, so a macro may leave out the port or
    // both.
    if (CMacroValue* serverSlot = args.GetItemAt(1)) SetTextValue(kelto::Dereferenced(*serverSlot), server);
    if (CMacroValue* portSlot = args.GetItemAt(2)) kelto::Dereferenced(*portSlot).SetLong(port);
}

void InetSetProtocolDataProcedure(CMacroArgs& args, CMacroValue&) {
    const std::string protocol = Cp932Argument(args, 0);
    const std::string server = Cp932Argument(args, 1);
    static_cast<void>(CallManager("RegSaveProtocolData", {WordOf(protocol.c_str()), WordOf(server.c_str()), LongArgument(args, 2)}));
}

void InetGetUseProxyProcedure(CMacroArgs&, CMacroValue& result) {
    // This function takes an extra word, passed as 0, so GetLong with its empty argument list does
    // not fit.
    result.SetLong(static_cast<int32_t>(CallManager("RegLoadUseProxy", {0})));
}

void InetSetUseProxyProcedure(CMacroArgs& args, CMacroValue&) { SetLong("RegSaveUseProxy", args); }

void InetGetNoProxyProcedure(CMacroArgs&, CMacroValue& result) {
    SetTextValue(result, ReadText([](char* buffer, ModuleWord limit) {
                     // The third word, passed as 0, is what keeps this from going through
                     // ReadPlainText.
                     return CallManager("RegLoadNoProxyPtr", {WordOf(buffer), limit, 0});
                 }));
}

void InetSetNoProxyProcedure(CMacroArgs& args, CMacroValue&) { SetText("RegSaveNoProxy", args); }

void InetGetKanjiConvModeProcedure(CMacroArgs&, CMacroValue& result) {
    // Macros see the stored mode plus one: stored 0 reads as 1, and stored -1 reads as 0. The sum
    // is done unsigned, so it wraps at the top of the range instead of overflowing a signed
    // number.
    const auto stored = static_cast<uint32_t>(CallManager("RegLoadKanjiConvMode", {}));
    result.SetLong(static_cast<int32_t>(stored + 1u));
}

void InetSetKanjiConvModeProcedure(CMacroArgs& args, CMacroValue&) {
    // The inverse of the getter: macro mode 1 is stored as 0, and mode 0 wraps to 0xFFFFFFFF,
    // which is stored as -1. Both shifts must change together or a mode would not survive a round
    // trip.
    const auto mode = static_cast<uint32_t>(LongArgument(args, 0));
    static_cast<void>(CallManager("RegSaveKanjiConvMode", {static_cast<int32_t>(mode - 1u)}));
}

void InetGetVisitDaysProcedure(CMacroArgs&, CMacroValue& result) { GetLong("RegLoadVisitDays", result); }
void InetSetVisitDaysProcedure(CMacroArgs& args, CMacroValue&) { SetLong("RegSaveVisitDays", args); }

void InetGetMailAddressProcedure(CMacroArgs&, CMacroValue& result) {
    SetTextValue(result, ReadText([](char* buffer, ModuleWord limit) {
                     // Here the length arrives through a pointer and the call's answer is ignored.
                     // Handing the length back lets ReadText decide on a second read; if nothing
                     // is written it stays 0 and the first buffer is used.
                     int32_t length = 0;
                     static_cast<void>(CallManager("RegLoadMailAddressPtr", {WordOf(buffer), limit, WordOf(&length)}));
                     return static_cast<ModuleWord>(length);
                 }));
}

// Saves the text whole, without the length limits that apply when it is read.
void InetSetMailAddressProcedure(CMacroArgs& args, CMacroValue&) { SetText("RegSaveMailAddress", args); }

}  // namespace klib
