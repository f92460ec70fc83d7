#include "control/fileio/save_request.h"

#include "control/fileio/file_operation_flags.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"

namespace vlk {
namespace {

using kelto::CMacroArgs;

enum SaveArgument : uint32_t {
    kFullName,
    kTitle,
    kPassWord,
    kKeyWord,
    kSaveFileType,
    kTextCodeSet,
    kFast,
    kReadOnly,
    kLinkItemNumber,
    kVisual,
    kVisualPage,
    kExtract,
};

bool ReadSaveFlag(const CMacroArgs& args, SaveArgument index) {
    int32_t value = 0;
    return GetTypedArgument(*args.GetItem(index), value, argument_type::kBool) == file_result::kOk && value != 0;
}

int32_t ReadSaveShort(const CMacroArgs& args, SaveArgument index) {
    int32_t value = 0;
    return GetTypedArgument(*args.GetItem(index), value, argument_type::kShort) == file_result::kOk ? value : 0;
}

// A text argument into `out`; none (empty) unless it is text. Only a failed copy is reported.
[[nodiscard]] bool ReadSaveText(const CMacroArgs& args, SaveArgument index, std::u16string& out) {
    return DecodeStringArgument(*args.GetItem(index), out) != file_result::kNoMemory;
}

bool IsTemplateTarget(int32_t saveCode) {
    return saveCode == format_code::kVersion5Template || saveCode == format_code::kVersion6Template ||
           saveCode == format_code::kVersion7Template;
}

}  // namespace

uint16_t DecodeSaveArguments(IFileNameObjectResolver& resolver, const CMacroArgs& args, SaveMember member,
                             SaveRequest& request) {
    request = SaveRequest{};  // wipes a password left from an earlier use
    int32_t pathHandle = -1;
    if (const uint16_t named = DecodeFileNameArgument(resolver, *args.GetItem(kFullName), request.fileName, pathHandle);
        named != file_result::kOk) {
        return named;
    }
    request.options.fileHandle = pathHandle;

    if (!ReadSaveText(args, kTitle, request.options.title) || !ReadSaveText(args, kKeyWord, request.options.keyword) ||
        !ReadSaveText(args, kTextCodeSet, request.options.codeSetName) ||
        DecodePasswordArgument(*args.GetItem(kPassWord), request.password) == file_result::kNoMemory) {
        return file_result::kNoMemory;
    }
    (void)DecodeFileTypeArgument(*args.GetItem(kSaveFileType), request.fileType);  // -1 then saves with no handler
    request.saveCode = MapSaveCode(request.fileType.code);
    request.options.linkItemNumber = static_cast<uint16_t>(ReadSaveShort(args, kLinkItemNumber));
    request.options.visualPage = ReadSaveShort(args, kVisualPage);

    uint32_t flags = save_flag::kByAutomation;
    if (member == SaveMember::kSaveCopyAs) {
        flags |= save_flag::kCopy;
        if (IsTemplateTarget(request.saveCode)) flags |= save_flag::kTemplateTarget;
        if (request.saveCode == format_code::kFootnoteText) flags |= save_flag::kFootnoteText;
    }
    if (ReadSaveFlag(args, kReadOnly)) flags |= save_flag::kReadOnly;
    if (ReadSaveFlag(args, kFast)) flags |= save_flag::kFast;
    if (ReadSaveFlag(args, kExtract)) flags |= save_flag::kExtract;
    if (ReadSaveFlag(args, kVisual)) flags |= save_flag::kVisual;
    request.saveFlags = flags;
    return file_result::kOk;
}

}  // namespace vlk
