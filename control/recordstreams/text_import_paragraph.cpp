// The paragraph loop of the stored-text import: one stored paragraph (its header, then its run
// of characters and items or its ruled-line row), the held-back spaces, the paragraph objects
// of header code 3 and the end of a table.

#include "control/recordstreams/import_conversion_flags.h"
#include "control/records/stored_item_headers.h"
#include "control/recordstreams/text_import_context.h"
#include "control/textstore/code32_item.h"
#include "control/recordstreams/style_tables.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

// Runs converted inside one another (item results in item results) at most.
constexpr int32_t kMaxRunNesting = 64;

// Header entry code of the paragraph objects and its kind bytes.
constexpr uint8_t kObjectsEntry = 3;

struct ObjectItem {
    uint16_t kind = 0;
    uint16_t extra = 0;
};

// The code-32 item of an object kind byte d0 (values: see ImportParagraphObjects); nullopt for a
// kind byte without one.
std::optional<ObjectItem> ObjectItemOf(uint8_t d0, uint8_t d1) {
    switch (d0) {
        case 1: return ObjectItem{static_cast<uint16_t>(d1 == 0 ? 1 : 0), 0};
        case 2: return ObjectItem{16, 1};
        case 3:
        case 11: return ObjectItem{34, 2};
        case 5: return ObjectItem{48, 0};
        case 6: return ObjectItem{49, 0};
        case 7: return ObjectItem{64, 0};
        case 8: return ObjectItem{65, 0};
        case 9: return ObjectItem{80, 0};
        case 10: return ObjectItem{81, 0};
        default: return std::nullopt;
    }
}

}  // namespace

void CTextImportContext::RaiseDamaged() { throw plat::CArchiveException(plat::CArchiveException::badIndex); }

void CTextImportContext::RequireStored(uint32_t count) {
    const uint32_t at = reader_.Tell();
    if (at > reader_.Length() || count > reader_.Length() - at) RaiseDamaged();
}

const ImportParagraphEntry& CTextImportContext::CurrentEntry() const {
    if (paragraphs_ == nullptr) throw plat::CException();
    return paragraphs_->ImportEntry();
}

template <class Insert>
void CTextImportContext::InsertAtWriter(Insert insert) {
    const int32_t position = writer_.Tell();
    CTextStore* store = writer_.Detach();
    int32_t inserted = 0;
    try {
        inserted = insert(store, position);
    } catch (...) {
        writer_.Attach(store, position);
        throw;
    }
    writer_.Attach(store, position + inserted);
}

bool CTextImportContext::AttachText(plat::GrowableBuffer* bytes, plat::GrowableBuffer* words, uint32_t length,
                                    CTextStore* store, int32_t position) {
    if (!reader_.Attach(bytes, words, length)) return false;
    if (!writer_.Attach(store, position)) {
        reader_.Detach();
        return false;
    }
    return true;
}

void CTextImportContext::DetachText() {
    static_cast<void>(writer_.Detach());
    reader_.Detach();
}

uint32_t CTextImportContext::ConvertParagraph(uint32_t n) {
    headerFlags_ &= static_cast<uint8_t>(~kHeaderParagraphStart);
    pendingSpaces_ = 0;
    const ImportParagraphEntry& entry = CurrentEntry();
    const uint32_t start = reader_.Tell();
    RequireStored(n);
    uint32_t consumed = 0;
    // The stored bytes say whether the paragraph starts with a header: the line layout's flag
    // word keeps the table state in its low bits, not a header bit.
    const bool startsWithHeader = n > 0 && reader_.PeekByte() == kStoredParagraphLead;
    if (startsWithHeader || (entry.flags & paragraph_entry_flag::kHasHeader) != 0) {
        headerFlags_ = 0;
        FlushPageIndex(1);
        const uint32_t length = ReadParagraphHeader();
        if (length > n) RaiseDamaged();
        consumed = length;
        // An object paragraph keeps the text that follows its objects; without any it still ends
        // its line.
        if (headerObjects_ && ImportParagraphObjects(length) && consumed == n) {
            writer_.PutUnitDefault(u'\n');
            return n;
        }
        if (consumed == n) return n;
    }
    RepairAnchorPositions(entry.index, reader_.Tell());
    const uint32_t rest = n - consumed;
    if ((conversionFlags_ & import_flag::kRuledRow) != 0) {
        ImportRowCells(rest);
        conversionFlags_ &= ~import_flag::kRuledRow;
        reader_.Seek(start + n);
        return n;
    }
    return consumed + ConvertRun(rest);
}

uint32_t CTextImportContext::ConvertRun(uint32_t n) {
    RequireStored(n);
    if (runDepth_ >= kMaxRunNesting) RaiseDamaged();
    ++runDepth_;
    const uint32_t start = reader_.Tell();
    const uint32_t end = start + n;
    try {
        while (reader_.Tell() < end) {
            FlushPageIndex(0);
            const uint32_t at = reader_.Tell();
            const uint8_t lead = reader_.PeekByte();
            if (lead == kStoredParagraphLead) throw plat::CException();
            const uint32_t used = lead == kStoredItemLead ? ConvertItem() : ImportCharacter();
            // An item that could not be converted or reaches past the run is damaged data.
            if (used == 0 || used > end - at) RaiseDamaged();
            reader_.Seek(at + used);
        }
    } catch (...) {
        --runDepth_;
        throw;
    }
    --runDepth_;
    return n;
}

void CTextImportContext::WritePendingSpaces() {
    const uint32_t at = reader_.Tell();
    for (uint32_t i = pendingSpaces_; i > 0; --i) {
        CollectAnchors(at >= i ? at - i : 0, writer_.Tell());
        writer_.PutUnitDefault(u' ');
    }
    pendingSpaces_ = 0;
}

bool CTextImportContext::ImportParagraphObjects(uint32_t headerLength) {
    const uint32_t headerEnd = reader_.Tell();
    if (headerLength < kStoredParagraphHeaderSize || headerLength > headerEnd) RaiseDamaged();
    reader_.Seek(headerEnd - headerLength + static_cast<uint32_t>(kStoredParagraphHeaderSize));
    while (reader_.Tell() + 2 <= headerEnd) {
        const uint8_t* head = reader_.PeekByteSpan(2);
        const uint8_t code = head[0];
        const uint8_t size = head[1];
        reader_.Skip(2);
        if (size > headerEnd - reader_.Tell()) RaiseDamaged();
        const uint32_t next = reader_.Tell() + size;
        if (code == kObjectsEntry) {
            if (size < 2) RaiseDamaged();
            const uint8_t* data = reader_.PeekByteSpan(2);
            const uint8_t d0 = data[0];
            const uint8_t d1 = data[1];
            const std::optional<ObjectItem> item = ObjectItemOf(d0, d1);
            if (!item) {
                reader_.Seek(headerEnd);
                return false;
            }
            uint32_t value = 0;
            if (d0 == 1) {
                value = d1;
                columnMode_ = d1;
            } else if (d0 == 2) {
                if (pass_.styleTables == nullptr) throw plat::CException();
                value = pass_.styleTables->StoredToSheetPageStyle(d1);
            } else if (d0 == 3 || d0 == 11) {
                const std::optional<uint16_t> file =
                    pass_.registerGroupingFile ? pass_.registerGroupingFile(d1) : std::nullopt;
                if (!file) throw plat::CException();
                value = *file;
            }
            const uint32_t at = reader_.Tell();
            InsertAtWriter([&](CTextStore* store, int32_t position) {
                CCode32Item objects(store);
                int32_t length = 0;
                if (objects.Insert(position, item->kind, value, item->extra, nullptr, 0, length) == 0) {
                    throw plat::CMemoryException();
                }
                return length;
            });
            CollectAnchors(at, writer_.Tell());
        }
        reader_.Seek(next);
    }
    reader_.Seek(headerEnd);
    return true;
}

void CTextImportContext::EndTable() {
    InsertAtWriter([](CTextStore* store, int32_t position) {
        const int32_t inserted = CCode32Item::InsertWithBreak(position, store, 0);
        if (inserted == 0) throw plat::CMemoryException();
        return inserted;
    });
    columnMode_ = 0;
}

}  // namespace vlk
