// kelto_document_demo: drives the document engine natively and prints what it did. It builds an
// engine, imports Japanese text into the body, adds a field and marks, undoes and redoes a
// deletion, sets up fonts and styles, shows what the area contexts of a body paragraph, the
// footnote area and a decoration area resolve, lays out the first lines of the body in horizontal
// and vertical writing with the rule that ended each line, formats numbers, saves the document's
// parts into a compound file, loads them into a fresh engine and compares, lists the file's
// streams, saves the document as a native file through its document object and opens it again
// with IDocument::Load in a fresh engine, and lays a document of a few pages out into pages, saves it, loads it into a fresh
// engine, lays that out again and compares the pages; the pages are also printed empty into a PDF,
// and their papers, with those of the same text written vertically, drawn into a PNG as the page
// arrangement of the print-image view places them; and the document is shown in the control's
// headless window at 50% and 100%, in horizontal and vertical writing, its pixels written as PNGs
// before and after scrolling one screen; both documents are printed with their text into PDFs;
// about forty pages with a footnote a page (one continued overleaf) and rubies are laid out,
// printed and shown in the window, horizontally and vertically; and a Japanese composition in its clause styles is drawn, horizontally and vertically, into a PNG.
// Then it types a sentence, a tab and a paragraph break into the text and moves the caret,
// printing the status line's position slots and the macro records of each step. Last it adds a chain of two layout boxes, a named figure and
// a merge field, moves one to the front and undoes it, saves the frames, loads them into a fresh
// engine and prints both frame tables. Then it adds a page reference, notes, a named range and
// index entries, saves them in a native file, opens it in a fresh engine, deletes the reference's
// anchor and pastes notes and a reference into a second document.
//
//   kelto_document_demo [--fixed-fonts] [--text FILE] OUTPUT_FOLDER
//
// --fixed-fonts uses the built-in fixed font set instead of the machine's fonts, so that the
// output is the same everywhere; --text imports a UTF-8 file instead of the built-in text.
// Exit status: 0 when every step ran and the loaded documents equal the saved ones, 1 when a
// step failed or they differ, 2 for a bad command line or an unreadable text file.

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "control/styles/font_default_records.h"
#include "host/demo/demo_area_steps.h"
#include "host/demo/demo_composition_steps.h"
#include "host/demo/demo_document.h"
#include "host/demo/demo_format_steps.h"
#include "host/demo/demo_frame_steps.h"
#include "host/demo/demo_keisen_steps.h"
#include "host/demo/demo_line_steps.h"
#include "host/demo/demo_link_steps.h"
#include "host/demo/demo_native_file.h"
#include "host/demo/demo_pages_steps.h"
#include "host/demo/demo_print_steps.h"
#include "host/demo/demo_report.h"
#include "host/demo/demo_round_trip.h"
#include "host/demo/demo_sample_text.h"
#include "host/demo/demo_specials_steps.h"
#include "host/demo/demo_text_steps.h"
#include "host/demo/demo_typing_steps.h"
#include "host/demo/demo_window_steps.h"
#include "platform/base/exceptions.h"
#include "platform/registry/registry.h"
#include "platform/text/font_fixed_service.h"
#include "platform/text/font_service.h"

namespace khost::demo {

namespace {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

constexpr char kDocumentFileName[] = "demo-document.vlk";
constexpr char kPagesFileName[] = "demo-pages.vlk";
constexpr char kNativeFileName[] = "demo-document.qkd";
constexpr char kPagesPdfName[] = "demo-pages.pdf";
constexpr char kPapersPngName[] = "demo-papers.png";
constexpr char kFramesFileName[] = "demo-frames.vlk";
constexpr char kRuledLinesFileName[] = "demo-ruled-lines.vlk";
constexpr char kLinksFileName[] = "demo-links.qkd";

struct Options {
    bool fixedFonts = false;
    std::string textFile;
    std::string outputFolder;
};

[[nodiscard]] bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--fixed-fonts") {
            options.fixedFonts = true;
        } else if (arg == "--text" && i + 1 < argc) {
            options.textFile = argv[++i];
        } else if (!arg.starts_with("--") && options.outputFolder.empty()) {
            options.outputFolder = argv[i];
        } else {
            return false;
        }
    }
    return !options.outputFolder.empty();
}

int RunDemo(const Options& options, std::u16string_view text, const std::string& source) {
    std::error_code error;
    std::filesystem::create_directories(options.outputFolder, error);
    if (error) {
        std::cerr << "kelto_document_demo: cannot make " << options.outputFolder << ": " << error.message() << '\n';
        return kExitUsage;
    }
    std::cout << "Kelto document engine demo\n";
    PrintSection("Engine");
    DemoDocument document;
    std::cout << "  CreateEngine: " << document.GetOpenResult()
              << " (undo journal, document model with text stores, font table, style sheet, mark table)\n";
    if (!document.IsOpen()) return kExitFailed;

    TextPlaces places;
    if (!ImportBodyText(document, text, source, places) || !EditBodyText(document, places) ||
        !SetUpFonts(document, places.firstParagraphEnd, options.fixedFonts) || !SetUpStyles(document) ||
        !ShowAreaContexts(document) || !ShowLineLayout(document, options.fixedFonts)) {
        return kExitFailed;
    }
    PrintNumbers();
    const std::filesystem::path folder(options.outputFolder);
    const std::string path = (folder / kDocumentFileName).string();
    return SaveAndReload(document, path) && ListStreams(path) &&
                   SaveAndOpenNativeFile(document, (folder / kNativeFileName).string()) &&
                   ShowPagesRoundTrip(text, (folder / kPagesFileName).string(),
                                      {(folder / kPagesPdfName).string(), (folder / kPapersPngName).string()},
                                      options.fixedFonts) &&
                   ShowDocumentWindows(text, folder, options.fixedFonts) &&
                   ShowPrinting(text, folder, options.fixedFonts) &&
                   ShowLayoutSpecials(text, folder, options.fixedFonts) && ShowComposition(folder, options.fixedFonts) &&
                   ShowTyping(text, options.fixedFonts) && ShowFrames((folder / kFramesFileName).string()) &&
                   ShowRuledLineObjects(text, (folder / kRuledLinesFileName).string()) &&
                   ShowLinkTables((folder / kLinksFileName).string())
               ? kExitDone
               : kExitFailed;
}

}  // namespace

}  // namespace khost::demo

int main(int argc, char** argv) {
    using namespace khost::demo;
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::cerr << "usage: kelto_document_demo [--fixed-fonts] [--text FILE] OUTPUT_FOLDER\n";
        return kExitUsage;
    }
    std::u16string text(EmbeddedSampleText());
    std::string source = "built-in sample";
    if (!options.textFile.empty()) {
        std::string error;
        if (!ReadSampleFile(options.textFile, text, error)) {
            std::cerr << "kelto_document_demo: " << error << '\n';
            return kExitUsage;
        }
        source = options.textFile;
    }

    // A registry in memory: the document defaults come from the built-in values and the user's
    // registry is neither read nor changed.
    plat::Registry registry;
    plat::Registry* const previousRegistry = plat::InstallRegistry(&registry);
    plat::FixedFontService fixedFonts;
    std::optional<plat::ScopedFontService> installedFonts;
    if (options.fixedFonts) installedFonts.emplace(fixedFonts);
    vlk::LoadDefaultFontDescriptions();

    int status = kExitFailed;
    try {
        status = RunDemo(options, text, source);
    } catch (const plat::CException& exception) {
        std::cerr << "kelto_document_demo: " << exception.what() << '\n';
    }
    plat::InstallRegistry(previousRegistry);
    return status;
}
