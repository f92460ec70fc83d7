// Bytes from outside read as stored text and converted as one run into the body of a whole
// document, whose tables take the link-table, page-index, document-information, hyperlink and
// decorated items: every two input bytes are one stored byte and a selector of its attribute
// word (bit 7 the key bit of page-index and decorated runs, bits 0-6 the colour and line bits).
// Damaged data may fail the conversion with the class library's exception; nothing may crash or
// hang.
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "control/records/stored_text_buffers.h"
#include "control/recordstreams/import_paragraph_source.h"
#include "control/recordstreams/link_records.h"
#include "control/recordstreams/text_import_context.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"
#include "fuzz/style_streams/style_fuzz_document.h"
#include "platform/base/exceptions.h"
#include "platform/modules/link_code_library.h"
#include "platform/modules/module_table.h"

namespace {

using namespace vlk;

class OneParagraph final : public IImportParagraphs {
public:
    const ImportParagraphEntry& ImportEntry() override { return entry; }
    std::span<const MeasuredRowChar> MeasuredChars() override { return {}; }
    ImportParagraphEntry entry;
};

constexpr uint32_t kKeyBit = 0x4000;

uint32_t WordOf(uint8_t selector) {
    return ((selector & 0x80) != 0 ? kKeyBit : 0) | (static_cast<uint32_t>(selector & 0x7F) << 16);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = plat::EnsureLinkCodeLibraryRegistered(plat::TheModuleTable());
    if (!registered) std::abort();
    const size_t n = size / 2;
    std::vector<uint8_t> bytes(n);
    std::vector<uint32_t> words(n);
    for (size_t i = 0; i < n; ++i) {
        bytes[i] = data[2 * i];
        words[i] = WordOf(data[2 * i + 1]);
    }
    StoredTextBuffers text;
    if (!text.Prepare() || !text.bytes->Insert(0, bytes) || !InsertStoredWords(*text.words, 0, words)) return 0;

    plat::Registry registry;
    style_fuzz::FuzzDocument document(registry);
    RecordPass recordPass;
    CLinkRecords links(recordPass);
    StoredTextPass pass;
    pass.document = &document.Model();
    pass.links = &links;
    OneParagraph paragraph;
    CTextStore* body = nullptr;
    if (!document.Stores().GetStore(CDocTextStores::kBodyStoreId, body)) std::abort();

    CTextImportContext context(pass);
    context.SetParagraphSource(&paragraph);
    if (!context.AttachText(text.bytes.get(), text.words.get(), static_cast<uint32_t>(n), body, -1)) std::abort();
    try {
        if (context.ConvertRun(static_cast<uint32_t>(n)) != n) std::abort();
        context.FlushPageIndex(1);
        context.DetachText();
    } catch (const plat::CException&) {
    } catch (const std::bad_alloc&) {
    }
    return 0;
}
