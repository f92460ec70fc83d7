/*
 * Loads a page in two stages: the inherited text load brings the file's characters into the
 * document, then a reader taken from the control's transfer interface parses them and builds the
 * content. The reader is made before the text load and is given the document part, through which
 * the frame-set flag is also set. A save takes a writer from the same interface and opens it with
 * the target's full path before it writes to the stream. The answers of reader, writer and library
 * leave here as file result codes.
 */
#include "control/fileio/html_format_handler.h"

#include <memory>
#include <string>

#include "control/fileio/doc_converter.h"
#include "control/fileio/doc_file_owner.h"
#include "control/fileio/file_operation_flags.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"
#include "control/fileio/format_transfer.h"
#include "control/fileio/html_document_part.h"

namespace vlk {

namespace {

namespace fr = file_result;

constexpr int32_t kHtmlCodes[] = {format_code::kHtml};

// Answers of the HTML reader.
constexpr int32_t kReaderReady = 1;
constexpr int32_t kReaderRefused = 4;
// These are answers of Load, while the two above are answers of Init. A value not listed here,
// such as 1, takes the default branch of the switch and leads to a full build.
constexpr int32_t kLoadFailed = 0;
constexpr int32_t kLoadFrameSet = 2;
constexpr int32_t kLoadObjectsOnly = 3;
constexpr int32_t kLoadNotHtml = 5;

// The conversion of the page that the load brought into the body, by the reader's answers.
uint16_t ConvertLoadedPage(IHtmlImport& reader, IHtmlDocumentPart* document) {
    const int32_t init = reader.Init();
    // A refusal keeps its own result (38); any other answer but 1 becomes 8, and Load is not
    // called.
    if (init == kReaderRefused) return fr::kLibraryRefused;
    if (init != kReaderReady) return fr::kUnhandledClass;
    switch (reader.Load()) {
        case kLoadFailed: return fr::kUnhandledClass;
        // A frame-set page ends here as a success: only the flag is set, and neither Build nor
        // ResolveObjects runs.
        case kLoadFrameSet:
            if (document != nullptr) document->SetFrameHtmlFile(true);
            return fr::kOk;
        case kLoadNotHtml: return fr::kOk;
        case kLoadObjectsOnly: return reader.ResolveObjects() ? fr::kOk : fr::kUnhandledClass;
        // ResolveObjects runs only after Build has succeeded; either failure gives 8.
        default: return reader.Build() && reader.ResolveObjects() ? fr::kOk : fr::kUnhandledClass;
    }
}

}  // namespace

uint16_t CHtmlFormatHandler::LoadChannel(int32_t code, uint32_t) {
    return ChannelForCodes(code, kHtmlCodes, converter_channel::kData);
}

uint16_t CHtmlFormatHandler::SaveChannel(int32_t code, uint32_t, CLoadSaveOptions*) {
    return ChannelForCodes(code, kHtmlCodes, converter_channel::kData);
}

uint16_t CHtmlFormatHandler::LoadFromData(plat::IStream* data, int32_t, uint32_t loadFlags, CLoadSaveOptions*) {
    IFormatTransfer* transfer = FormatTransferOf(Control());
    IDocFileOwner* owner = Converter() != nullptr ? Converter()->DocumentObject() : nullptr;
    IHtmlDocumentPart* document = owner != nullptr ? owner->HtmlDocumentPart() : nullptr;
    std::unique_ptr<IHtmlImport> reader = transfer != nullptr ? transfer->NewHtmlReader(document) : nullptr;
    // A missing transfer interface is not an error yet: the text is still loaded, and only a load
    // that goes on to the parse answers 8.
    if (transfer != nullptr && !reader) return fr::kNoMemory;
    const uint16_t loaded = LoadText(data, loadFlags, TextFileKind::kHtml);
    // An insertion keeps the file's text as it is; a text that did not load is not parsed.
    if ((loadFlags & load_flag::kModeMask) == load_flag::kModeInsertion || loaded != fr::kOk) return loaded;
    // The parse needs the automation document object as well as the reader, but a null document
    // part is accepted.
    const uint16_t result = reader && owner != nullptr ? ConvertLoadedPage(*reader, document) : fr::kUnhandledClass;
    // Released whether the conversion succeeded or failed, and before the layout is reset.
    if (reader) reader->FreeImportData();
    // The reader rebuilt the text that the load laid out as plain text.
    if (transfer != nullptr) transfer->ResetLayout();
    return result;
}

uint16_t CHtmlFormatHandler::SaveToData(plat::IStream* data, int32_t, uint32_t, CLoadSaveOptions*) {
    IFormatTransfer* transfer = FormatTransferOf(Control());
    if (transfer == nullptr) return fr::kNothingToDo;
    IDocFileOwner* owner = Converter() != nullptr ? Converter()->DocumentObject() : nullptr;
    std::unique_ptr<IHtmlExport> writer = transfer->NewHtmlWriter(owner != nullptr ? owner->HtmlDocumentPart() : nullptr);
    if (!writer) return fr::kNoMemory;
    std::u16string path;
    if (const plat::HRESULT hr = Converter()->Library().GetFullPath(Converter()->CurrentStorage(), path);
        plat::Failed(hr)) {
        return MapLibraryResult(hr);
    }
    // Open must succeed before Write; its failure is reported as 3, the same as a writer that
    // could not be made.
    if (!writer->Open(path)) return fr::kNoMemory;
    return static_cast<uint16_t>(writer->Write(data));
}

}  // namespace vlk
