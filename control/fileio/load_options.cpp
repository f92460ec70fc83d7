#include "control/fileio/load_options.h"

#include <utility>

#include "control/fileio/file_operation_flags.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"

namespace vlk {
namespace {

using kelto::CMacroArgs;

// Load flags of the option arguments that file_operation_flags.h does not name.
constexpr uint32_t kLoadModeNormal = 0x40;                 // LoadMode 1
constexpr uint32_t kLoadModeAskLocks = 0x1000 | 0x40;      // LoadMode 4
constexpr uint32_t kCopyPasswordSetting = 0x40000;         // file type 8: password from the kept file
constexpr uint32_t kLocationCannotKeepLock = 0x8;          // bit of the converter's open state
constexpr uint32_t kOptionTemplateLoads = 0x4;             // bit of the file object's option bits

// Public file type codes with load flags of their own.
constexpr int32_t kTypeTemplate = 1;
constexpr int32_t kTypeFromKeptFile = 8;

// Argument positions.
constexpr uint32_t kFullNameArg = 0;
constexpr uint32_t kPassWordArg = 1;
constexpr uint32_t kFileTypeArg = 2;
constexpr uint32_t kCodeSetOrFormArg = 3;

// Reads a boolean argument; a missing one or another type leaves `flag` as it is.
void ReadFlag(const CMacroArgs& args, uint32_t index, bool& flag) {
    int32_t value = 0;
    if (GetTypedArgument(*args.GetItem(index), value, argument_type::kBool) == file_result::kOk) flag = value != 0;
}

// Form, Fast, Forced and LoadMode from `first` on.
LoadOptionValues ReadLoadOptionValues(const CMacroArgs& args, uint32_t first) {
    LoadOptionValues values;
    ReadFlag(args, first, values.form);
    ReadFlag(args, first + 1, values.fast);
    ReadFlag(args, first + 2, values.forced);
    int32_t loadMode = 0;
    if (GetTypedArgument(*args.GetItem(first + 3), loadMode, argument_type::kShort) == file_result::kOk) {
        values.loadMode = loadMode;
    }
    return values;
}

uint32_t ModeFlags(int32_t loadMode) {
    switch (loadMode) {
        case 1: return kLoadModeNormal;
        case 2: return load_flag::kForcedNoQuestion;
        case 3: return load_flag::kReadOnly;
        case 4: return kLoadModeAskLocks;
        default: return 0;
    }
}

}  // namespace

uint32_t BuildLoadFlags(int32_t fileTypeCode, uint32_t fileOptionBits, const LoadOptionValues& values) {
    uint32_t flags = 0;
    if (fileTypeCode == kTypeTemplate || (fileOptionBits & kOptionTemplateLoads)) flags |= load_flag::kTemplate;
    if (fileTypeCode == kTypeFromKeptFile) flags |= kCopyPasswordSetting | load_flag::kTemplate;
    if (values.fast) flags |= load_flag::kFast;
    if (values.forced) flags |= load_flag::kForced;
    if (values.form) flags |= load_flag::kTemplateForEditing;
    // A template opened as a new document is read-only whatever the mode asks.
    if ((flags & load_flag::kTemplate) && !values.form) return flags | load_flag::kReadOnly;
    return flags | ModeFlags(values.loadMode);
}

uint16_t DecodeLoadArguments(IFileNameObjectResolver& resolver, const CMacroArgs& args, uint32_t fileOptionBits,
                             LoadRequest& request) {
    request = LoadRequest{};  // wipes a password left from an earlier use
    int32_t pathHandle = -1;
    if (const uint16_t named = DecodeFileNameArgument(resolver, *args.GetItem(kFullNameArg), request.fileName, pathHandle);
        named != file_result::kOk) {
        return named;
    }
    request.options.fileHandle = pathHandle;

    // A password of a wrong type is no password; one that cannot be copied ends the load.
    if (DecodePasswordArgument(*args.GetItem(kPassWordArg), request.password) == file_result::kNoMemory) {
        return file_result::kNoMemory;
    }

    (void)DecodeFileTypeArgument(*args.GetItem(kFileTypeArg), request.fileType);  // -1 then has no converter
    request.fileTypeRead = true;
    ConverterNameRecord converter{request.fileType.code, request.fileType.name};
    if (const uint16_t result = MakeConverterName(converter, true); result != file_result::kOk) {
        // An external converter's code has no converter name: the file is opened for detection
        // and the load goes to the converter registered for the code.
        if (!IsRegisteredConverterCode(request.fileType.code)) return result;
        converter.name = converter_name::kAuto;
    }
    request.converterName = std::move(converter.name);

    // A boolean in position 3 is Form of the older order; anything else is TextCodeSet.
    int32_t form = 0;
    const bool olderOrder =
        GetTypedArgument(*args.GetItem(kCodeSetOrFormArg), form, argument_type::kBool) == file_result::kOk;
    if (!olderOrder &&
        DecodeStringArgument(*args.GetItem(kCodeSetOrFormArg), request.options.codeSetName) == file_result::kNoMemory) {
        return file_result::kNoMemory;
    }
    const LoadOptionValues values = ReadLoadOptionValues(args, olderOrder ? kCodeSetOrFormArg : kCodeSetOrFormArg + 1);

    request.loadCode = NormalizeLoadCode(request.fileType.code);
    request.loadFlags = BuildLoadFlags(request.fileType.code, fileOptionBits, values);
    return file_result::kOk;
}

bool IsWholeLoad(uint32_t loadFlags) {
    if (loadFlags & load_flag::kModeMask) return false;
    return !((loadFlags & load_flag::kTemplate) && !(loadFlags & load_flag::kTemplateForEditing));
}

int32_t VisualPageForSave(const CLoadSaveOptions* options, uint32_t saveFlags) {
    return options && (saveFlags & save_flag::kVisual) ? options->visualPage : 0;
}

int32_t SourceAccessModeAfterLoad(uint32_t loadFlags, uint16_t keptOpenState) {
    const uint32_t mode = loadFlags & load_flag::kModeMask;
    const bool notHeld = mode == load_flag::kModeInsertion || mode == load_flag::kModeFormats ||
                         (mode == load_flag::kModeWhole && (keptOpenState & kLocationCannotKeepLock));
    const bool templateAsNewDocument =
        (loadFlags & load_flag::kTemplate) && !(loadFlags & load_flag::kTemplateForEditing);
    return notHeld || templateAsNewDocument ? 17 : 1;
}

}  // namespace vlk
