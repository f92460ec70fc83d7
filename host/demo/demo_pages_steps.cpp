/*
 * Lays out a document made from the text, saves it, loads it into another engine, lays that one
 * out too and compares the results. Each layout is reduced to a PagesSummary and the verdict is
 * the equality of the two, so one page starting elsewhere is enough to fail. The first summary is
 * taken before the drawing and the save, the second after the load. A vertical document is built
 * beside the first, but it is used for drawing and takes no part in the comparison.
 */
#include "host/demo/demo_pages_steps.h"

#include <iostream>
#include <string>
#include <vector>

#include "control/document/document_engine.h"
#include "control/document/document_file.h"
#include "control/fileio/document_io_flags.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_paper_page.h"
#include "control/textstore/lazy_text_store.h"
#include "host/demo/demo_document.h"
#include "host/demo/demo_document_summary.h"
#include "host/demo/demo_report.h"
#include "host/demo/demo_sample_text.h"

namespace khost::demo {

namespace {

// The first positions of at most this many pages are printed.
constexpr size_t kShownPageStarts = 8;

struct PagesSummary {
    int32_t pages = 0;
    int32_t lines = 0;
    std::vector<int32_t> pageStarts;  // the first text position of every page
    uint64_t textDigest = 0;

    // Compares the four members, including page starts that PrintPages leaves out; a new member
    // joins the comparison by itself.
    bool operator==(const PagesSummary&) const = default;
};

// Lays out every page of the document's body; false when the layout does not reach the end of
// the text.
[[nodiscard]] bool LayOutPages(DemoDocument& document, PagesSummary& summary) {
    // Expects a fresh summary, because the page starts are appended to what is already there. The
    // result of LayoutAll is dropped; the check for a complete main text decides instead.
    vlk::CALayoutManager* manager = vlk::GetLayoutManager(document.Control());
    if (manager == nullptr) return false;
    (void)manager->LayoutAll();
    vlk::CAAreaLayout* main = manager->GetMainArea();
    if (main == nullptr || manager->IsMainTextComplete() == 0) return false;
    vlk::CALineTable& lines = main->Table();
    // The manager's count is used as the index of the last page, so 3 means pages 0 to 3 and gives
    // 4; the last laid out line below is turned into a count in the same way.
    summary.pages = manager->GetPageCount() + 1;
    summary.lines = lines.LastLaidOutLine + 1;
    for (int32_t page = 0; page < summary.pages; ++page) {
        const vlk::CALayoutPage* record = manager->GetPage(page);
        const vlk::CALayoutLine* first = record != nullptr ? lines.GetLine(record->FirstLine) : nullptr;
        // A page without a record or a first line gets -1, which keeps the index in pageStarts
        // equal to the page number.
        summary.pageStarts.push_back(first != nullptr ? first->StartPos() : -1);
    }
    summary.textDigest = BodyChecksum(document);
    return true;
}

void PrintPages(const PagesSummary& summary) {
    std::cout << "    " << summary.pages << " pages, " << summary.lines << " lines, pages starting at";
    // With 12 pages the first 8 starts are printed and an ellipsis stands for the other 4.
    for (size_t i = 0; i < summary.pageStarts.size() && i < kShownPageStarts; ++i) {
        std::cout << ' ' << summary.pageStarts[i];
    }
    if (summary.pageStarts.size() > kShownPageStarts) std::cout << " …";
    std::cout << "\n    text digest " << Hex(summary.textDigest) << '\n';
}

}  // namespace

bool ShowPagesRoundTrip(std::u16string_view text, const std::string& path, const DrawingPaths& drawings,
                        bool fixedFonts) {
    PrintSection("Pages");
    if (text.empty()) return ReportFailure("building the pages: there is no text");
    // Being a named object, it lives until the function returns and so spans both layouts; an
    // unnamed temporary would be gone at the end of this line.
    const DemoMeasuring measuring(fixedFonts);

    DemoDocument document;
    if (!document.IsOpen()) return ReportFailure("building an engine for the pages");
    int32_t copies = 0;
    const std::u16string pagesText = FewPagesText(text, copies);
    const int32_t imported = ImportSampleText(pagesText, document.Body(), 0);
    if (imported <= 0) return ReportFailure("importing the text of the pages");
    PagesSummary saved;
    if (!LayOutPages(document, saved)) return ReportFailure("laying out the pages");
    std::cout << "  the text" << (copies > 1 ? " " + std::to_string(copies) + " times" : "") << ", " << imported
              << " units, laid out:\n";
    PrintPages(saved);
    DemoDocument vertical;
    if (!MakeVerticalDocument(vertical, pagesText)) return ReportFailure("building the document in vertical writing");
    vlk::CALayoutManager* manager = vlk::GetLayoutManager(document.Control());
    vlk::CALayoutManager* verticalManager = vlk::GetLayoutManager(vertical.Control());
    if (manager == nullptr || verticalManager == nullptr || !DrawPapers(*manager, *verticalManager, drawings)) {
        return false;
    }

    const int32_t savedResult = vlk::SaveDocumentFile(document.Control(), path, vlk::document_io::kCurrentNamed,
                                                      vlk::document_io::kWholeDocument);
    // These file calls report success as 1, whereas LoadByName in the native file demo reports it
    // as 0.
    if (savedResult != 1) return ReportFailure("saving " + path + " (" + std::to_string(savedResult) + ")");
    std::cout << "  saved to " << path << '\n';

    DemoDocument fresh;
    if (!fresh.IsOpen()) return ReportFailure("building a fresh engine");
    const int32_t loadedResult = vlk::LoadDocumentFile(fresh.Control(), path, vlk::document_io::kCurrentNamed,
                                                       vlk::document_io::kWholeDocument);
    if (loadedResult != 1) {
        return ReportFailure("loading the pages into a fresh engine (" + std::to_string(loadedResult) + ")");
    }
    PagesSummary loaded;
    if (!LayOutPages(fresh, loaded)) return ReportFailure("laying out the loaded pages");
    std::cout << "  loaded into a fresh engine and laid out:\n";
    PrintPages(loaded);
    const bool equal = saved == loaded;
    std::cout << "  pages round trip: " << (equal ? "equal" : "different") << '\n';
    return equal;
}

}  // namespace khost::demo
