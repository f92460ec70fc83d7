/*
 * Wraps the functions of the hyperlink library, found by name in the module table, as typed C++
 * calls. Numbers and pointers cross as module words, text as code page 932 bytes that are
 * converted back to UTF-16 on return. Call loads the library when it is first needed and keeps its
 * handle in Held. A missing library or function is no error: the wrappers answer with 0, -1,
 * false, nothing or an empty list. After ReleaseHyperlinkLibrary the next call loads the library
 * again.
 */
#include "library/file/hyperlink_library_calls.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string_view>

#include "platform/modules/hyperlink_library.h"
#include "platform/modules/module_table.h"
#include "platform/text/code_page_932.h"

namespace klib {
namespace {

using plat::ModuleWord;

// An address longer than this is not read: the size the library asks for is not trusted.
constexpr int32_t kLongestAddressBytes = 4096;
// At most this many entered addresses are read.
constexpr plat::ModuleWord kMostAddresses = 1000;

// Never destroyed: the library object's end frees the module, also at exit.
plat::ModuleTable::Handle& Held() {
    static auto* handle = new plat::ModuleTable::Handle(nullptr);
    return *handle;
}

// The function's answer; none when the library or the function (with these arguments) is
// missing.
std::optional<ModuleWord> Call(std::string_view function, std::initializer_list<ModuleWord> arguments) {
    plat::ModuleTable& modules = plat::TheModuleTable();
    plat::ModuleTable::Handle& handle = Held();
    // A failed load leaves the handle null, so the next call tries again.
    if (!handle) {
        // Registered before the load, which looks the library up by name; the result is ignored
        // because the handle shows whether it worked.
        static_cast<void>(plat::EnsureHyperlinkLibraryRegistered(modules));
        handle = modules.Load(plat::kHyperlinkLibraryName);
        if (!handle) return std::nullopt;
    }
    const plat::ModuleEntry* entry = modules.GetEntry(handle, function);
    if (!entry) return std::nullopt;
    // The span only borrows the argument list, which lives until this call returns.
    return entry->Call(std::span<const ModuleWord>(arguments.begin(), arguments.size()));
}

bool CallTrue(std::string_view function, std::initializer_list<ModuleWord> arguments) {
    return Call(function, arguments).value_or(0) != 0;
}

// The word carries no ownership: the text or variable behind the pointer must live until the
// library call has returned, which is why the callers keep the converted bytes in local variables.
template <typename T>
ModuleWord Word(T* pointer) {
    return reinterpret_cast<ModuleWord>(pointer);
}

// Characters that code page 932 lacks are not preserved, so a path holding them reaches the
// library changed.
std::string Bytes(const std::u16string& text) { return plat::Utf16ToCp932Lossy(text); }

// An empty text crosses as null.
ModuleWord TextOrNull(const std::string& bytes) { return bytes.empty() ? 0 : Word(bytes.c_str()); }

std::u16string Text(const char* bytes) {
    if (!bytes) return {};
    return plat::Cp932ToUtf16(bytes, plat::Cp932Invalid::kReplace).value_or(std::u16string());
}

std::optional<HyperlinkPlace> PlaceOf(bool found, const char* path, const char* mark, const char* title) {
    if (!found) return std::nullopt;
    // The texts are copied here, so the place does not depend on the library's memory later. The
    // last field tells a missing title from an empty one, both of which Text turns into an empty
    // string.
    return HyperlinkPlace{Text(path), Text(mark), Text(title), title != nullptr};
}

// The two-call rule: the size first, then the text into a buffer of that size.
template <typename Fetch>
std::optional<std::u16string> FetchText(Fetch&& fetch) {
    int32_t size = 0;
    // The first call passes a null buffer to learn the size. A size of 4096 is still accepted; 0,
    // a negative one or 4097 gives no text.
    if (!fetch(ModuleWord{0}, &size) || size <= 0 || size > kLongestAddressBytes) return std::nullopt;
    std::string buffer(static_cast<size_t>(size), '\0');
    if (!fetch(Word(buffer.data()), &size)) return std::nullopt;
    // Cuts at the first null byte: a size of 6 filled with "abcde" and its null leaves 5 bytes.
    // strnlen stops at the buffer's end if the library wrote no null.
    buffer.resize(strnlen(buffer.data(), buffer.size()));
    return plat::Cp932ToUtf16(buffer, plat::Cp932Invalid::kReplace);
}

}  // namespace

int32_t HlNavigateListNo(int32_t context) {
    return static_cast<int32_t>(Call("VLHL_GetNavigateListNo", {context}).value_or(0));
}

// A missing answer is -1 here, not 0 as in HlNavigateListNo.
int32_t HlCurrentPos(int32_t list) { return static_cast<int32_t>(Call("VLHL_GetCurrentPos", {list}).value_or(-1)); }

std::optional<int32_t> HlDataNum(int32_t list) {
    int32_t count = 0;
    // A failed call and a negative count both give nothing, which keeps them apart from a list of
    // 0 entries.
    if (!CallTrue("VLHL_GetDataNum", {list, Word(&count)}) || count < 0) return std::nullopt;
    return count;
}

std::optional<HyperlinkPlace> HlData(int32_t list, int32_t position) {
    const char* path = nullptr;
    const char* mark = nullptr;
    const char* title = nullptr;
    const bool found = CallTrue("VLHL_GetData", {list, position, Word(&path), Word(&mark), Word(&title)});
    return PlaceOf(found, path, mark, title);
}

std::optional<HyperlinkPlace> HlCurrentData(int32_t list) {
    const char* path = nullptr;
    const char* mark = nullptr;
    const char* title = nullptr;
    const bool found = CallTrue("VLHL_GetCurrentData", {list, Word(&path), Word(&mark), Word(&title)});
    return PlaceOf(found, path, mark, title);
}

bool HlSetOption(int32_t list, int32_t position, const HyperlinkPosition& option) {
    // Four of the eight numbers are used; the initialiser sets the other four to 0.
    std::array<int32_t, 8> block{option.kind, option.column, option.row, option.frame};
    return CallTrue("VLHL_SetOptionData", {list, position, Word(block.data())});
}

std::optional<HyperlinkPosition> HlGetOption(int32_t list, int32_t position) {
    std::array<int32_t, 8> block{};
    // This call also passes the block's size in bytes, 8 * 4 = 32, which HlSetOption does not. The
    // last four numbers are not handed on.
    if (!CallTrue("VLHL_GetOptionData",
                  {list, position, Word(block.data()), static_cast<ModuleWord>(sizeof(block))})) {
        return std::nullopt;
    }
    return HyperlinkPosition{block[0], block[1], block[2], block[3]};
}

bool HlDeleteBrowseContext(int32_t context) { return CallTrue("VLHL_DeleteBrowseContext", {context}); }

bool HlIsBrowseContext(int32_t context) { return CallTrue("VLHL_IsBrowseContext", {context}); }

bool HlIsCurrent(int32_t context, const std::u16string& path, const std::u16string& second,
                 const std::u16string& title) {
    const std::string pathBytes = Bytes(path);
    const std::string secondBytes = Bytes(second);
    const std::string titleBytes = Bytes(title);
    // Empty texts cross as null, so a caller can leave out the second text and the title by
    // passing {}.
    return CallTrue("VLHL_IsCurrent",
                    {context, TextOrNull(pathBytes), TextOrNull(secondBytes), TextOrNull(titleBytes)});
}

bool HlNavigate(intptr_t window, uint32_t flags, int32_t context) {
    return CallTrue("VLHL_NavigateToStringReference", {0, 0, window, static_cast<ModuleWord>(flags), context});
}

bool HlOnNavigate(intptr_t window, int32_t context, const std::u16string& path, const std::u16string& mark,
                  const std::u16string& title) {
    const std::string pathBytes = Bytes(path);
    const std::string markBytes = Bytes(mark);
    const std::string titleBytes = Bytes(title);
    int32_t reached = 0;
    // Unlike in HlIsCurrent, an empty mark or title crosses as a pointer to an empty string, not
    // as null. `reached` only gives the library a place to write to; its value is dropped.
    return CallTrue("VLHL_OnNavigate", {window, context, 0, Word(pathBytes.c_str()), Word(markBytes.c_str()),
                                        Word(titleBytes.c_str()), Word(&reached)});
}

int32_t HlSplitOption(const std::u16string& option, std::u16string& rest) {
    const std::string bytes = Bytes(option);
    const char* after = nullptr;
    const auto context = static_cast<int32_t>(Call("VLHL_SplitOption", {Word(bytes.c_str()), Word(&after)}).value_or(0));
    // `after` is read only when a context was found, and while `bytes` still exists, as it may
    // point into that text.
    rest = context != 0 ? Text(after) : std::u16string();
    return context;
}

bool HlRegistInputUrl(const std::u16string& address) {
    const std::string bytes = Bytes(address);
    return CallTrue("VLHL_RegistInputURL", {TextOrNull(bytes)});
}

std::vector<std::u16string> HlInputUrls() {
    std::vector<std::u16string> addresses;
    // The cap bounds the loop whatever count the library reports: 1500 is read as 1000.
    const ModuleWord count = std::min<ModuleWord>(Call("VLHL_GetInputURLNum", {}).value_or(0), kMostAddresses);
    for (ModuleWord index = 0; index < count; ++index) {
        const auto address = FetchText([&](ModuleWord buffer, int32_t* size) {
            return CallTrue("VLHL_GetInputURL", {index, buffer, Word(size)});
        });
        // An address that cannot be read stays in the list as an empty text, so the positions
        // still match the library's indexes.
        addresses.push_back(address.value_or(std::u16string()));
    }
    return addresses;
}

int32_t HlAssistInputUrl(const std::u16string& text, std::u16string& completion) {
    const std::string bytes = Bytes(text);
    int32_t answer = 0;
    const auto found = FetchText([&](ModuleWord buffer, int32_t* size) {
        // FetchText runs this twice, for the size and for the text, so `answer` ends up as that of
        // the last call made.
        answer = static_cast<int32_t>(Call("VLHL_AssistInputURL", {Word(bytes.c_str()), buffer, Word(size)}).value_or(0));
        return answer != 0;
    });
    completion = found.value_or(std::u16string());
    // The library may have answered while the text was refused, for example for its size; 0 then
    // goes with the empty completion.
    return found ? answer : 0;
}

void ReleaseHyperlinkLibrary() {
    plat::ModuleTable::Handle& handle = Held();
    if (handle) static_cast<void>(plat::TheModuleTable().Free(handle));
    // Cleared after the release, so that Call does not use a freed module but loads it anew.
    handle = nullptr;
}

}  // namespace klib
