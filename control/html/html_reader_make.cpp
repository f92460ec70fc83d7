// CHtmlReader's side of the export: a new model per build, the hold data of the last read handed
// back to it, and the page or body markup made by the model and the parser (html_reader.h).

#include <array>
#include <cstdlib>

#include "control/core/olebase/picture_conversions.h"
#include "control/core/runtime/runtime_library_entries.h"
#include "control/fileio/html_document_part.h"
#include "control/html/html_import_site.h"
#include "control/html/html_reader.h"

namespace vlk {

namespace {

// The writer's bytes are always code page 932 (see CHtmlWriter::Write), so the page says so.
constexpr int32_t kMakeCodeSetShiftJis = 1;
constexpr int32_t kMakeSetupMode = 1;

}  // namespace

bool CHtmlReader::NewModel() {
    if (session_.model != 0) static_cast<void>(rtlib::HteTerminate(session_.model));
    session_.model = rtlib::HteInitialize();
    return session_.model != 0;
}

int32_t CHtmlReader::SetupFromHoldData() {
    IHtmlDocumentPart* document = site_.DocumentPart();
    plat::html::HtmlDataBlock held[3]{};
    if (document == nullptr || !document->HtmlHoldDataBlocks(held)) return 1;
    // The model reads the blocks and keeps nothing of them: they stay the document's.
    return static_cast<int32_t>(rtlib::HteSetupDocument(session_.model, kMakeSetupMode, &held[0], &held[1], &held[2]));
}

int32_t CHtmlReader::MakeHtml(const char16_t* text, int32_t length, int32_t width, char16_t*& out, int32_t& outLength) {
    out = nullptr;
    outLength = 0;
    if (rtlib::HteSetCharSet(session_.model, kMakeCodeSetShiftJis) == 0) return 0;
    return MakeMarkup(text, length, width, true, out, outLength);
}

int32_t CHtmlReader::MakePartHtml(const char16_t* text, int32_t length, int32_t width, char16_t*& out,
                                  int32_t& outLength) {
    out = nullptr;
    outLength = 0;
    return MakeMarkup(text, length, width, false, out, outLength);
}

int32_t CHtmlReader::MakeMarkup(const char16_t* text, int32_t length, int32_t width, bool whole, char16_t*& out,
                                int32_t& outLength) {
    out = nullptr;
    outLength = 0;
    if (session_.model == 0 || parser_ == 0 || length < 0 || (text == nullptr && length != 0)) return 0;
    // The page width reaches the model in screen pixels.
    const int32_t pixels = width != 0 ? HimetricToPixels(width) : 0;
    std::array<plat::html::HtmlDataBlock, 3> blocks{};
    int32_t made = 0;
    if (rtlib::HteMakeHTML(session_.model, text, length, pixels, &blocks[0], &blocks[1], &blocks[2]) != 0) {
        made = static_cast<int32_t>(whole ? rtlib::HP_MakeHtmlEx(parser_, &blocks[0], &blocks[1], &blocks[2], &out,
                                                                 &outLength)
                                          : rtlib::HP_MakePartHtml(parser_, &blocks[2], &out, &outLength));
    }
    for (plat::html::HtmlDataBlock& block : blocks) FreeBlock(block);
    if (made == 0 || outLength < 0 || (out == nullptr && outLength != 0)) {
        std::free(out);
        out = nullptr;
        outLength = 0;
        return 0;
    }
    return 1;
}

}  // namespace vlk
