/*
 * Converts link texts to link codes and back through an external library. Both directions encode
 * their UTF-16 input as code page 932, pass it through one shared call routine and decode the
 * answer. They differ in how they treat long input and where they cut the result.
 */
#include "control/records/link_code_client.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/modules/link_code_library.h"
#include "platform/modules/module_table.h"
#include "platform/text/code_page_932.h"

namespace vlk {

std::optional<std::string> CallLinkCodeEntry(std::string_view entryName, std::string_view bytes) {
    char field[plat::kLinkCodeBufferSize] = {};
    // At most 255 bytes are copied into the zero-filled field, so a NUL always follows them.
    std::memcpy(field, bytes.data(), std::min(bytes.size(), sizeof field - 1));
    plat::ModuleTable& modules = plat::TheModuleTable();
    const plat::ModuleTable::Handle library = modules.Load(plat::kLinkCodeLibraryName);
    if (library == nullptr) return std::nullopt;
    std::optional<std::string> answer;
    if (const plat::ModuleEntry* entry = modules.GetEntry(library, entryName)) {
        const plat::ModuleWord argument = reinterpret_cast<plat::ModuleWord>(field);
        // The entry gets the field's address as its single argument word. A zero result counts as
        // a refusal; any other is taken as the address of a NUL-terminated string.
        if (const std::optional<plat::ModuleWord> result = entry->Call({&argument, 1}); result && *result != 0) {
            char* text = reinterpret_cast<char*>(*result);
            try {
                answer.emplace(text);
            } catch (const std::bad_alloc&) {
                answer.reset();
            }
            // The returned string belongs to this function. It is released after the copy, also
            // when the copy ran out of memory, and before the library is freed.
            std::free(text);
        }
    }
    static_cast<void>(modules.Free(library));  // loaded just above
    return answer;
}

std::optional<std::u16string> LinkTextToCode(std::u16string_view text) {
    const std::optional<std::string> bytes = plat::Utf16ToCp932(text);
    // A text too long for the field is refused here, because the call routine would silently cut
    // it; 255 bytes is the longest accepted.
    if (!bytes || bytes->size() >= plat::kLinkCodeBufferSize) return std::nullopt;
    const std::optional<std::string> code = CallLinkCodeEntry(plat::kLinkTextToCodeEntry, *bytes);
    if (!code) return std::nullopt;
    // The cut counts code page 932 bytes and comes before decoding.
    return plat::Cp932ToUtf16(std::string_view(*code).substr(0, plat::kLinkCodeLength));
}

std::optional<std::u16string> LinkCodeToText(std::u16string_view code, size_t maxUnits) {
    const std::optional<std::string> bytes = plat::Utf16ToCp932(code);
    if (!bytes) return std::nullopt;
    // The code's length is not checked here, so an overlong one is cut by the call routine.
    const std::optional<std::string> text = CallLinkCodeEntry(plat::kLinkCodeToTextEntry, *bytes);
    if (!text) return std::nullopt;
    std::optional<std::u16string> units = plat::Cp932ToUtf16(*text, plat::Cp932Invalid::kReplace);
    // This limit counts UTF-16 units, so it is applied after decoding.
    if (units && units->size() > maxUnits) units->resize(maxUnits);
    return units;
}

}  // namespace vlk
