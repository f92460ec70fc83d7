#include "control/fileio/save_request.h"

#include "control/fileio/file_operation_flags.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"

namespace vlk {
namespace {

using kelto::CMacroArgs;

// Where a member's frame holds each save argument; kAbsent: the member has none.
struct SaveArgumentPositions {
    int32_t fullName, title, passWord, keyWord, saveFileType, textCodeSet, fast, readOnly, linkItemNumber, visual,
        visualPage, extract;
};
constexpr int32_t kAbsent = -1;
// SaveAs and SaveCopyAs of the document.
constexpr SaveArgumentPositions kDocumentSavePositions{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
// SaveAs of a range: FullName, Title, PassWord, KeyWord, FileType, TextCodeSet, ReadOnly,
// LinkItemNumber, Extract.
constexpr SaveArgumentPositions kRangeSavePositions{0, 1, 2, 3, 4, 5, kAbsent, 6, 7, kAbsent, kAbsent, 8};

const kelto::CMacroValue* ArgumentAt(const CMacroArgs& args, int32_t index) {
    return index == kAbsent ? nullptr : args.GetItem(static_cast<uint32_t>(index));
}

bool ReadSaveFlag(const CMacroArgs& args, int32_t index) {
    const kelto::CMacroValue* given = ArgumentAt(args, index);
    int32_t value = 0;
    return given != nullptr && GetTypedArgument(*given, value, argument_type::kBool) == file_result::kOk && value != 0;
}

int32_t ReadSaveShort(const CMacroArgs& args, int32_t index) {
    const kelto::CMacroValue* given = ArgumentAt(args, index);
    int32_t value = 0;
    return given != nullptr && GetTypedArgument(*given, value, argument_type::kShort) == file_result::kOk ? value : 0;
}

// A text argument into `out`; none (empty) unless it is text. Only a failed copy is reported.
[[nodiscard]] bool ReadSaveText(const CMacroArgs& args, int32_t index, std::u16string& out) {
    const kelto::CMacroValue* given = ArgumentAt(args, index);
    return given == nullptr || DecodeStringArgument(*given, out) != file_result::kNoMemory;
}

bool IsTemplateTarget(int32_t saveCode) {
    return saveCode == format_code::kVersion5Template || saveCode == format_code::kVersion6Template ||
           saveCode == format_code::kVersion7Template;
}

}  // namespace

uint16_t DecodeSaveArguments(IFileNameObjectResolver& resolver, const CMacroArgs& args, SaveMember member,
                             SaveRequest& request) {
    request = SaveRequest{};  // wipes a password left from an earlier use
    const bool range = member == SaveMember::kRangeSaveAs || member == SaveMember::kRangesSaveAs;
    const SaveArgumentPositions& at = range ? kRangeSavePositions : kDocumentSavePositions;
    int32_t pathHandle = -1;
    if (const uint16_t named = DecodeFileNameArgument(resolver, *ArgumentAt(args, at.fullName), request.fileName,
                                                      pathHandle);
        named != file_result::kOk) {
        return named;
    }
    request.options.fileHandle = pathHandle;

    if (!ReadSaveText(args, at.title, request.options.title) || !ReadSaveText(args, at.keyWord, request.options.keyword) ||
        !ReadSaveText(args, at.textCodeSet, request.options.codeSetName) ||
        DecodePasswordArgument(*ArgumentAt(args, at.passWord), request.password) == file_result::kNoMemory) {
        return file_result::kNoMemory;
    }
    // -1 then saves with no handler
    (void)DecodeFileTypeArgument(*ArgumentAt(args, at.saveFileType), request.fileType);
    request.saveCode = MapSaveCode(request.fileType.code);
    // A range's save reads its link item number and does not use it; the collection's passes it.
    const int32_t linkItemNumber = ReadSaveShort(args, at.linkItemNumber);
    if (member != SaveMember::kRangeSaveAs) request.options.linkItemNumber = static_cast<uint16_t>(linkItemNumber);
    request.options.visualPage = ReadSaveShort(args, at.visualPage);

    // A range's save writes the selection only, and is no document save by automation.
    uint32_t flags = range ? save_flag::kModeRange : save_flag::kByAutomation;
    if (member == SaveMember::kSaveCopyAs) {
        flags |= save_flag::kCopy;
        if (request.saveCode == format_code::kFootnoteText) flags |= save_flag::kFootnoteText;
    }
    if (member != SaveMember::kSaveAs && IsTemplateTarget(request.saveCode)) flags |= save_flag::kTemplateTarget;
    if (ReadSaveFlag(args, at.readOnly)) flags |= save_flag::kReadOnly;
    if (ReadSaveFlag(args, at.fast)) flags |= save_flag::kFast;
    if (ReadSaveFlag(args, at.extract)) flags |= save_flag::kExtract;
    if (ReadSaveFlag(args, at.visual)) flags |= save_flag::kVisual;
    request.saveFlags = flags;
    return file_result::kOk;
}

}  // namespace vlk
