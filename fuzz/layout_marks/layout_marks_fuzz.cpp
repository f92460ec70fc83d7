// Reads arbitrary bytes as a document's "LineMark", "PaperMark" and "PageMark" streams onto a
// document of a few pages. The input: bytes 0-1 and 2-3 the lengths of the "LineMark" and
// "PaperMark" parts (16-bit big-endian), then the two parts, the rest "PageMark". Whatever the
// bytes, the read gives a known result, and the document then lays out to its end with the
// same papers, pages and line ranges as when it is laid out from scratch. The document is made
// once; each input is read onto the pagination the one before left.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_mark_streams.h"
#include "control/textstore/text_store.h"
#include "platform/registry/registry.h"
#include "platform/storage/memory_storage.h"
#include "platform/text/font_fixed_service.h"
#include "platform/text/measuring_fixed_service.h"

namespace {

using namespace vlk;

constexpr size_t kHeaderBytes = 4;

void Check(bool condition) {
    if (!condition) std::abort();
}

// Paragraphs of kanji of different lengths: a few pages of one- to three-line paragraphs.
std::u16string DocumentText() {
    std::u16string text;
    for (int32_t p = 0; p < 60; ++p) {
        for (int32_t i = 0; i < 10 + (p * 37) % 90; ++i) text.push_back(static_cast<char16_t>(u'亜' + (p * 7 + i) % 60));
        text.push_back(u'\n');
    }
    return text;
}

// A document holding the text, over the fixed font set and an empty registry.
class Document {
public:
    Document() {
        Check(CreateEngine(control_, site_) == 1);
        manager = GetLayoutManager(control_);
        auto* model = static_cast<CDocumentModel*>(control_.GetDocumentModel());
        CTextStore* body = model->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0});
        Check(manager != nullptr && body != nullptr);
        const std::u16string text = DocumentText();
        Check(body->InsertChars(0, static_cast<int32_t>(text.size()), text.data()) == static_cast<int32_t>(text.size()));
    }
    ~Document() { control_.DestroyEngine(); }
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    CALayoutManager* manager = nullptr;

private:
    CVireonControl control_;
    HeadlessUndoSite site_{control_};
};

// Page count, paper count, then paper, first and last line of every page.
std::vector<int32_t> PaginationOf(const CALayoutManager& manager) {
    std::vector<int32_t> shape{manager.GetPageCount(), manager.GetPaperCount()};
    for (int32_t page = 0; page <= manager.GetPageCount(); ++page) {
        const CALayoutPage* record = manager.GetPage(page);
        Check(record != nullptr);
        shape.insert(shape.end(), {record->Paper, record->FirstLine, record->LastLine});
    }
    return shape;
}

struct Environment {
    plat::FixedFontService fonts;
    plat::FixedMeasuringService measuring{fonts};
    plat::ScopedFontService fontScope{fonts};
    plat::ScopedMeasuringService measuringScope{measuring};
    plat::Registry registry;
    Environment() { plat::InstallRegistry(&registry); }
};

const std::vector<int32_t>& LaidOutFromScratch() {
    static const std::vector<int32_t> shape = [] {
        Document fresh;
        Check(fresh.manager->LayoutAll() == 1);
        return PaginationOf(*fresh.manager);
    }();
    return shape;
}

void PutStream(plat::IStorage* storage, const char16_t* name, std::span<const uint8_t> bytes) {
    plat::ComPtr<plat::IStream> stream;
    uint32_t written = 0;
    Check(plat::Succeeded(storage->CreateStream(name, plat::STGM_CREATE | plat::STGM_WRITE | plat::STGM_SHARE_EXCLUSIVE,
                                                stream.Out())) &&
          plat::Succeeded(stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Environment environment;
    if (size < kHeaderBytes) return 0;
    const std::span<const uint8_t> input(data, size);
    const size_t lineBytes = std::min<size_t>((data[0] << 8) | data[1], size - kHeaderBytes);
    const size_t paperBytes = std::min<size_t>((data[2] << 8) | data[3], size - kHeaderBytes - lineBytes);
    plat::ComPtr<plat::IStorage> storage;
    Check(plat::Succeeded(plat::CreateMemoryStorage(storage.Out())));
    PutStream(storage.Get(), u"LineMark", input.subspan(kHeaderBytes, lineBytes));
    PutStream(storage.Get(), u"PaperMark", input.subspan(kHeaderBytes + lineBytes, paperBytes));
    PutStream(storage.Get(), u"PageMark", input.subspan(kHeaderBytes + lineBytes + paperBytes));

    // One document for every input: the marks are read onto its pagination as it was left.
    static Document document;
    const std::vector<int32_t>& expected = LaidOutFromScratch();
    const int32_t loaded = LoadLayoutMarks(*document.manager, storage.Get());
    Check(loaded == 1 || loaded == -2 || loaded == -7);
    Check(document.manager->LayoutAll() == 1);
    Check(document.manager->IsMainTextComplete() == 1);
    Check(PaginationOf(*document.manager) == expected);
    return 0;
}
