// The file services of the control on paths and automation arguments: the load of a path with
// its format detected, the save by a path's extension and the replacement of the document's file.

#include <string>

#include "common/macro_args.h"
#include "control/fileio/doc_file.h"
#include "control/fileio/file_arguments.h"
#include "control/fileio/file_operation_flags.h"
#include "control/fileio/format_codes.h"
#include "control/fileio/save_by_extension.h"

namespace vlk {

namespace {

namespace fr = file_result;

// The flag of LoadPathAuto's caller that asks for the load.
constexpr uint32_t kLoadPathRequested = 0x2;

// The arguments of xvlReplaceDocumentInformation.
constexpr uint32_t kReplaceFullNameArg = 0;
constexpr uint32_t kReplacePassWordArg = 1;
constexpr uint32_t kReplaceLoadModeArg = 2;

// The load flags of the LoadMode argument's values 1 to 4; any other value opens with none.
constexpr uint32_t kLoadModeFlags[] = {0x40, 0x80, 0x100, 0x1040};

uint32_t LoadFlagsOfMode(int32_t mode) {
    return mode >= 1 && mode <= 4 ? kLoadModeFlags[mode - 1] : 0;
}

}  // namespace

bool CDocFile::LoadPathAuto(std::u16string_view path, uint32_t flags) {
    if (Converter() == nullptr || (flags & kLoadPathRequested) == 0) return false;
    Converter()->SetConverterName(converter_name::kAuto);
    return Load(path, SecretText(), 0, 0, nullptr) == fr::kOk;
}

bool CDocFile::SavePathByExtension(std::optional<std::u16string_view> path, bool replace) {
    if (Converter() == nullptr) return false;
    const ExtensionSave request = ExtensionSaveFor(path, replace);
    // Every save names its converter (a write-back takes the kept one): none of an earlier
    // operation is left behind.
    Converter()->SetConverterName(request.converterName);
    const uint16_t result =
        Save(request.path.value_or(std::u16string_view{}), SecretText(), request.formatCode, request.saveFlags, nullptr);
    // A copy leaves the document its file, its name and its state; any other save closes the
    // kept file.
    if ((request.saveFlags & save_flag::kCopy) == 0) static_cast<void>(CloseKept());  // always 0 with a converter
    return result == fr::kOk;
}

uint16_t CDocFile::ReplaceDocumentInformation(const kelto::CMacroArgs& args) {
    std::u16string path;
    if (const uint16_t named = DecodeStringArgument(*args.GetItem(kReplaceFullNameArg), path); named != fr::kOk) return named;
    // A NUL would cut the path short in the file system: such a name opens nothing.
    if (path.find(u'\0') != std::u16string::npos) return fr::kGeneralFailure;
    // The password is optional: a missing or unusable one opens without it.
    SecretText password;
    static_cast<void>(DecodePasswordArgument(*args.GetItem(kReplacePassWordArg), password));
    int32_t mode = 0;
    static_cast<void>(GetTypedArgument(*args.GetItem(kReplaceLoadModeArg), mode, argument_type::kShort));
    if (Converter() == nullptr) return fr::kNothingToDo;
    return Converter()->OpenOnly(path, password, LoadFlagsOfMode(mode));
}

}  // namespace vlk
