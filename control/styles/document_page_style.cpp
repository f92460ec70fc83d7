#include "control/styles/document_page_style.h"

#include <memory>
#include <new>
#include <optional>
#include <span>
#include <vector>

#include "control/styles/attr_record_codec.h"
#include "control/styles/decoration_stores.h"
#include "control/styles/doc_layout_conversion.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/font_table.h"
#include "control/styles/layout_font_translation.h"
#include "control/styles/page_layout_style.h"
#include "control/styles/style_record_io.h"
#include "control/styles/style_streams.h"
#include "platform/util/byte_order.h"

namespace vlk {
namespace {

// The view stream: two 16-bit words, then records of a 16-bit tag and a 32-bit body length.
constexpr size_t kStreamHeaderBytes = 4;
constexpr size_t kRecordHeaderBytes = 6;
constexpr uint16_t kFirstRefusedWord = 2;
constexpr uint16_t kDefaultPageLayoutTag = 0x1000;
// The most a view stream is read into memory for: far more than its records take.
constexpr uint64_t kMaxViewStreamBytes = 1u << 24;

// The body of the stream's default page layout record; none when the stream is absent, damaged
// or of a version this reader does not know, or holds no such record.
std::optional<std::vector<uint8_t>> PageLayoutRecordBody(plat::IStorage* storage) {
    plat::ComPtr<plat::IStream> stream;
    if (OpenStyleStream(storage, style_stream_names::kDocumentViewStyles, stream) != StyleStreamOpen::kOpened) {
        return std::nullopt;
    }
    plat::StatStg stat;
    if (plat::Failed(stream->Stat(&stat, plat::STATFLAG_NONAME)) || stat.size < kStreamHeaderBytes ||
        stat.size > kMaxViewStreamBytes) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(stat.size));
    uint32_t read = 0;
    if (plat::Failed(stream->Seek(0, plat::STREAM_SEEK_SET, nullptr)) ||
        plat::Failed(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read)) || read != bytes.size() ||
        plat::LoadBig<uint16_t>(bytes.data()) >= kFirstRefusedWord) {
        return std::nullopt;
    }
    for (size_t at = kStreamHeaderBytes; bytes.size() - at >= kRecordHeaderBytes;) {
        const auto tag = plat::LoadBig<uint16_t>(bytes.data() + at);
        const uint64_t length = plat::LoadBig<uint32_t>(bytes.data() + at + 2);
        at += kRecordHeaderBytes;
        if (length > bytes.size() - at) return std::nullopt;
        if (tag == kDefaultPageLayoutTag) {
            return std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                        bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
        }
        at += static_cast<size_t>(length);
    }
    return std::nullopt;
}

// The nine decoration texts of the layout read from the storage's "Header" into new stores;
// an absent stream leaves them empty. False, with the stores released, when one cannot be made
// or a text is damaged.
bool ReadDecorationTexts(plat::IStorage* storage, CDocPageLayout& layout, CDocTextStores& stores) {
    if (CreateHeaderFooterStores(layout.HeaderFooter, stores) == 0) {
        static_cast<void>(ReleaseHeaderFooterStores(layout.HeaderFooter, stores));
        return false;
    }
    plat::ComPtr<plat::IStream> stream;
    CSegmentStream segments;
    const StyleStreamOpen opened = OpenStyleSegments(storage, style_stream_names::kHeader, stream, segments);
    bool read = opened != StyleStreamOpen::kFailed;
    if (opened == StyleStreamOpen::kOpened) {
        read = ReadHeaderTexts(stores, segments, layout.HeaderFooter, 0) == 1;
        static_cast<void>(segments.Detach(false));  // read-only: nothing to commit
    }
    if (!read) static_cast<void>(ReleaseHeaderFooterStores(layout.HeaderFooter, stores));
    return read;
}

}  // namespace

bool ReadDocumentPageStyle(plat::IStorage* storage, CPageLayoutStyle& out, CDocTextStores& stores, CFontTable& fonts) {
    try {
        CFontTable fileFonts(nullptr);
        if (storage == nullptr || fileFonts.Load(storage) == 0) return false;
        const std::optional<std::vector<uint8_t>> body = PageLayoutRecordBody(storage);
        if (!body) return false;
        auto layout = std::make_unique<CDocPageLayout>();
        ResetDocPageLayout(*layout, 1, 1, 1);
        uint16_t consumed = 0;
        if (DecodeDocPageLayout(*body, *layout, nullptr, nullptr, style_stream_format::kRecordVariant, consumed) !=
                kCodecOk ||
            consumed != body->size()) {
            return false;
        }
        TranslateLayoutFonts(*layout, fileFonts, fonts);
        for (CHeaderFooterRecord& record : layout->HeaderFooter) record.StoreId = CHeaderFooterRecord::kNoStore;
        if (!ReadDecorationTexts(storage, *layout, stores)) return false;
        // The style takes the layout's new stores as its own.
        auto style = std::make_unique<CPageLayoutStyle>();
        if (DocLayoutToPageStyle(*layout, *style, stores, false) == 0) {
            static_cast<void>(ReleaseHeaderFooterStores(layout->HeaderFooter, stores));
            return false;
        }
        CopyPageLayoutStyle(out, *style);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace vlk
