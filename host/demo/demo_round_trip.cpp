/*
 * Saves a document into a compound file, loads it into a fresh engine and judges the round trip by
 * comparing two summaries; a separate step lists what the file's root holds. SaveAndReload has to
 * run before ListStreams on the same path, because the listing opens an existing file and creates
 * nothing. The printed table shows mostly counts, while the verdict rests on the equality of the
 * whole summaries, so the rows can agree and the result still be "different".
 */
#include "host/demo/demo_round_trip.h"

#include <filesystem>
#include <iostream>
#include <string_view>
#include <vector>

#include "control/document/document_file.h"
#include "control/fileio/document_io_flags.h"
#include "control/fileio/native_file_catalogue.h"
#include "control/textstore/lazy_text_store.h"
#include "host/demo/demo_document.h"
#include "host/demo/demo_document_summary.h"
#include "host/demo/demo_report.h"
#include "platform/com/unknown.h"
#include "platform/storage/compound_file.h"
#include "platform/storage/storage.h"

namespace khost::demo {

namespace {

constexpr size_t kLabelWidth = 16;
// Wide enough for the 16 digits of a checksum and two spaces before the next column.
constexpr size_t kValueWidth = 18;
constexpr size_t kStreamNameWidth = 28;

// A whole document in the current layout of the native file.
constexpr int32_t kFormatCode = vlk::document_io::kCurrentNamed;
constexpr uint32_t kWholeDocument = vlk::document_io::kWholeDocument;

// The elements of the file's root in the file's order; false when it cannot be opened or
// listed.
[[nodiscard]] bool ListFileElements(const std::string& path, std::vector<plat::StatStg>& elements) {
    plat::ComPtr<plat::IStorage> file;
    // The order matters: when opening fails, the || ends the test before the file pointer is used.
    // The share mode is exclusive, so the listing expects nobody else to have the file open.
    return !plat::Failed(plat::OpenCompoundFile(path, plat::STGM_SHARE_EXCLUSIVE | plat::STGM_READ, file.Out())) &&
           !plat::Failed(file->EnumElements(&elements));
}

void PrintComparison(const DocumentSummary& saved, const DocumentSummary& loaded) {
    const auto row = [](std::string_view what, const std::string& out, const std::string& in) {
        std::cout << "    " << Padded(what, kLabelWidth) << Padded(out, kValueWidth) << in << '\n';
    };
    // The heading goes through the same lambda with an empty label, which Padded fills to 16
    // spaces, so "saved" and "loaded" stand over their columns.
    row("", "saved", "loaded");
    row("body elements", std::to_string(saved.bodyElements), std::to_string(loaded.bodyElements));
    row("text checksum", Hex(saved.bodyChecksum), Hex(loaded.bodyChecksum));
    row("fields", std::to_string(saved.bodyFields), std::to_string(loaded.bodyFields));
    row("marks", std::to_string(saved.marks.size()), std::to_string(loaded.marks.size()));
    row("fonts", std::to_string(saved.fontKeys.size()), std::to_string(loaded.fontKeys.size()));
    row("text styles", std::to_string(saved.textStyles.size()), std::to_string(loaded.textStyles.size()));
    row("page styles", std::to_string(saved.pageStyles.size()), std::to_string(loaded.pageStyles.size()));
    std::cout << "    (also compared: the mark names and places, the font keys, the style names and the top\n"
                 "    decoration text)\n";
}

void PrintBodyForm(const vlk::CLazyTextStore& body) {
    std::cout << "  the body went out as ";
    // The form is told from the pieces of the store in memory; the file itself is not looked at.
    if (body.GetPieceCount() > 0) {
        std::cout << "the piece table \"QLST\" with " << body.GetPieceCount() << " pieces\n";
    } else {
        std::cout << "one \"Text\" segment (below two pieces of " << vlk::CLazyTextStore::kPieceSize << ")\n";
    }
}

}  // namespace

bool SaveAndReload(DemoDocument& document, const std::string& path) {
    PrintSection("Compound file");
    // Taken before the save, so that anything saving changed in the source document would not slip
    // into the reference.
    const DocumentSummary saved = SummarizeDocument(document);
    const int32_t savedResult = vlk::SaveDocumentFile(document.Control(), path, kFormatCode, kWholeDocument);
    if (savedResult != 1) return ReportFailure("saving " + path + " (" + std::to_string(savedResult) + ")");
    std::cout << "  saved to " << path << '\n';
    PrintBodyForm(document.Body());

    DemoDocument fresh;
    if (!fresh.IsOpen()) return ReportFailure("building a fresh engine");
    const int32_t loadedResult = vlk::LoadDocumentFile(fresh.Control(), path, kFormatCode, kWholeDocument);
    if (loadedResult != 1) {
        return ReportFailure("loading into a fresh engine (" + std::to_string(loadedResult) + ")");
    }
    std::cout << "  loaded into a fresh engine:\n";
    const DocumentSummary loaded = SummarizeDocument(fresh);
    PrintComparison(saved, loaded);
    // Covers the names, places and keys that the table leaves out: two documents with 5 marks each
    // still differ when one mark has moved.
    const bool equal = saved == loaded;
    std::cout << "  round trip: " << (equal ? "equal" : "different") << '\n';
    return equal;
}

bool ListStreams(const std::string& path) {
    PrintSection("Streams of " + std::filesystem::path(path).filename().string());
    std::vector<plat::StatStg> elements;
    if (!ListFileElements(path, elements)) return ReportFailure("listing the streams");
    size_t stamps = 0;
    for (const plat::StatStg& element : elements) {
        // The test for an empty name comes first because front() on an empty string is undefined.
        // Elements whose name starts with the system prefix are counted, not listed, and the total
        // is printed at the end.
        if (!element.name.empty() && element.name.front() == vlk::kSystemNamePrefix) {
            ++stamps;
            continue;
        }
        std::cout << "  " << Padded(Utf8(element.name), kStreamNameWidth);
        if (element.type == plat::STGTY_STREAM) {
            std::cout << element.size << " bytes\n";
        } else {
            // Anything that is not a stream is shown without a size.
            std::cout << "(storage)\n";
        }
    }
    std::cout << "  and " << stamps << " element-information stamps beside them\n";
    return true;
}

}  // namespace khost::demo
