/*
 * Prints to a PDF in one of two ways, chosen by the parsed command line. `RunPrint` builds its own
 * control, loads text into the body, lays it out and hands it to the document printer.
 * `RunStartupPrint` instead points the default printer at the PDF and leaves the printing to a
 * callback. In both, failures end as a line on standard error and exit status 1.
 */
#include "host/print/print_command.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <span>
#include <string_view>
#include <vector>

#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/plain_text_import.h"
#include "control/textstore/text_store.h"
#include "control/view/print/document_printer.h"
#include "host/screen/headless_control.h"
#include "platform/base/exceptions.h"
#include "platform/print/printer_info.h"
#include "platform/registry/registry.h"
#include "platform/util/byte_order.h"
#include "platform/util/file_io.h"
#include "platform/util/utf16_string.h"

namespace khost::print {

namespace {

// The largest text file the command reads.
constexpr size_t kMaxTextFileBytes = size_t{16} << 20;

// A few pages of its own when no text file is given.
std::u16string BuiltInText() {
    std::u16string text;
    for (int i = 1; i <= 120; ++i) {
        text += u"印刷の見本です。文書の本文を行に並べ、行を重ねて頁にして、頁ごとに紙へ印刷します。\n";
    }
    return text;
}

// The text as the body's paragraphs, through the plain-text import (which drops the control
// units a text store reserves).
bool LoadBody(vlk::CVireonControl& control, std::u16string_view text) {
    vlk::CDocumentModel* model = vlk::GetDocumentModel(control);
    vlk::CTextStore* body = nullptr;
    if (model == nullptr || model->GetTextStores() == nullptr ||
        !model->GetTextStores()->GetStore(vlk::CDocTextStores::kBodyStoreId, body) || body == nullptr) {
        return false;
    }
    // The importer reads memory, so the UTF-16 units are first written out as little-endian bytes,
    // whatever the machine's own byte order.
    const auto import = [body](std::u16string_view units) {
        std::vector<uint8_t> memory;
        plat::LittleEndianAppender(memory).AppendInts(std::span<const char16_t>(units.data(), units.size()));
        (void)vlk::ImportTextMemoryUtf16(memory, body, 0, false);
    };
    import(text);
    // A body without characters has nothing to print: a text that brought none prints as one
    // empty paragraph, a blank page.
    if (body->GetCount() - 1 <= 0) import(u"\n");
    // Layout comes after the last import, so that the pages are built from the final text; a
    // failure in either step counts as a failed load.
    vlk::CALayoutManager* layout = vlk::GetLayoutManager(control);
    return layout != nullptr && layout->ResetLayout(0) == 1 && layout->LayoutAll() == 1;
}

int PrintDocument(const PrintOptions& options) {
    std::u16string text = BuiltInText();
    // A file replaces the built-in text even when it is empty: that gives a blank page, not the
    // sample.
    if (!options.textPath.empty()) {
        std::vector<uint8_t> bytes;
        if (const int status = plat::ReadWholeFile(options.textPath, kMaxTextFileBytes, false, bytes)) {
            return FailCommand("cannot read " + options.textPath + ": " + std::strerror(status));
        }
        text = plat::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        // A leading byte order mark would otherwise become the first character of the first
        // paragraph.
        if (!text.empty() && text.front() == u'\uFEFF') text.erase(0, 1);
    }
    HeadlessControl print;
    if (!print.IsOpen()) return FailCommand("cannot build the document engine");
    if (!LoadBody(print.Control(), text)) return FailCommand("cannot load the document");
    vlk::CDocumentPrinter* printer = vlk::GetDocumentPrinter(print.Control());
    if (printer == nullptr) return FailCommand("cannot make the document printer");
    printer->SetOutputPath(options.pdfPath);
    vlk::CPrintRequest request;
    vlk::InitPrintRequest(request, vlk::kPrintOut);
    if (printer->PrintDocument(request, 1, nullptr) != 1) {
        // Room enough for any 32-bit code: "0x", eight digits and the terminator take 11
        // characters.
        char code[16];
        std::snprintf(code, sizeof(code), "0x%X", printer->GetErrorCode());
        return FailCommand("cannot print " + options.pdfPath + " (" + code + ")");
    }
    return 0;
}

}  // namespace

// `--print a.pdf` uses the built-in text, `--print a.pdf --text b.txt` reads the file, and
// `--print a.pdf /P c` sets `startupArgument` to 3, leaving what follows to the start-up. `--print
// a.pdf --text` has only four arguments and is refused. On false, `options` may already hold the
// PDF path, so the caller must not use it.
bool ParsePrintOptions(int argc, char** argv, PrintOptions& options) {
    if (argc < 3 || std::string_view(argv[1]) != "--print" || argv[2][0] == '\0') return false;
    options.pdfPath = argv[2];
    if (argc == 3) return true;
    if (argv[3][0] == '/') {
        options.startupArgument = 3;
        return true;
    }
    if (argc != 5 || std::string_view(argv[3]) != "--text" || argv[4][0] == '\0') return false;
    options.textPath = argv[4];
    return true;
}

int RunPrint(const PrintOptions& options) {
    plat::Registry registry;
    // The registry in memory stands in for the installed one during the print. `PrintDocument` has
    // its control as a local, so the engine is gone, even after a caught exception, before the
    // previous registry comes back.
    plat::Registry* const previous = plat::InstallRegistry(&registry);
    int status = 1;
    try {
        status = PrintDocument(options);
    } catch (const plat::CMemoryException&) {
        status = FailCommand("out of memory");
    } catch (const std::bad_alloc&) {
        status = FailCommand("out of memory");
    }
    (void)plat::InstallRegistry(previous);
    return status;
}

int RunStartupPrint(const PrintOptions& options, const std::function<int()>& startup) {
    // Starting from the present setup keeps the default printer's other settings; only the output
    // path and the numbering change.
    plat::PrinterSetup printer = plat::GetPrinterSetup("");
    printer.output = options.pdfPath;
    printer.numberedOutputs = true;
    plat::SetPrinterSetup("", printer);
    std::error_code ignored;
    // An older PDF must go first, because the file's existence afterwards is the sole proof of
    // success; the status `startup` returns is not used. A file that was not there to remove is no
    // error.
    std::filesystem::remove(options.pdfPath, ignored);
    static_cast<void>(startup());
    if (std::filesystem::exists(options.pdfPath, ignored)) return 0;
    return FailCommand("nothing was printed into " + options.pdfPath);
}

}  // namespace khost::print
