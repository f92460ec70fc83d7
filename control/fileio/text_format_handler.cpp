/*
 * Carries text and link-text content between a file's data stream and the document's control.
 * Attach must run first, because it caches the control that the later loads and saves work on. The
 * channel queries match a format code against fixed lists, then the load or save picks its path
 * from the mode bits of the flags. Both handlers share the same helpers, which fetch the control's
 * transfer object and turn its outcome into a file result.
 */
#include "control/fileio/text_format_handler.h"

#include "control/fileio/doc_converter.h"
#include "control/fileio/engine_code_map.h"
#include "control/fileio/file_operation_flags.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"
#include "control/fileio/format_transfer.h"
#include "control/fileio/load_save_options.h"

namespace vlk {

namespace {

namespace fr = file_result;

// Footnote text stands only in the save list, so LoadChannel has no entry that matches it.
constexpr int32_t kTextLoadCodes[] = {format_code::kText, format_code::kUnicodeText};
constexpr int32_t kTextSaveCodes[] = {format_code::kText, format_code::kFootnoteText, format_code::kUnicodeText};
constexpr int32_t kLinkTextCodes[] = {format_code::kLinkText1, format_code::kLinkText2};

// The whole load (mode 0): the file replaces the body text.
uint16_t ReadIntoBody(CVireonControl* control, plat::IStream* data, TextFileKind kind) {
    if (control == nullptr) return fr::kNothingToDo;
    IFormatTransfer* transfer = FormatTransferOf(control);
    // The same missing transfer object gives kNothingToDo in InsertAtCaret and WriteDocument, so
    // callers can tell a failed whole load from those two.
    if (transfer == nullptr) return fr::kNoMemory;  // no body text store to read into
    return transfer->ReadIntoBody(data, kind);
}

// The insertion (mode 2) at the caret through the edit root object's transfer reader.
uint16_t InsertAtCaret(CVireonControl* control, plat::IStream* data, int32_t kind) {
    IFormatTransfer* transfer = FormatTransferOf(control);
    if (transfer == nullptr) return fr::kNothingToDo;
    int32_t readerResult = 0;
    // The reader result is looked at only when the insertion returns false; on success its value
    // is ignored.
    return transfer->InsertTransferData(kind, data, readerResult) ? fr::kOk : MapTransferReaderResult(readerResult);
}

// A save through a transfer operation: its internal result becomes the file object's error
// detail and 33 when it has a message code.
uint16_t WriteDocument(CVireonControl* control, CDocConverterBase* converter, const TransferWriteRequest& request) {
    IFormatTransfer* transfer = FormatTransferOf(control);
    if (transfer == nullptr) return fr::kNothingToDo;
    const uint32_t message = EngineCodeToMessage(transfer->WriteToData(request));
    if (message == 0) return fr::kOk;
    // The caller gets only the general code 33, so the specific message has to be stored on the
    // converter before returning. The converter is touched on this failure path alone.
    converter->SetErrorDetail(message);
    return fr::kControlError;
}

// A null converter gives a null control, which ReadIntoBody answers with kNothingToDo.
CVireonControl* ControlOf(CDocConverterBase* converter) {
    return converter != nullptr ? converter->DocumentControl() : nullptr;
}

}  // namespace

uint16_t CTextFormatHandler::Attach(CDocConverterBase* converter, CLoadSaveOptions* options) {
    control_ = ControlOf(converter);
    return CFormatHandler::Attach(converter, options);
}

uint16_t CTextFormatHandler::LoadChannel(int32_t code, uint32_t) {
    return ChannelForCodes(code, kTextLoadCodes, converter_channel::kData);
}

uint16_t CTextFormatHandler::SaveChannel(int32_t code, uint32_t, CLoadSaveOptions*) {
    return ChannelForCodes(code, kTextSaveCodes, converter_channel::kData);
}

// The format code is not passed on: 18 and 25 take the same path, with the default kind kPlain.
uint16_t CTextFormatHandler::LoadFromData(plat::IStream* data, int32_t, uint32_t loadFlags, CLoadSaveOptions*) {
    return LoadText(data, loadFlags);
}

// The kind matters to a whole load only; an insertion goes in as kText whatever the kind.
uint16_t CTextFormatHandler::LoadText(plat::IStream* data, uint32_t loadFlags, TextFileKind kind) {
    switch (loadFlags & load_flag::kModeMask) {
        case load_flag::kModeWhole: return ReadIntoBody(control_, data, kind);
        case load_flag::kModeInsertion: return InsertAtCaret(control_, data, transfer_kind::kText);
        case load_flag::kModeFormats: return fr::kTextLoadMode;
        default: return fr::kNotSupported;
    }
}

uint16_t CTextFormatHandler::SaveToData(plat::IStream* data, int32_t code, uint32_t saveFlags, CLoadSaveOptions*) {
    TransferWriteRequest request;
    request.data = data;
    request.unicode = code == format_code::kUnicodeText;
    // Unicode travels as a flag beside the plain text code: 25 becomes unicode true with code 18,
    // while 21 stays 21 with unicode false.
    request.formatCode = request.unicode ? format_code::kText : code;
    request.selectionOnly = (saveFlags & save_flag::kModeMask) == save_flag::kModeRange;
    return WriteDocument(control_, Converter(), request);
}

uint16_t CLinkTextFormatHandler::Attach(CDocConverterBase* converter, CLoadSaveOptions* options) {
    control_ = ControlOf(converter);
    return CFormatHandler::Attach(converter, options);
}

uint16_t CLinkTextFormatHandler::LoadChannel(int32_t code, uint32_t) {
    return ChannelForCodes(code, kLinkTextCodes, converter_channel::kData);
}

uint16_t CLinkTextFormatHandler::SaveChannel(int32_t code, uint32_t, CLoadSaveOptions*) {
    return ChannelForCodes(code, kLinkTextCodes, converter_channel::kData);
}

uint16_t CLinkTextFormatHandler::LoadFromData(plat::IStream* data, int32_t code, uint32_t loadFlags,
                                              CLoadSaveOptions*) {
    const bool first = code == format_code::kLinkText1;
    // Once this check has passed, a false "first" can only mean kLinkText2, which the two-way
    // choices below rely on.
    if (!first && code != format_code::kLinkText2) return fr::kNotSupported;
    switch (loadFlags & load_flag::kModeMask) {
        case load_flag::kModeWhole:
            return ReadIntoBody(control_, data, first ? TextFileKind::kLinkText1 : TextFileKind::kLinkText2);
        case load_flag::kModeInsertion:
            return InsertAtCaret(control_, data, first ? transfer_kind::kLinkText1 : transfer_kind::kLinkText2);
        default: return fr::kNotSupported;
    }
}

uint16_t CLinkTextFormatHandler::SaveToData(plat::IStream* data, int32_t code, uint32_t saveFlags,
                                            CLoadSaveOptions* options) {
    const uint32_t mode = saveFlags & save_flag::kModeMask;
    // Modes other than whole and range are refused before a request is built, so nothing is
    // written for them.
    if (mode != 0 && mode != save_flag::kModeRange) return fr::kNotSupported;
    TransferWriteRequest request;
    request.data = data;
    request.formatCode = code;
    request.selectionOnly = mode == save_flag::kModeRange;
    // Without options the link item number is 0.
    request.linkItemNumber = options != nullptr ? options->linkItemNumber : 0;
    return WriteDocument(control_, Converter(), request);
}

}  // namespace vlk
