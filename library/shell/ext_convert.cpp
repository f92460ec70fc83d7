/*
 * Converts a document to the library's own file type by calling an external converter module. The
 * host may first set the owner window; ConvertFile then loads the module, calls its entry, frees
 * it and returns the name of the file made. The error code stays in the object, so the host reads
 * it after the call to tell why a name came back empty.
 */
#include "library/shell/ext_convert.h"

#include <array>
#include <cstring>
#include <optional>

#include "library/frame/library_app_lock.h"
#include "library/frame/macro_text_value.h"
#include "platform/modules/module_table.h"
#include "platform/text/code_page_932.h"

namespace klib {
namespace {

// The name as the converter takes it: code page 932 with room for its NUL; none when it does
// not convert or does not fit.
std::optional<std::string> ConverterName(std::u16string_view name) {
    std::optional<std::string> bytes = plat::Utf16ToCp932(name);
    // A size equal to the buffer is refused because the NUL needs the last byte. An embedded NUL
    // is refused because the converter would see the name cut off there.
    if (!bytes || bytes->size() >= ext_convert::kNameBuffer || bytes->find('\0') != std::string::npos) {
        return std::nullopt;
    }
    return bytes;
}

int32_t LongArgument(kelto::CMacroArgs& args, uint32_t index) {
    return kelto::Dereferenced(*args.GetItem(index)).ToLong();
}

}  // namespace

PLAT_IMPLEMENT_DYNCREATE(CVlExtCnv, plat::CCmdTarget)

CVlExtCnv::CVlExtCnv() { LibraryAppLock().Lock(); }

CVlExtCnv::~CVlExtCnv() { LibraryAppLock().Unlock(); }

std::u16string CVlExtCnv::ConvertFile(std::u16string_view source, std::u16string_view converter) {
    resultName_.clear();
    // Set in advance, so each early return, a missing entry and a call without an answer all
    // report this code.
    errorCode_ = ext_convert::kConverterNotLoaded;
    const std::optional<std::string> sourceName = ConverterName(source);
    const std::optional<std::string> converterName = ConverterName(converter);
    if (!sourceName || !converterName) return {};
    plat::ModuleTable& modules = plat::TheModuleTable();
    const plat::ModuleTable::Handle module = modules.Load(*converterName);
    if (!module) return {};
    const plat::ModuleEntry* entry = modules.GetEntry(module, ext_convert::kEntryName);
    // A missing entry does not return at once, because the loaded module must still be freed
    // below.
    if (entry) {
        std::array<char, ext_convert::kResultBuffer> work{};
        std::array<char, ext_convert::kResultBuffer> output{};
        const std::array<plat::ModuleWord, 4> arguments{
            ownerWindow_, reinterpret_cast<plat::ModuleWord>(sourceName->c_str()),
            reinterpret_cast<plat::ModuleWord>(work.data()), reinterpret_cast<plat::ModuleWord>(output.data())};
        const std::optional<plat::ModuleWord> answer = entry->Call(arguments);
        if (answer) {
            // Only the low 16 bits count, read as signed: 0x0001FFFF gives -1, and 0x00010000
            // gives 0, which is success.
            const auto code = static_cast<int16_t>(static_cast<uint16_t>(*answer));
            errorCode_ = code;
            // The output buffer's last byte stays a NUL, whatever the converter wrote.
            if (code == 0) resultName_.assign(output.data(), strnlen(output.data(), output.size() - 1));
        }
    }
    (void)modules.Free(module);
    // After a failure the name is still empty from the clear above, and so is the answer.
    return plat::Cp932ToUtf16(resultName_, plat::Cp932Invalid::kReplace).value_or(u"");
}

void CVlExtCnv::GetErrorCode(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(errorCode_); }

void CVlExtCnv::PutErrorCode(kelto::CMacroArgs& args, kelto::CMacroValue&) { errorCode_ = LongArgument(args, 0); }

void CVlExtCnv::GetOwnerWindow(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(ownerWindow_); }

void CVlExtCnv::PutOwnerWindow(kelto::CMacroArgs& args, kelto::CMacroValue&) { ownerWindow_ = LongArgument(args, 0); }

void CVlExtCnv::ConvertFileToKeltoFile(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string name =
        ConvertFile(TextOf(kelto::Dereferenced(*args.GetItem(0))), TextOf(kelto::Dereferenced(*args.GetItem(1))));
    SetTextValue(result, name);
}

}  // namespace klib
