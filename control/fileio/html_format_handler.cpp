#include "control/fileio/html_format_handler.h"

#include <memory>
#include <string>

#include "control/fileio/doc_converter.h"
#include "control/fileio/file_operation_flags.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"
#include "control/fileio/format_transfer.h"

namespace vlk {

namespace {

namespace fr = file_result;

constexpr int32_t kHtmlCodes[] = {format_code::kHtml};

// Answers of the HTML reader.
constexpr int32_t kReaderReady = 1;
constexpr int32_t kReaderRefused = 4;
constexpr int32_t kParseFailed = 0;
constexpr int32_t kParseHtmlDocument = 2;
constexpr int32_t kParseObjectsOnly = 3;
constexpr int32_t kParseNothingMore = 5;

// The parse of the text that the load brought into the body, and what its answer asks for.
uint16_t ParseLoadedText(IHtmlImport& reader, IFormatTransfer& transfer) {
    const int32_t init = reader.Init();
    if (init == kReaderRefused) return fr::kLibraryRefused;
    if (init != kReaderReady) return fr::kUnhandledClass;
    switch (reader.Parse()) {
        case kParseFailed: return fr::kUnhandledClass;
        case kParseHtmlDocument: transfer.MarkHtmlDocument(); return fr::kOk;
        case kParseNothingMore: return fr::kOk;
        case kParseObjectsOnly: return reader.RebuildObjects() ? fr::kOk : fr::kUnhandledClass;
        default: return reader.Build() && reader.RebuildObjects() ? fr::kOk : fr::kUnhandledClass;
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
    std::unique_ptr<IHtmlImport> reader = transfer != nullptr ? transfer->NewHtmlReader() : nullptr;
    if (transfer != nullptr && !reader) return fr::kNoMemory;
    const uint16_t loaded = LoadText(data, loadFlags, TextFileKind::kHtml);
    // An insertion keeps the file's text as it is; a text that did not load is not parsed.
    if ((loadFlags & load_flag::kModeMask) == load_flag::kModeInsertion || loaded != fr::kOk) return loaded;
    const bool documentObject = reader && Converter() != nullptr && Converter()->DocumentObject() != nullptr;
    const uint16_t result = documentObject ? ParseLoadedText(*reader, *transfer) : fr::kUnhandledClass;
    reader->Finish();
    return result;
}

uint16_t CHtmlFormatHandler::SaveToData(plat::IStream* data, int32_t, uint32_t, CLoadSaveOptions*) {
    IFormatTransfer* transfer = FormatTransferOf(Control());
    if (transfer == nullptr) return fr::kNothingToDo;
    std::unique_ptr<IHtmlExport> writer = transfer->NewHtmlWriter();
    if (!writer) return fr::kNoMemory;
    std::u16string path;
    if (const plat::HRESULT hr = Converter()->Library().GetFullPath(Converter()->CurrentStorage(), path);
        plat::Failed(hr)) {
        return MapLibraryResult(hr);
    }
    if (!writer->Open(path)) return fr::kNoMemory;
    return static_cast<uint16_t>(writer->Write(data));
}

}  // namespace vlk
