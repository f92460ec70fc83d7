// Link-table items on load: numbering marks and references, page references and their
// targets, footnote marks and numbers, named ranges and notes. Each is registered with its
// table at the document position where its field goes; the field keeps the stored result as
// its displayed text, which the table renders again when the field is next updated.

#include <map>

#include "control/links/footnote_manager.h"
#include "control/links/named_range_table.h"
#include "control/links/note_table.h"
#include "control/links/numbering_settings.h"
#include "control/links/page_ref_manager.h"
#include "control/records/stored_body_text.h"
#include "control/records/stored_item_kinds.h"
#include "control/records/stored_size_codes.h"
#include "control/recordstreams/import_conversion_flags.h"
#include "control/recordstreams/link_records.h"
#include "control/recordstreams/text_import_context.h"
#include "control/textstore/text_document.h"
#include "platform/base/exceptions.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

namespace item_kind = stored_item_kind;

constexpr uint16_t kPageRefTargetField = 12;
constexpr uint16_t kNamedRangeField = 69;
constexpr uint16_t kNoteField = 25;

constexpr uint32_t kNumberingMarkFlags = 0x20100187;
constexpr uint32_t kLinkFieldFlags = 0x100187;  // numbering references, page references, footnote marks
constexpr uint32_t kFootnoteNumberFlags = 0x300D87;
constexpr uint32_t kPageRefTargetFlags = 0x582;
constexpr uint32_t kNamedRangeFlags = 0x40586;
constexpr uint32_t kNamedRangeOtherFlags = 0x20586;
constexpr uint32_t kNoteFlags = 0x510107;

// Extended flag of a named range stored with its other form.
constexpr uint32_t kNamedRangeOther = 0x40000;
// A page reference whose entry has this flag keeps only its displayed text.
constexpr uint32_t kPageRefTextOnly = 0x800;
// Entries whose size code is one of these carry no size.
constexpr uint16_t kNoSizeCode = 0xFFFF;

// A note body: a 64-byte name, one byte, then the window's width and height.
constexpr uint32_t kNoteNameBytes = 64;
constexpr uint32_t kNoteSizeOffset = 65;
// 65 + 4 + 4: a body of this size holds both 32-bit values completely.
constexpr uint32_t kNoteBodySize = 73;
constexpr uint32_t kNoteLooksColour = 255;

// Looks up a stored number and throws when it has no entry. The reference points into the map, so
// it is good only while the map keeps that entry.
template <class Entry>
const Entry& EntryOf(const std::map<uint16_t, Entry>& entries, int16_t n) {
    const auto found = entries.find(static_cast<uint16_t>(n));
    if (found == entries.end()) throw plat::CArchiveException();
    return found->second;
}

// For tables an item cannot do without: a missing one stops the load instead of dropping the item.
template <class Table>
Table& Require(Table* table) {
    if (table == nullptr) throw plat::CArchiveException();
    return *table;
}

// The fonts of a link entry's looks into the parameter looks.
void TakeLookFonts(const CLinkRecords& links, const StoredLinkHead& head, CTextImportContext::ParamLooks& looks) {
    const std::array<int16_t, 4> fonts = links.DocumentFonts(head);
    // The cast keeps the bits, so a font number of -1 would arrive as 0xFFFF.
    for (size_t i = 0; i < fonts.size(); ++i) looks.fonts[i] = static_cast<uint16_t>(fonts[i]);
}

}  // namespace

// Stores 0 and 1 keep their number and each other store gives 3, so store 7 gives 3. Records that
// need to tell those apart also keep the store number.
int32_t CTextImportContext::LinkAreaValue() const {
    const uint16_t store = writer_.StoreId();
    return store == 0 ? 0 : store == 1 ? 1 : 3;
}

// Reads the headers first, so that in each case the reader stands at the result text. The case
// then enters the writer's position in the link's table and chooses flags and data, and the common
// end writes the field around the stored text. Cases that write no field return early, after using
// up the same text.
uint32_t CTextImportContext::ConvertLinkItem() {
    const ItemAt item = PeekItem();
    CTextAttrRecord record;
    MakeItemAttributes(record);
    ParamLooks looks;
    const StoredItemHeaderEx header = ReadExtendedHeader(item);
    SkipExtendedBody(item, header);
    const uint32_t resultLength = ReadResultHeader(item).values[0] - kStoredResultHeaderSize;
    const auto n = static_cast<int16_t>(header.values[4]);
    // The number is read as signed, so stored values from 0x8000 up are negative and rejected
    // before any lookup.
    if (n < 0 || pass_.document == nullptr || pass_.links == nullptr) RaiseDamaged();
    const CLinkRecords& links = *pass_.links;
    // Taken before the field header is written, so the tables point at the start of the field and
    // not at its text.
    const int32_t position = writer_.Tell();
    const bool onGrid = (conversionFlags_ & import_flag::kRuledRow) != 0;
    // Codes 0 and 0xFFFF leave the size that MakeItemAttributes gave the record.
    const auto applySize = [&](uint16_t sizeCode) {
        if (sizeCode != 0 && sizeCode != kNoSizeCode) ApplySizeCode(sizeCode, record, onGrid);
    };
    uint32_t flags = kLinkFieldFlags;
    // The stored number serves as the field's data unless a case replaces it: numbering marks and
    // references use the number their table knows them by.
    int16_t data = n;

    switch (item.header.kind) {
        case item_kind::kFootnoteMark:
        case item_kind::kFootnoteNumber: {
            CFootnoteManager& footnotes = Require(pass_.document->GetFootnoteSettings(0));
            const bool mark = item.header.kind == item_kind::kFootnoteMark;
            // Has to precede the lookup, which would throw if the tables hold no entry 0. A mark
            // with number 0 gets no such exception.
            if (!mark && n == 0) {
                // A footnote number without a footnote: nothing is written.
                SkipWithin(item, resultLength);
                writer_.Seek(-1);
                return reader_.Tell() - item.start;
            }
            TakeLookFonts(links, EntryOf(links.FootnoteLinks(), n).head, looks);
            FootnoteLink link;
            // Read only to make sure the footnote exists; the values in link are not used.
            if (footnotes.ReadLink(n, link) == 0) RaiseDamaged();
            // One footnote has two positions: the mark sets the one in the body, the number the
            // one in the footnote area.
            const int32_t placed =
                mark ? footnotes.SetBodyPosition(n, position) : footnotes.SetAreaPosition(n, position);
            if (placed == 0) RaiseDamaged();
            // Stays set while the result text is converted and is cleared after it.
            if (mark) conversionFlags_ |= import_flag::kFootnoteItem;
            flags = mark ? kLinkFieldFlags : kFootnoteNumberFlags;
            break;
        }
        case item_kind::kPageReference: {
            CPageRefManager& references = Require(pass_.document->GetPageReferSettings(0));
            const StoredPageReference& entry = EntryOf(links.PageReferences(), n);
            // Returns before the link is read, so no position is recorded for such a reference and
            // its text goes in without a field.
            if ((entry.head.flags & kPageRefTextOnly) != 0) {
                ConvertResultText(resultLength);
                return reader_.Tell() - item.start;
            }
            applySize(entry.head.sizeCode);
            // Copied after applySize, so the looks carry the entry's size rather than the
            // surrounding one.
            looks.size = record.CharSize;
            // The horizontal ratio takes the low byte and the vertical one the high byte: 100 and
            // 50 give 100 + 50 * 256 = 12900.
            looks.ratios = static_cast<uint16_t>(record.CharHRatio | (record.CharVRatio << 8));
            TakeLookFonts(links, entry.head, looks);
            PageRefLink link;
            // Read, changed and written back, so the link's other values survive, among them the
            // anchor position that ConvertPageRefTarget sets.
            if (!references.ReadLink(n, link)) RaiseDamaged();
            link.refPos = position;
            link.areaKind = LinkAreaValue();
            link.areaId = writer_.StoreId();
            if (!references.WriteLink(n, link)) RaiseDamaged();
            break;
        }
        case item_kind::kNumberingMark: {
            CNumberingSettings& numbering = Require(pass_.document->GetNumberingSettings(0));
            const StoredNumberingLink& entry = EntryOf(links.NumberingLinks(), n);
            applySize(entry.head.sizeCode);
            TakeLookFonts(links, entry.head, looks);
            // Translates the stored number into the one the document's numbering uses; reading and
            // writing the link below need the latter.
            const int16_t id = links.NumberingIdOf(n);
            if (id < 0) {
                // A mark the numbering did not take keeps only its text.
                ConvertResultText(resultLength);
                return reader_.Tell() - item.start;
            }
            NumberingLink link;
            if (numbering.ReadLink(id, link) == 0) RaiseDamaged();
            link.position = position;
            link.areaKind = LinkAreaValue();
            link.areaId = writer_.StoreId();
            if (numbering.WriteLink(id, link) == 0) RaiseDamaged();
            flags = kNumberingMarkFlags;
            data = id;
            break;
        }
        case item_kind::kNumberingReference: {
            CNumberingSettings& numbering = Require(pass_.document->GetNumberingSettings(0));
            const StoredNumberingReference& entry = EntryOf(links.NumberingReferences(), n);
            applySize(entry.head.sizeCode);
            TakeLookFonts(links, entry.head, looks);
            const int16_t reference = links.ReferenceNumberOf(n);
            NumberingReference registered;
            // Unlike a mark, a reference without a number of its own is an error and does not fall
            // back to plain text. The sign is tested first, so a negative number never reaches the
            // table.
            if (reference < 0 || numbering.ReadReference(reference, registered) == 0) RaiseDamaged();
            registered.position = position;
            if (numbering.WriteReference(reference, registered) == 0) RaiseDamaged();
            // The area and the store are not set on the registered reference above but handed over
            // separately.
            CLinkRecords::SetNumberingReferenceSource(&numbering, reference, LinkAreaValue(), writer_.StoreId());
            data = reference;
            break;
        }
        default:
            RaiseDamaged();
    }

    // Built after the switch because data may have changed there.
    const char16_t unit = static_cast<char16_t>(data);
    // The item's kind is used directly as the field's kind.
    WriteFieldHeader(item.header.kind, flags, 0, std::span(&unit, 1), item.start, &record, nullptr);
    WriteParamWithAttrs(0, 1, looks);
    ConvertResultText(resultLength);
    conversionFlags_ &= ~import_flag::kFootnoteItem;
    WriteEndMark();
    return reader_.Tell() - item.start;
}

// Fills in the target's half of a page reference link; ConvertLinkItem fills in the place that
// refers to it. A missing table throws, but a number the table does not know only loses its field.
uint32_t CTextImportContext::ConvertPageRefTarget() {
    const ItemAt item = PeekItem();
    CPageRefManager& references =
        Require(pass_.document != nullptr ? pass_.document->GetPageReferSettings(0) : nullptr);
    CTextAttrRecord record;
    MakeItemAttributes(record);
    const StoredItemHeaderEx header = ReadExtendedHeader(item);
    const auto n = static_cast<int16_t>(header.values[4]);
    PageRefLink link;
    if (n >= 0 && references.ReadLink(n, link)) {
        // Taken before the header is written, so that the anchor is the start of the field.
        link.anchorPos = writer_.Tell();
        if (!references.WriteLink(n, link)) RaiseDamaged();
        const char16_t unit = static_cast<char16_t>(n);
        WriteFieldHeader(kPageRefTargetField, kPageRefTargetFlags, 0, std::span(&unit, 1), item.start, &record,
                         nullptr);
        WriteParam(0, 0);
        // The field's text is a single space; whatever else the item stores is skipped below.
        writer_.PutUnitDefault(u' ');
        WriteEndMark();
    }
    // The extended header is already read, so the distance to the item's end is skipped and not
    // the full length.
    SkipWithin(item, item.End() - reader_.Tell());
    return item.header.length;
}

// Writes a field only when the table resolves the stored number. In each other case, a missing
// table included, the item is dropped without an error.
uint32_t CTextImportContext::ConvertNamedRangeItem() {
    const ItemAt item = PeekItem();
    const StoredItemHeaderEx header = ReadExtendedHeader(item);
    CNamedRangeTable* table = pass_.document != nullptr ? pass_.document->GetNamedRangeTable(0) : nullptr;
    uint16_t id = 0;
    uint16_t place = 0;
    // Layout-box texts keep no named ranges.
    if (LinkAreaValue() != 3 && table != nullptr && table->ResolveItemForRecord(header.values[4], id, place) == 1) {
        const bool other = (header.flags2 & kNamedRangeOther) != 0;
        // The last unit is 0 for the other form and 1 for the usual one, matching the choice of
        // flags below.
        const std::array<char16_t, 3> data{id, place, static_cast<char16_t>(other ? 0 : 1)};
        WriteFieldHeader(kNamedRangeField, other ? kNamedRangeOtherFlags : kNamedRangeFlags, 0, data, item.start,
                         nullptr, nullptr);
        WriteParam(0, 0);
        writer_.PutUnitDefault(u' ');
        WriteEndMark();
    }
    SkipWithin(item, item.End() - reader_.Tell());
    return item.header.length;
}

// Fills a note that the table must already hold with its name and window size, then writes the
// field around the result. When anything is refused, the result is skipped too, so none of its
// text appears in the document.
uint32_t CTextImportContext::ConvertNoteItem() {
    const ItemAt item = PeekItem();
    CTextAttrRecord record = CTextAttrRecord::Blank();
    record.Flags |= CTextAttrRecord::kNotBlank;
    record.CharColor = kNoteLooksColour;
    const StoredItemHeaderEx header = ReadExtendedHeader(item);
    // Stored numbers start at 1 and table ids at 0: 1 becomes id 0, and a stored 0 becomes -1,
    // which is rejected below.
    const int32_t id = static_cast<int32_t>(header.values[4]) - 1;
    CNoteTable* notes = pass_.document != nullptr ? pass_.document->GetNoteTable(0) : nullptr;
    // Read before the note is judged, because the result header behind the body is needed on both
    // paths.
    const std::vector<uint8_t> body = ReadWithin(item, header.values[5]);
    // The order matters: the size test guards the reads from the body, and the note must be found
    // before its values are set.
    const bool accepted = notes != nullptr && body.size() >= kNoteBodySize && id >= 0 && notes->Find(id) != nullptr &&
                          notes->SetAnnotator(id, StoredBodyText(std::span(body).first(kNoteNameBytes),
                                                                 Note::kMaxAnnotator)) == 1 &&
                          notes->SetWindowSize(id, plat::LoadLittle<uint32_t>(body.data() + kNoteSizeOffset),
                                               plat::LoadLittle<uint32_t>(body.data() + kNoteSizeOffset + 4)) == 1;
    // Read even for a refused note, since its length is needed to skip the text.
    const uint32_t resultLength = ReadResultHeader(item).values[0] - kStoredResultHeaderSize;
    if (!accepted) {
        SkipWithin(item, resultLength);
        return reader_.Tell() - item.start;
    }
    const char16_t unit = static_cast<char16_t>(id);
    WriteFieldHeader(kNoteField, kNoteFlags, 0, std::span(&unit, 1), item.start, &record, nullptr);
    WriteParam(0, 1);
    ConvertResultText(resultLength);
    WriteEndMark();
    return reader_.Tell() - item.start;
}

}  // namespace vlk
