/*
 * Reads and writes the named page layouts of a style file, one record segment per layout, with the
 * decoration texts in a second stream whose segment numbers are derived from the record's. Loading
 * checks the version, reads the name index, then turns each indexed segment into an entry with
 * newly made text stores and hands it to the list. A record that fails takes back those added
 * before it in the same load. Saving passes one writer for both streams to SaveStyleStreamPair.
 */
#include "control/styles/document_view_styles.h"

#include <new>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/fileio/storage_calls.h"
#include "control/styles/attr_record_codec.h"
#include "control/styles/decoration_stores.h"
#include "control/styles/doc_layout_list.h"
#include "control/styles/style_record_io.h"
#include "control/styles/style_streams.h"
#include "control/textstore/doc_text_stores.h"

namespace vlk {

namespace {

using namespace style_stream_format;

// The largest record segment whose nine text segments, 9 s to 9 s + 8, still fit in 32 bits. It is
// 477218587, whose last text segment is 4294967291; one more would give 4294967300 and wrap round
// to 4.
constexpr uint32_t kMaxRecordSegment = (0xFFFFFFFEu - 8) / 9;

// One stored layout with its texts, or null for bad data (its stores released).
[[nodiscard]] std::unique_ptr<CDocLayoutEntry> ReadLayout(CStyleStreamReader& reader, uint32_t index, uint32_t variant,
                                            CSegmentStream* headerStream, CDocTextStores& stores) {
    const uint32_t segment = reader.index.SegmentAt(index);
    // Checked before any reading because the segment number comes from the file and is multiplied
    // for the header stream below.
    if (segment > kMaxRecordSegment) return nullptr;
    auto entry = std::make_unique<CDocLayoutEntry>();
    std::vector<uint8_t> buffer(kDocLayoutRecordCapacity);
    std::span<const uint8_t> encoded;
    uint16_t consumed = 0;
    if (ReadStyleRecordSegment(reader.segments, segment, kDocLayoutMagic, buffer, entry->name, encoded) == 0 ||
        DecodeDocPageLayout(encoded, entry->record, &entry->sections, &entry->tails, variant, consumed) != kCodecOk) {
        return nullptr;
    }
    // The decoded layout names no store of this document yet.
    for (CHeaderFooterRecord& record : entry->record.HeaderFooter) record.StoreId = CHeaderFooterRecord::kNoStore;
    // Cleared for the same reason, and because the failure path below releases the stores that the
    // record names: an id left over from the file could hit a store that belongs to another
    // layout.
    entry->record.PageNumberStoreId = CHeaderFooterRecord::kNoStore;
    uint16_t pageNumberStore = 0;
    CTextStore* store = nullptr;
    bool made = stores.CreateStore(kDecorationStoreKind, pageNumberStore, store);
    if (made) entry->record.PageNumberStoreId = static_cast<int16_t>(pageNumberStore);
    // With a header stream the texts start at the segment derived from this record, so record
    // segment 3 uses 27 to 35. Without one the layout still gets its nine stores. Neither is tried
    // once the page-number store has failed.
    made = made && (headerStream != nullptr ? ReadHeaderTexts(stores, *headerStream, entry->record.HeaderFooter,
                                                              HeaderTextSegment(segment, 0)) == 1
                                            : CreateHeaderFooterStores(entry->record.HeaderFooter, stores) != 0);
    // The stores live in the shared collection, so destroying the entry would not remove them;
    // they have to be released by hand.
    if (!made) {
        CDocLayoutList::ReleaseLayoutStores(entry->record, stores);
        return nullptr;
    }
    return entry;
}

}  // namespace

int32_t LoadDocumentViewStyles(plat::IStorage* storage, CDocLayoutList& layouts) {
    plat::ComPtr<plat::IStream> stream;
    plat::ComPtr<plat::IStream> headerStream;
    CStyleStreamReader reader;
    const StyleStreamOpen opened =
        OpenStyleSegments(storage, style_stream_names::kDocumentViewStyles, stream, reader.segments);
    if (opened != StyleStreamOpen::kOpened) return UnopenedLoadResult(opened);
    const bool hasHeader =
        OpenStyleStream(storage, style_stream_names::kHeader, headerStream) == StyleStreamOpen::kOpened;
    CSegmentStream headerSegments;
    // The version first: a stream of another version may have another index.
    uint16_t version = 0;
    uint16_t variant = 0;
    if (!ReadStreamVersion(reader.segments, version, variant)) return engine_result::kBadData;
    // Versions 0 and 1 are accepted.
    if (version >= 2) return engine_result::kUnsupportedVersion;
    if (reader.index.Read(reader.segments) != 1 ||
        (hasHeader && !AttachForReading(headerSegments, headerStream.Get()))) {
        return engine_result::kBadData;
    }
    // The list may already hold layouts, so its count marks where this load began. If it held 5
    // and the third stored record is bad, the two already added are cut off and 5 remain.
    const size_t before = layouts.GetCount();
    // Running out of memory becomes an ordinary failure here, so that the rollback below runs for
    // it too.
    const bool read = [&] {
        try {
            for (uint32_t i = 0; i < reader.index.GetSegmentCount(); ++i) {
                std::unique_ptr<CDocLayoutEntry> entry =
                    ReadLayout(reader, i, variant, hasHeader ? &headerSegments : nullptr, layouts.GetTextStores());
                if (entry == nullptr || layouts.AddDocLayout(std::move(entry)) != 0) return false;
            }
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }();
    if (!read) {
        layouts.TruncateDocLayouts(before);
        return engine_result::kBadData;
    }
    static_cast<void>(headerSegments.Detach(false));  // read-only: nothing to commit
    static_cast<void>(reader.segments.Detach(false));  // read-only: nothing to commit
    return engine_result::kOk;
}

int32_t SaveDocumentViewStyles(plat::IStorage* storage, const CDocLayoutList& layouts) {
    if (layouts.GetCount() == 0) return engine_result::kOk;
    auto writeRecords = [&layouts](CSegmentStream& segments, CSegmentStream& headerSegments, CStyleNameIndex& index,
                                   bool& anyText) {
        try {
            // The encoder reports its length in 16 bits, so 65535 bytes is the most it can report.
            // The buffer is reused for each layout.
            std::vector<uint8_t> encoded(0xFFFF);
            for (size_t position = 0; position < layouts.GetCount(); ++position) {
                const CDocLayoutEntry& entry = layouts.At(position);
                // Segments follow list order: the third layout gets segment 5 and its texts 45 to
                // 53.
                const auto segment = static_cast<uint32_t>(kFirstRecordSegment + position);
                uint16_t length = 0;
                // The order matters: the encoder sets the length that the record write uses, and a
                // name enters the index only after its record and texts are written. ReadLayout
                // sizes its buffer by the same kDocLayoutRecordCapacity, so the two must change
                // together.
                if (EncodeDocPageLayout(encoded, entry.record, entry.sections.get(), entry.tails.get(), kCurrentFormat,
                                        length, true, true, true) != kCodecOk ||
                    WriteStyleRecordSegment(segments, segment, kDocLayoutMagic, entry.name,
                                            std::span(encoded).first(length), kDocLayoutRecordCapacity) == 0 ||
                    !WriteHeaderTexts(layouts.GetTextStores(), headerSegments, entry.record.HeaderFooter,
                                      HeaderTextSegment(segment, 0), anyText) ||
                    !index.Add(entry.name, segment, CStyleNameIndex::kNoId)) {
                    return false;
                }
            }
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    };
    return SaveStyleStreamPair(storage, style_stream_names::kDocumentViewStyles, style_stream_names::kHeader,
                               writeRecords);
}

}  // namespace vlk
