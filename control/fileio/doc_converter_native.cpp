// CDocConverter: the converter that the document file object makes, with the format handlers,
// untitled documents, the control's load and save of document storages, format detection and
// backups.

#include <new>

#include "control/core/shell/vireon_control.h"
#include "control/fileio/character_set_setup.h"
#include "control/fileio/doc_converter.h"
#include "control/fileio/doc_converter_class_info.h"
#include "control/fileio/doc_file.h"
#include "control/fileio/file_operation_flags.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"
#include "control/fileio/html_format_handler.h"
#include "control/fileio/legacy_companion_files.h"
#include "control/fileio/legacy_format_handler.h"
#include "control/fileio/rtf_format_handler.h"
#include "control/fileio/text_format_handler.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

namespace fr = file_result;

// The name of a new untitled document; the library numbers the "???".
constexpr std::u16string_view kUntitledTemplate = u"文書???";
// GetSaveConverterSpec puts this name in place of the kWord converter name, so such a target is
// described to the library as RTF.
constexpr std::u16string_view kSavedAsRtf = u"RTFV1.0";

// The document code that the control's load and save take for a template code.
int32_t DocumentCodeOf(int32_t code) {
    // kVersion8Template becomes kVersion8, for example; a code that is not one of these four
    // templates passes through unchanged.
    switch (code) {
        case format_code::kVersion5Template: return format_code::kVersion5;
        case format_code::kVersion6Template: return format_code::kVersion6;
        case format_code::kVersion7Template: return format_code::kVersion7;
        case format_code::kVersion8Template: return format_code::kVersion8;
        default: return code;
    }
}

// The handler of an internal format code; none for a code without one.
std::unique_ptr<CFormatHandler> MakeHandler(int32_t code) {
    // Template codes share the handler of their document version, and versions 7 and 8 share one
    // class, so a handler's type alone does not tell which code was asked for.
    switch (code) {
        case format_code::kVersion3: return std::make_unique<CFormatHandlerV3>();
        case format_code::kVersion4: return std::make_unique<CFormatHandlerV4>();
        case format_code::kVersion5:
        case format_code::kVersion5Template: return std::make_unique<CFormatHandlerV5>();
        case format_code::kVersion6:
        case format_code::kVersion6Template: return std::make_unique<CFormatHandlerV6>();
        case format_code::kVersion7:
        case format_code::kVersion8:
        case format_code::kVersion7Template:
        case format_code::kVersion8Template: return std::make_unique<CFormatHandlerV78>();
        case format_code::kLinkText1:
        case format_code::kLinkText2: return std::make_unique<CLinkTextFormatHandler>();
        case format_code::kText:
        case format_code::kFootnoteText:
        case format_code::kUnicodeText: return std::make_unique<CTextFormatHandler>();
        case format_code::kWordThroughRtf: return std::make_unique<CWordRtfFormatHandler>();
        case format_code::kRtf: return std::make_unique<CRtfFormatHandler>();
        case format_code::kHtml: return std::make_unique<CHtmlFormatHandler>();
        default: return nullptr;
    }
}

}  // namespace

// Both kinds of memory exception end here as null. A caller therefore cannot tell a code without a
// handler from a lack of memory.
std::unique_ptr<CFormatHandler> CDocConverter::NewHandler(int32_t code) {
    try {
        return MakeHandler(code);
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const plat::CMemoryException&) {
        return nullptr;
    }
}

// The vlk:: prefix is needed: without it the name would find this member and call itself without
// end.
std::u16string_view CDocConverter::GetBackupExtension(int32_t code) { return vlk::GetBackupExtension(code); }

// Makes an untitled file, opens a storage on it and hands that to KeepLoaded. FinishOpening relies
// on this after loading a template as a new document, so the document's content is not touched
// here.
uint16_t CDocConverter::NewDocument() {
    int32_t file = plat::kNoHandle;
    if (plat::Failed(Library().NewUntitledFile(kUntitledTemplate, file))) return fr::kNewFileFailed;
    const plat::ConverterDescription* native = FileObject()->NativeDescription();
    plat::ClassInformation info;
    int32_t storage = plat::kNoHandle;
    const plat::HRESULT opened =
        Library().OpenStorage(file, native != nullptr ? *native : plat::ConverterDescription{}, storage, info);
    // The file handle is closed whether or not the storage opened; from here on the document is
    // held through the storage.
    Library().CloseFile(file);
    if (plat::Failed(opened)) return fr::kNewFileFailed;
    // Set before the callback is installed, so that Close(false) finds the new storage if that
    // step fails.
    currentStorage_ = storage;
    origin_ = StorageOrigin::kOpened;
    // -1 marks that no format has been detected for the new document, so the code of the previous
    // one does not carry over.
    code_ = -1;
    family_ = -1;
    openState_ = 0;
    FileObject()->SetState(doc_file_state::kNewUntitled);
    if (const uint16_t callback = SetInformationCallback(storage); callback != fr::kOk) {
        Close(false);
        return callback;
    }
    return KeepLoaded();
}

// The control's own code is kept as the error detail, and the caller gets the general
// kControlError. The cast keeps the bits: -1 is recorded as 0xFFFFFFFF.
uint16_t CDocConverter::ControlResult(int32_t result) {
    if (result == 0) return fr::kOk;
    FileObject()->SetErrorDetail(static_cast<uint32_t>(result));
    return fr::kControlError;
}

// Without a document or a control there is nothing to write, which is reported as kNothingToDo and
// not as kOk. Template codes are turned into their document codes first.
uint16_t CDocConverter::SaveDocumentToStorage(plat::IStorage* storage, int32_t code, uint32_t flags,
                                              CLoadSaveOptions*) {
    CVireonControl* control = Document() != nullptr ? Document()->GetControl() : nullptr;
    if (control == nullptr) return fr::kNothingToDo;
    return ControlResult(control->SaveToStorage(storage, DocumentCodeOf(code), flags, false));
}

// The counterpart of the save, with the same mapping of template codes and the same kNothingToDo
// when no control exists.
uint16_t CDocConverter::LoadDocumentFromStorage(plat::IStorage* storage, int32_t code, uint32_t flags,
                                                CLoadSaveOptions*) {
    CVireonControl* control = Document() != nullptr ? Document()->GetControl() : nullptr;
    if (control == nullptr) return fr::kNothingToDo;
    return ControlResult(control->LoadFromStorage(storage, DocumentCodeOf(code), flags, false));
}

bool CDocConverter::MakeBackup() { return (FileObject()->OptionBits() & doc_file_option::kMakeBackup) != 0; }

uint16_t CDocConverter::UseKeptSaveSettings() {
    SetConverterName(KeptConverterName());
    // DetectSaveFormat reads this name as the requested code set. When there are no options, the
    // kept name is not passed on and the detection gets an empty request.
    if (options_ != nullptr) options_->codeSetName = KeptCodeSetName();
    return fr::kOk;
}

// Sets code_ and family_ for the choice of the handler, then the code set if the format calls for
// one. currentStorage_ must already be open, as OpenForLoad arranges.
uint16_t CDocConverter::DetectLoadFormat(const FormatInformation& info) {
    // A load asked for by the code of an external converter goes to that converter whatever the
    // file's class; its registration decides whether there is one.
    if (IsRegisteredConverterCode(RequestedLoadCode())) {
        code_ = RequestedLoadCode();
        family_ = format_family::kForeign;
        return fr::kOk;
    }
    LoadDetectionContext context;
    context.htmlAsHtmlWord = FileObject()->HtmlAsHtml();
    // Companion files are looked for only with version 3 of this class; version 4 skips the
    // search. A path that cannot be read counts as no companion files.
    if (info.className == file_class::kKelto && info.version == 3) {
        std::u16string path;
        context.companionFilesPresent =
            plat::Succeeded(Library().GetFullPath(currentStorage_, path)) && HasCompanionFiles(path);
    }
    if (IDocFileOwner* document = Document()) {
        const bool ownBox = (LoadFlags() & load_flag::kOwnMessageBox) != 0;
        // The pointer and the flag are captured by value, so the callback does not depend on this
        // block's locals. Without a document no callback is set.
        context.ask = [document, ownBox](uint32_t question) { return document->AskLoadQuestion(question, ownBox); };
    }
    const DetectedFormat detected = vlk::DetectLoadFormat(info, context);
    // Returns before code_ and family_ are written, so a failed or declined detection leaves their
    // earlier values.
    if (detected.result != fr::kOk) return detected.result;
    code_ = detected.code;
    family_ = detected.family;
    const std::u16string_view asked =
        options_ != nullptr ? std::u16string_view(options_->codeSetName) : std::u16string_view{};
    if (const std::optional<CharacterSetSetUp> setUp = LoadCharacterSetSetUp(info, asked)) {
        // A code set that the library does not accept ends the load, although the format itself
        // was recognized.
        if (plat::Failed(Library().CheckCodeSet(setUp->codeSetName))) return fr::kGeneralFailure;
        // Goes through RecordedLoadCodeSet, unlike a save, which records the name just as it was
        // set up.
        codeSetName_ = RecordedLoadCodeSet(setUp->codeSetName);
    }
    return fr::kOk;
}

uint16_t CDocConverter::GetLoadConverterSpec(plat::ConverterDescription& out) {
    // The default is written to the member, so converterName_ remains kAuto after this call. The
    // class information stays empty because the file's class is not yet known to the caller.
    if (converterName_.empty()) converterName_ = converter_name::kAuto;
    out = plat::ConverterDescription{converterName_, {}};
    return fr::kOk;
}

// Decides whether the file may be locked for editing. CheckLoadAccess treats any result but kOk as
// not lockable, so the exact code returned here does not reach the user.
uint16_t CDocConverter::CheckClass(int32_t file) {
    plat::ClassInformation info;
    const plat::HRESULT hr = Library().GetFileClassInformation(file, info);
    if (hr == plat::STG_E_FILENOTFOUND) return fr::kOk;  // no class of its own: the detection decides
    if (plat::Failed(hr)) return MapLibraryResult(hr);
    const bool version3 = info.className == file_class::kKelto && info.version == 3;
    // The condition groups as (version3 || kTavol): kKelto version 3 and every version of kTavol
    // fail, while kKelto version 4 gives kOk.
    return version3 || info.className == file_class::kTavol ? fr::kGeneralFailure : fr::kOk;
}

// Works out the code, family and code set for a save. The members are written only after the code
// set and the format have both been accepted, so a failure leaves them as they were.
uint16_t CDocConverter::DetectSaveFormat(const FormatInformation& info) {
    // As for a load: the code of an external converter goes to that converter.
    if (IsRegisteredConverterCode(RequestedSaveCode())) {
        code_ = RequestedSaveCode();
        family_ = format_family::kForeign;
        return fr::kOk;
    }
    // The conversion is set up first: a text target written as Unicode is Unicode text.
    const std::u16string_view asked =
        options_ != nullptr ? std::u16string_view(options_->codeSetName) : std::u16string_view{};
    const std::optional<CharacterSetSetUp> setUp = SaveCharacterSetSetUp(info, asked);
    if (setUp && plat::Failed(Library().CheckCodeSet(setUp->codeSetName))) return fr::kGeneralFailure;
    const DetectedFormat detected = vlk::DetectSaveFormat(info, converterName_, ConvertsToUnicode(setUp));
    if (detected.result != fr::kOk) return detected.result;
    code_ = detected.code;
    family_ = detected.family;
    // Added with OR, so the bits already in channel_ survive.
    if (detected.nameDiffersFromVersion) channel_ |= converter_channel::kNameDiffersFromVersion;
    if (setUp) codeSetName_ = setUp->codeSetName;
    return fr::kOk;
}

// Describes the target by converter name and class information, both built from the same name so
// that they agree.
uint16_t CDocConverter::GetSaveConverterSpec(plat::ConverterDescription& out) {
    if (IsRegisteredConverterCode(RequestedSaveCode())) {
        // An external converter's target has no class of the library's: the converter's bytes
        // make the file.
        out = plat::ConverterDescription{};
        return fr::kOk;
    }
    // A view of the constant or of converterName_ itself, so converterName_ must not change before
    // the description has been filled.
    const std::u16string_view name =
        converterName_ == converter_name::kWord ? kSavedAsRtf : std::u16string_view(converterName_);
    const std::optional<FormatInformation> target = TargetFormatInformation(name);
    // A name without format information gives the mapped kNotSupported result and leaves out
    // untouched.
    if (!target) return MapLibraryResult(plat::library_error::kNotSupported);
    out = plat::ConverterDescription{std::u16string(name), ToClassInformation(*target, name)};
    return fr::kOk;
}

}  // namespace vlk
