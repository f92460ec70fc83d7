/*
 * Turns a phrase's stored bytes into text-store units by recursive descent. Open binds the stored
 * field and the store, then Convert runs ConvertRun over the whole text, which picks an item,
 * paragraph-header or character routine by the lead byte of each step. Item routines may write
 * field items and call ConvertRun again for the text inside them, so flags_ and depth_ carry the
 * nesting state down. Damage at any depth is thrown, and Convert turns it into a 0 result after
 * taking back what was written.
 */
#include "control/records/phrase_text_reader.h"

#include <algorithm>
#include <array>
#include <new>
#include <optional>
#include <vector>

#include "control/records/field_item_units.h"
#include "control/records/stored_attr_words.h"
#include "control/records/stored_body_text.h"
#include "control/records/stored_chars.h"
#include "control/records/stored_item_headers.h"
#include "control/records/stored_size_codes.h"
#include "control/textstore/text_store.h"
#include "platform/base/exceptions.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr uint32_t kInMarkedRun = 1u << 0;   // inside an item of kind 8
constexpr uint32_t kInTwinResult = 1u << 1;  // inside the first result of an item of kind 5: no size codes

constexpr uint8_t kFontCodeLead = 0x11;
constexpr uint8_t kSizeCodeLead = 0x12;
constexpr uint32_t kAttributeCodeSize = 3;

constexpr uint16_t kTwinResultKind = 5;
constexpr uint16_t kKind7 = 7;
constexpr uint16_t kMarkedRunKind = 8;
constexpr uint16_t kTabItemKind = 9;
constexpr uint16_t kHyperlinkKind = 34;

constexpr uint32_t kTwinResultFlags = 0x2000205;
constexpr uint32_t kKind7Flags = 0x20D;
constexpr uint32_t kTabItemFlags = 0x90000F;
constexpr uint32_t kHyperlinkFlags = 0x110417;
// Extended flag of a kind-5 item that adds 2 to both slot values.
constexpr uint32_t kTwinSlotBit = 0x400;
// The hyperlink field's data: link type, 50 units of link text, a closing 0.
constexpr size_t kHyperlinkDataUnits = 52;
constexpr size_t kHyperlinkTextUnits = 50;
constexpr char16_t kTabUnit = 5;

// Where a damaged phrase stops: the conversion fails and nothing stays in the store.
[[noreturn]] void Damaged() { throw plat::CArchiveException(plat::CArchiveException::genericException); }

// Kept in 16 bits: 120 gives 1200, and 6553 is the largest width whose product still fits.
uint16_t FieldValueOfWidth(uint16_t width) { return static_cast<uint16_t>(width * 10u); }

// The header blocks of an item at the reader, checked against the item's length.
StoredItemHeaderEx PeekExtendedHeader(CStoredTextReader& reader, uint32_t length) {
    // Tested before the peek so that a short item cannot pull in bytes of whatever follows it. The
    // reader must stand at the item's start, which holds because ConvertItem has only peeked at
    // the header.
    if (length < kStoredItemHeaderExSize) Damaged();
    StoredItemHeaderEx header;
    if (ParseItemHeaderEx({reader.PeekByteSpan(kStoredItemHeaderExSize), kStoredItemHeaderExSize}, header) == 0) {
        Damaged();
    }
    return header;
}

// The result length (its 12 header bytes included) of the result header at position, which must
// lie with its whole result before end.
uint32_t ResultLengthAt(CStoredTextReader& reader, uint32_t position, uint32_t end) {
    // The first test keeps the unsigned end - position from wrapping. The reader is left at the
    // result header, so callers seek again before converting text.
    if (position > end || end - position < kStoredResultHeaderSize) Damaged();
    reader.Seek(position);
    StoredResultHeader header;
    if (ParseResultHeader({reader.PeekByteSpan(kStoredResultHeaderSize), kStoredResultHeaderSize}, header) == 0) {
        Damaged();
    }
    const uint32_t length = header.values[0];
    // The lower bound lets callers subtract the header without wrapping: a length of 30 leaves 18
    // bytes of text, and 12 is an empty result.
    if (length < kStoredResultHeaderSize || length > end - position) Damaged();
    return length;
}

constexpr uint16_t kItemBodyLengthIndex = 5;  // extended header bytes 28-29

}  // namespace

CPhraseTextReader::CPhraseTextReader(plat::FontNumbering& numbering) : numbering_(numbering) {}

CPhraseTextReader::~CPhraseTextReader() = default;

int CPhraseTextReader::Open(const CRecordFields* body, uint16_t field, CTextStore* store, PhraseFontRegistrar fonts) {
    flags_ = 0;
    if (store == nullptr || reader_.Open(body, field) == 0) return 0;
    if (!writer_.Attach(store, -1)) {
        reader_.Close();
        return 0;
    }
    store_ = store;
    fonts_ = std::move(fonts);
    return 1;
}

int CPhraseTextReader::ReadName(std::u16string& name, size_t maximum) const {
    return reader_.ReadName(name, maximum);
}

int CPhraseTextReader::Convert() {
    if (store_ == nullptr) return 0;
    // Both marks are taken before the first write, so that a failure can work out what was added:
    // with a count of 200 before and 215 after, 15 units from start are deleted.
    const int32_t start = writer_.Tell();
    const int32_t countBefore = store_->GetCount();
    int result = 1;
    try {
        flags_ = 0;
        depth_ = 0;
        // The length is that of the whole field, so the reader must still stand at 0; from a later
        // position ConvertRun's end check would fail the phrase.
        static_cast<void>(ConvertRun(reader_.Length()));
        writer_.Flush();
    } catch (const plat::CException&) {
        result = 0;
    } catch (const std::bad_alloc&) {
        result = 0;
    }
    if (result == 0) {
        // Units still pending are dropped; those already in the store are taken out again.
        static_cast<void>(writer_.Attach(store_, start));
        const int32_t inserted = store_->GetCount() - countBefore;
        if (inserted > 0) static_cast<void>(store_->DeleteChars(start, inserted));
    }
    reader_.Close();
    static_cast<void>(writer_.Detach());  // nothing pending: cannot raise
    store_ = nullptr;
    return result;
}

// An empty registrar answers -1 too. ConvertChar then leaves the record's font as it was or, for a
// character that needs a standard font, writes a space.
int16_t CPhraseTextReader::RegisterFont(const plat::FontDescription& description) const {
    return fonts_ ? fonts_(description) : int16_t{-1};
}

uint32_t CPhraseTextReader::ConvertRun(uint32_t n) {
    const uint32_t end = reader_.Tell() + n;
    if (end > reader_.Length() || end < n) Damaged();
    while (reader_.Tell() < end) {
        const uint8_t lead = reader_.PeekByte();
        const uint32_t room = end - reader_.Tell();
        const uint32_t consumed = lead == kStoredItemLead        ? ConvertItem(room)
                                  : lead == kStoredParagraphLead ? SkipParagraphHeader(room)
                                                                 : ConvertChar(room);
        // Zero progress would loop forever, and a step beyond room would run into the text behind
        // this run, so either ends the conversion.
        if (consumed == 0 || consumed > room) Damaged();
    }
    return n;
}

uint32_t CPhraseTextReader::SkipParagraphHeader(uint32_t room) {
    if (room < kStoredParagraphHeaderSize) Damaged();
    StoredParagraphHeader header;
    if (ParseParagraphHeader({reader_.PeekByteSpan(kStoredParagraphHeaderSize), kStoredParagraphHeaderSize}, header) ==
        0) {
        Damaged();
    }
    // The stored length counts the header itself, so a smaller one is damage. What follows the
    // header is converted by the same run.
    if (header.length < kStoredParagraphHeaderSize || header.length > room) Damaged();
    reader_.Skip(header.length);
    return header.length;
}

uint32_t CPhraseTextReader::ConvertItem(uint32_t room) {
    if (room < kStoredItemHeaderSize) Damaged();
    const uint32_t start = reader_.Tell();
    StoredItemHeader header;
    if (ParseItemHeader({reader_.PeekByteSpan(kStoredItemHeaderSize), kStoredItemHeaderSize}, header) == 0) Damaged();
    const uint32_t length = header.length;
    if (length < kStoredItemHeaderSize || length > room) Damaged();
    // Nested items recurse through ConvertRun, so the limit bounds stack use: level 64 is accepted
    // and level 65 throws. A throw skips the decrement below, which is why Convert clears depth_
    // before it starts.
    if (++depth_ > kMaxItemNesting) Damaged();
    switch (header.kind) {
        case kTwinResultKind:
            ConvertTwinResult(start, length);
            break;
        case kKind7:
            ConvertKind7(start, length, header.width);
            break;
        case kMarkedRunKind:
            ConvertMarkedRun(start, length);
            break;
        case kTabItemKind:
            ConvertTabItem(header.width);
            break;
        case kHyperlinkKind:
            ConvertHyperlink(start, length);
            break;
        default:
            break;  // skipped whole, nothing written
    }
    --depth_;
    // Lands just behind the item wherever its routine left the reader, and also for skipped kinds
    // and kind 9, which read nothing further.
    reader_.Seek(start + length);
    return length;
}

void CPhraseTextReader::ConvertTwinResult(uint32_t start, uint32_t length) {
    const uint32_t end = start + length;
    const StoredItemHeaderEx header = PeekExtendedHeader(reader_, length);
    // The body lies between the extended header and the first result, and the second result
    // follows the first directly. Both result headers are checked before anything is written.
    const uint32_t first = start + kStoredItemHeaderExSize + header.values[kItemBodyLengthIndex];
    const uint32_t firstLength = ResultLengthAt(reader_, first, end);
    const uint32_t second = first + firstLength;
    static_cast<void>(ResultLengthAt(reader_, second, end));
    const uint16_t slotBits = (header.flags2 & kTwinSlotBit) != 0 ? 2 : 0;

    PutFieldItem(writer_, kTwinResultKind, 0, kTwinResultFlags, {});
    PutParamItem(writer_, 0, static_cast<uint16_t>(1 | slotBits));
    const uint32_t secondText = second + kStoredResultHeaderSize;
    // The second result is written first, so the reader goes forward here and back again for the
    // first one. The second text is taken to run to the item's end.
    reader_.Seek(secondText);
    static_cast<void>(ConvertRun(end - secondText));
    PutEndMark(writer_);

    PutParamItem(writer_, 1, static_cast<uint16_t>(128 | slotBits));
    // Saved and restored instead of cleared, so that an enclosing item's bits survive a nested
    // one.
    const uint32_t outer = flags_;
    flags_ |= kInTwinResult;
    reader_.Seek(first + kStoredResultHeaderSize);
    static_cast<void>(ConvertRun(firstLength - kStoredResultHeaderSize));
    flags_ = outer;
    PutEndMark(writer_);
}

void CPhraseTextReader::ConvertKind7(uint32_t start, uint32_t length, uint16_t width) {
    if (length < kStoredItemHeaderSize + kStoredResultHeaderSize) Damaged();
    PutFieldItem(writer_, kKind7, FieldValueOfWidth(width), kKind7Flags, {});
    PutParamItem(writer_, 0, 3);
    reader_.Seek(start + kStoredItemHeaderSize + kStoredResultHeaderSize);
    static_cast<void>(ConvertRun(length - kStoredItemHeaderSize - kStoredResultHeaderSize));
    PutEndMark(writer_);
}

void CPhraseTextReader::ConvertMarkedRun(uint32_t start, uint32_t length) {
    if (length < kStoredItemHeaderSize + kStoredResultHeaderSize) Damaged();
    // No field item is written for this kind; the flag makes ConvertChar mark the characters it
    // writes, those of nested items included.
    const uint32_t outer = flags_;
    flags_ |= kInMarkedRun;
    reader_.Seek(start + kStoredItemHeaderSize + kStoredResultHeaderSize);
    static_cast<void>(ConvertRun(length - kStoredItemHeaderSize - kStoredResultHeaderSize));
    flags_ = outer;
}

void CPhraseTextReader::ConvertTabItem(uint16_t width) {
    constexpr std::array<char16_t, 5> kTabData = {2, 0, 0, 0, 0};
    PutFieldItem(writer_, kTabItemKind, FieldValueOfWidth(width), kTabItemFlags, kTabData);
    PutParamItem(writer_, 0, 1);
    writer_.PutUnitDefault(kTabUnit);
    PutEndMark(writer_);
}

void CPhraseTextReader::ConvertHyperlink(uint32_t start, uint32_t length) {
    const uint32_t end = start + length;
    const StoredItemHeaderEx header = PeekExtendedHeader(reader_, length);
    const uint32_t bodyLength = header.values[kItemBodyLengthIndex];
    const uint32_t resultText = start + kStoredItemHeaderExSize + bodyLength + kStoredResultHeaderSize;
    // Checked before the vector is sized, so the stated body length cannot claim more memory than
    // the item has bytes.
    if (resultText > end) Damaged();
    std::vector<uint8_t> body(bodyLength);
    reader_.Seek(start + kStoredItemHeaderExSize);
    if (reader_.PeekBytes(body) != bodyLength) Damaged();

    // Zero filling pads short link text and supplies the closing 0: the text takes entries 1 to 50
    // at most, which leaves entry 51 untouched. A body under 2 bytes leaves the link type 0 as
    // well.
    std::array<char16_t, kHyperlinkDataUnits> data{};
    if (bodyLength >= 2) data[0] = plat::LoadLittle<uint16_t>(body.data());
    if (bodyLength > 2) {
        const std::u16string link = StoredBodyText(std::span(body).subspan(2), kHyperlinkTextUnits);
        std::copy(link.begin(), link.end(), data.begin() + 1);
    }
    PutFieldItem(writer_, kHyperlinkKind, 0, kHyperlinkFlags, data);
    PutParamItem(writer_, 0, 1);
    reader_.Seek(resultText);
    static_cast<void>(ConvertRun(end - resultText));
    PutEndMark(writer_);
}

uint32_t CPhraseTextReader::ConvertChar(uint32_t room) {
    // Built anew on each call, so attribute codes apply to the one character they precede and
    // carry nothing over to the next.
    CTextAttrRecord record = CTextAttrRecord::Blank();
    std::optional<plat::FontDescription> font;
    uint32_t used = 0;
    for (;;) {
        if (used >= room) Damaged();
        const uint8_t lead = reader_.PeekByte();
        if (lead != kFontCodeLead && lead != kSizeCodeLead) break;
        if (room - used < kAttributeCodeSize) Damaged();
        const uint16_t operand = plat::LoadLittle<uint16_t>(reader_.PeekByteSpan(kAttributeCodeSize) + 1);
        if (lead == kFontCodeLead) {
            if (std::optional<plat::FontDescription> described = numbering_.DescriptionOf(operand)) {
                const int16_t id = RegisterFont(*described);
                // A font that cannot be registered leaves the record's font as it was, yet its
                // description is still used below to decode the character.
                if (id >= 0) record.Font = static_cast<uint16_t>(id);
                font = std::move(described);
            }
        } else if ((flags_ & kInTwinResult) == 0) {
            ApplySizeCode(operand, record, false);
        }
        // Codes without effect are consumed too, such as a size code inside the first result of
        // kind 5 or a font number with no description.
        reader_.Skip(kAttributeCodeSize);
        used += kAttributeCodeSize;
    }

    StoredChar character;
    character.count = StoredCharLength(reader_.PeekByte());
    if (character.count > room - used) Damaged();
    std::copy_n(reader_.PeekByteSpan(static_cast<uint32_t>(character.count)), character.count, character.bytes.begin());
    // Read while the reader still stands on the character; after the skip it would belong to the
    // next position.
    const uint32_t word = reader_.PeekWord();
    reader_.Skip(static_cast<uint32_t>(character.count));
    used += static_cast<uint32_t>(character.count);

    DecodedStoredChar decoded = DecodeStoredChar(character.View(), font ? &*font : nullptr);
    if (decoded.charClass < 0) return used;
    // A positive class selects a standard font, which replaces a font set by the codes. If that
    // font cannot be had, the unit becomes a space.
    if (decoded.charClass > 0) {
        const std::optional<plat::FontDescription> selected =
            numbering_.StandardFont(static_cast<uint32_t>(decoded.charClass));
        const int16_t id = selected ? RegisterFont(*selected) : int16_t{-1};
        if (id >= 0) {
            record.Font = static_cast<uint16_t>(id);
        } else {
            decoded.unit = u' ';
        }
    }
    if (word != 0 && (word & attr_word::kNotAttributes) == 0) ApplyAttributeWord(character.View(), word, record);
    if ((flags_ & kInMarkedRun) != 0) {
        record.SetProhibitDivide(true, false);
        record.SetCloseness(true, false);
    }
    writer_.PutUnit(decoded.unit, record);
    return used;
}

}  // namespace vlk
