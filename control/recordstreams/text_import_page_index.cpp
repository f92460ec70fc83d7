// Page-index entries and decorated runs on load. Neither item carries its text: the run of
// characters after it whose attribute words have the key bit is its text. The item opens its
// field and leaves slot 0 open; FlushPageIndex, called before every character and item, at
// every paragraph and at the end marks of enclosing items, closes it once the run ends. A
// page-index key then becomes its entry's word, and the entry's reading follows in slot 1.

#include <algorithm>
#include <vector>

#include "control/links/page_index_manager.h"
#include "control/records/page_index_key.h"
#include "control/records/stored_chars.h"
#include "control/records/stored_item_kinds.h"
#include "control/recordstreams/import_conversion_flags.h"
#include "control/recordstreams/stored_item_bodies.h"
#include "control/recordstreams/text_import_context.h"
#include "control/textstore/text_document.h"
#include "platform/base/exceptions.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

namespace item_kind = stored_item_kind;

constexpr uint16_t kPageIndexField = 17;
constexpr uint32_t kPageIndexFlags = 0x3A7;
constexpr uint32_t kDecoratedRunFlags = 0x10C27;
// Attribute-word bit of the characters of a key run.
constexpr uint32_t kKeyBit = 0x4000;
// Units of the key text read back from the document text at most.
constexpr int32_t kMaxKeyUnits = 512;
// Elements a look-ahead passes over before it gives the run up: a run of items without text
// cannot make each flush walk the rest of the text.
constexpr uint32_t kMaxLookAheadSteps = 256;

// Attribute codes before a character: a font code and a size code, three bytes each.
constexpr uint8_t kFontCodeLead = 0x11;
constexpr uint8_t kSizeCodeLead = 0x12;
constexpr uint32_t kAttributeCodeSize = 3;
constexpr uint32_t kItemBodyLengthOffset = 28;

}  // namespace

// Opens the field for a key run and returns the item's length, but writes nothing when no key
// character follows. The entry itself is not added here: number, output position, key start and
// the place of the reading wait in members until ClosePageIndexKey uses them.
uint32_t CTextImportContext::ConvertPageIndexItem() {
    const ItemAt item = PeekItem();
    if (itemDepth_ > 1) pageIndexNested_ = true;
    CTextAttrRecord record;
    MakeItemAttributes(record, false);
    const int32_t position = writer_.Tell();
    const StoredItemHeaderEx header = ReadExtendedHeader(item);
    CPageIndexManager* index = pass_.document != nullptr ? pass_.document->GetPageIndexLinks(1) : nullptr;
    if (index == nullptr) RaiseDamaged();
    // The reading stands right after the extended header. It is skipped now and its offset and
    // length are kept, because its text belongs in slot 1, which cannot open before the key in
    // slot 0 is complete.
    const uint32_t readingAt = reader_.Tell();
    const uint32_t readingLength = header.values[5];
    SkipWithin(item, readingLength);
    SkipWithin(item, item.End() - reader_.Tell());
    // Without a key run there is neither field nor entry.
    if (reader_.Tell() >= WindowEnd() || (reader_.PeekWord() & kKeyBit) == 0) {
        pageIndexNested_ = false;
        return item.header.length;
    }
    const int32_t number = index->NextNumber();
    if (number <= 0) RaiseDamaged();
    if ((conversionFlags_ & import_flag::kRunWaitsForText) != 0) CloseOpenRun();

    // The number is split into two units, low half first: 70000 gives 4464 and 1.
    const std::array<char16_t, 5> data{static_cast<char16_t>(number & 0xFFFF), static_cast<char16_t>(number >> 16), 1,
                                       0, 0};
    WriteFieldHeader(kPageIndexField, kPageIndexFlags, 0, data, item.start, &record, nullptr);
    WriteParam(0, 1);
    // Both flags together mark a key run. A decorated run sets kRunWaitsForText alone, and
    // FlushPageIndex and CloseOpenRun tell the two apart by kCollectKey.
    conversionFlags_ |= import_flag::kRunWaitsForText | import_flag::kCollectKey;
    pageIndexEntry_ = number;
    pageIndexPosition_ = position;
    // Taken after the field header and the slot opening, so that the units read back from here
    // begin with the key text and not with the field's own units.
    pageIndexKeyStart_ = writer_.Tell();
    pageIndexReadingAt_ = static_cast<int32_t>(readingAt);
    pageIndexReadingLength_ = static_cast<int32_t>(readingLength);
    keyChars_ = 0;
    return item.header.length;
}

// Opens a decoration field around the characters that follow. Unlike a page-index item, it does
// not look for a key character first, so the field is written even when the run turns out to be
// empty.
uint32_t CTextImportContext::ConvertDecoratedRun() {
    const ItemAt item = PeekItem();
    const StoredItemHeaderEx header = ReadExtendedHeader(item);
    if (itemDepth_ > 1) {
        // Inside another item's result the run stays plain text.
        SkipWithin(item, item.End() - reader_.Tell());
        return item.header.length;
    }
    const std::vector<uint8_t> body = ReadWithin(item, header.values[5]);
    SkipWithin(item, item.End() - reader_.Tell());
    if ((conversionFlags_ & import_flag::kRunWaitsForText) != 0) CloseOpenRun();
    const uint16_t field = item.header.kind == item_kind::kDecoratedRun ? kUnderDecorationField : kStrikeDecorationField;
    // The attribute word of the first character after the item goes into the field data. At the
    // window's end there is no such character and 0 stands in for it.
    const uint32_t firstWord = reader_.Tell() < WindowEnd() ? reader_.PeekWord() : 0;
    const auto data = DecoratedRunData(field, body, firstWord);
    if (!data) RaiseDamaged();
    WriteFieldHeader(field, kDecoratedRunFlags, 0, *data, item.start, nullptr, nullptr);
    WriteParam(0, 1);
    conversionFlags_ |= import_flag::kRunWaitsForText;
    return item.header.length;
}

// Closes the waiting run unless it goes on at the reader's position; without a waiting run it does
// nothing. A nonzero force ends a run even though the next character has the key bit. A decorated
// run stays open while itemDepth_ is not 0, forced or not, so its end mark is not written inside
// another item's result.
void CTextImportContext::FlushPageIndex(int32_t force) {
    if ((conversionFlags_ & import_flag::kRunWaitsForText) == 0) return;
    if ((conversionFlags_ & import_flag::kCollectKey) != 0) {
        if (PageIndexKeyGoesOn(force)) return;
    } else if (itemDepth_ != 0 ||
               (force == 0 && reader_.Tell() < WindowEnd() && (reader_.PeekWord() & kKeyBit) != 0)) {
        return;
    }
    CloseOpenRun();
}

// A key run gets two end marks: ClosePageIndexKey writes the one for slot 0 and opens slot 1, and
// the one written here closes slot 1. A decorated run has slot 0 alone and gets just this one. The
// key must therefore be closed before the mark is written.
void CTextImportContext::CloseOpenRun() {
    if ((conversionFlags_ & import_flag::kCollectKey) != 0) ClosePageIndexKey();
    WriteEndMark();
    conversionFlags_ &= ~import_flag::kRunWaitsForText;
}

// Looks ahead from the reader's position for the first thing that has text and decides by it: a
// character by its key bit, an item by its whole result. Paragraph headers and items without a
// result are passed over. Reaching the end of the text or the step limit means that the run is
// over. The search goes up to the reader's full length, not just to the window's end.
bool CTextImportContext::PageIndexKeyGoesOn(int32_t force) {
    const uint32_t back = reader_.Tell();
    const uint32_t textEnd = reader_.Length();
    uint32_t at = back;
    // A local copy, so looking ahead does not count towards keyChars_ the characters that have yet
    // to be converted.
    uint32_t counted = keyChars_;
    bool goesOn = false;
    for (uint32_t step = 0; step < kMaxLookAheadSteps && at < textEnd; ++step) {
        const uint8_t lead = *StoredBytesAt(at, 1);
        if (lead == kStoredParagraphLead) {
            if (textEnd - at < kStoredParagraphHeaderSize) break;
            const uint16_t length = plat::LoadLittle<uint16_t>(StoredBytesAt(at, kStoredParagraphHeaderSize) + 2);
            if (length < kStoredParagraphHeaderSize || length > textEnd - at) break;
            at += length;
            continue;
        }
        if (lead != kStoredItemLead) {
            // StoredBytesAt has left the reader at this character, so PeekWord gives its attribute
            // word. The character itself counts as one more: with keyChars_ already at
            // kMaxKeyChars the run ends before it.
            goesOn = (reader_.PeekWord() & kKeyBit) != 0 && force == 0 && counted + 1 <= kMaxKeyChars;
            break;
        }
        StoredItemHeader header;
        if (ParseItemHeader({StoredBytesAt(at, kStoredItemHeaderSize), kStoredItemHeaderSize}, header) == 0 ||
            header.length < kStoredItemHeaderSize || header.length > textEnd - at) {
            RaiseDamaged();
        }
        const uint16_t k = header.kind;
        // These items start a run of their own, so the waiting key run ends before them whatever
        // force says.
        if (k == item_kind::kPageIndexEntry || k == item_kind::kDecoratedRun || k == item_kind::kDecoratedRun2) break;
        if (force == 0 && ((k >= item_kind::kCharacter && k <= item_kind::kTime) || k == item_kind::kDocInfo)) break;
        // The item's result, when it has one, must be key text throughout.
        const ResultSpan result = ResultOfItem(at, header);
        if (result.start < result.end) {
            // Force is not asked here: an item whose result is key text throughout keeps the run
            // open even on a forced flush.
            goesOn = KeyResultGoesOn(result.start, result.end, counted);
            break;
        }
        at += header.length;
    }
    // The look-ahead moved the reader through StoredBytesAt, and the callers go on converting from
    // where they stood.
    reader_.Seek(back);
    return goesOn;
}

// Gives the stored range of an item's result text without its header, or an empty range when the
// item has none or its lengths do not fit inside it. A real start lies past an item header and a
// result header, so start 0 can stand for no result.
CTextImportContext::ResultSpan CTextImportContext::ResultOfItem(uint32_t at, const StoredItemHeader& header) {
    const uint32_t itemEnd = at + header.length;
    // A result header at p whose result lies inside the item.
    const auto resultAt = [&](uint32_t p) -> ResultSpan {
        if (p > itemEnd || itemEnd - p < kStoredResultHeaderSize) return {};
        const uint16_t length = plat::LoadLittle<uint16_t>(StoredBytesAt(p, kStoredResultHeaderSize) + 2);
        if (length < kStoredResultHeaderSize || length > itemEnd - p) return {};
        return {p + static_cast<uint32_t>(kStoredResultHeaderSize), p + length};
    };
    // In these two kinds the result header follows the plain item header directly. The other kinds
    // have an extended header and a body in between, and the body's length is read from the
    // extended header.
    if (header.kind == item_kind::kKind7 || header.kind == item_kind::kMarkedRun) return resultAt(at + kStoredItemHeaderSize);
    if (header.length < kStoredItemHeaderExSize) return {};
    const uint8_t* extended = StoredBytesAt(at, kStoredItemHeaderExSize);
    uint32_t p = at + kStoredItemHeaderExSize + uint32_t{plat::LoadLittle<uint16_t>(extended + kItemBodyLengthOffset)};
    // Two results stand one after the other and the second one counts. An empty first result still
    // has a start other than 0, so the second is found behind it.
    if (header.kind == item_kind::kTwinResult) {
        const ResultSpan first = resultAt(p);
        if (first.start == 0) return {};
        p = first.end;
    }
    return resultAt(p);
}

// Besides returning the bytes it leaves the reader at position, which the PeekWord calls after it
// depend on. The range test subtracts instead of adding, so a large n cannot wrap round.
const uint8_t* CTextImportContext::StoredBytesAt(uint32_t position, uint32_t n) {
    if (position > reader_.Length() || reader_.Length() - position < n) RaiseDamaged();
    reader_.Seek(position);
    return reader_.PeekByteSpan(n);
}

// True when the characters in the range all have the key bit and fit in the count, which goes on
// from the caller's. Nested items are stepped over whole, without a look at their own results, but
// a page-index entry among them ends the key run. Font and size codes are not characters: they are
// neither tested nor counted.
bool CTextImportContext::KeyResultGoesOn(uint32_t position, uint32_t end, uint32_t& counted) {
    for (uint32_t at = position; at < end;) {
        const uint8_t lead = *StoredBytesAt(at, 1);
        if (lead == kStoredItemLead || lead == kStoredParagraphLead) {
            const uint32_t headSize = lead == kStoredItemLead ? kStoredItemHeaderSize : kStoredParagraphHeaderSize;
            if (end - at < headSize) return false;
            const uint8_t* head = StoredBytesAt(at, headSize);
            if (lead == kStoredItemLead && plat::LoadLittle<uint16_t>(head + 6) == item_kind::kPageIndexEntry) return false;
            const uint16_t length = plat::LoadLittle<uint16_t>(head + 2);
            if (length < headSize || length > end - at) return false;
            at += length;
            continue;
        }
        if (lead == kFontCodeLead || lead == kSizeCodeLead) {
            at += kAttributeCodeSize;
            continue;
        }
        if ((reader_.PeekWord() & kKeyBit) == 0 || ++counted > kMaxKeyChars) return false;
        at += static_cast<uint32_t>(StoredCharLength(lead));
    }
    return true;
}

// Finishes the key in a fixed order: read the key text back, close slot 0, open slot 1, convert
// the reading into it, add the entry. The members hold -1 while no key is open, so a call without
// an open key raises.
void CTextImportContext::ClosePageIndexKey() {
    CPageIndexManager* index = pass_.document != nullptr ? pass_.document->GetPageIndexLinks(1) : nullptr;
    if (pageIndexEntry_ < 0 || pageIndexKeyStart_ < 0 || pageIndexReadingAt_ < 0 || pageIndexReadingLength_ < 0 ||
        index == nullptr) {
        RaiseDamaged();
    }
    PageIndexEntry entry;
    entry.number = pageIndexEntry_;
    entry.pos = pageIndexPosition_;
    // Measured before the end mark is written, so the mark is not part of the word. A key of 600
    // units is read back up to 512; an empty one leaves the entry's word as it was constructed.
    const int32_t keyUnits = std::min(writer_.Tell() - pageIndexKeyStart_, kMaxKeyUnits);
    if (keyUnits > 0) {
        std::u16string units(static_cast<size_t>(keyUnits), u'\0');
        units.resize(writer_.ReadUnitsAt(pageIndexKeyStart_, units));
        entry.word = PageIndexKeyOf(units, PageIndexEntry::kMaxUnits);
    }
    conversionFlags_ &= ~import_flag::kCollectKey;
    WriteEndMark();
    // Slot 1 is opened even when there is no reading, since CloseOpenRun writes the mark that
    // closes it in either case.
    WriteParam(1, 0);
    if (pageIndexReadingLength_ > 0) {
        const int32_t readingStart = writer_.Tell();
        const uint32_t back = reader_.Seek(static_cast<uint32_t>(pageIndexReadingAt_));
        // With this flag cleared, the FlushPageIndex calls made while the reading is converted
        // return at once. Otherwise they could close the field in the middle of its reading.
        conversionFlags_ &= ~import_flag::kRunWaitsForText;
        ConvertResultText(static_cast<uint32_t>(pageIndexReadingLength_));
        // Back to where the run ended, so that conversion goes on there and not behind the
        // reading.
        reader_.Seek(back);
        const int32_t readingUnits = std::min(writer_.Tell() - readingStart, kMaxKeyUnits);
        if (readingUnits > 0) {
            std::u16string units(static_cast<size_t>(readingUnits), u'\0');
            units.resize(writer_.ReadUnitsAt(readingStart, units));
            entry.reading = PageIndexKeyOf(units, PageIndexEntry::kMaxUnits);
        }
    }
    if (index->AddEntry(entry) != 1) RaiseDamaged();
    pageIndexNested_ = false;
    pageIndexEntry_ = pageIndexPosition_ = pageIndexKeyStart_ = -1;
    pageIndexReadingAt_ = pageIndexReadingLength_ = -1;
}

}  // namespace vlk
