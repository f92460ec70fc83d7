// The writers of stored item headers and the readers of field items in the stored-text export.
#include <algorithm>

#include "control/records/stored_attr_words.h"
#include "control/records/stored_item_headers.h"
#include "control/recordstreams/char_attrs_from_style.h"
#include "control/core/shell/engine_result_codes.h"
#include "control/recordstreams/text_export_context.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_field_access.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

// Reads field items and their parameter slots from the text store and writes the headers of stored
// items. ReadFieldHead and SlotLength check lengths before anything relies on them, and ExportSlot
// sends a slot's text through the general span export with the nesting state raised. The three
// header writers append when the position is negative and otherwise insert at that offset, which
// shifts the bytes behind it. InsertItem combines them around a result already written, so it must
// be called while the writer still stands at the end of that result.
constexpr int32_t kFieldHeadUnits = 8;
// A slot is a parameter item, its text and an end mark, so a slot of 20 units holds 20 - 7 - 5 = 8
// units of text.
constexpr int32_t kParamItemUnits = 7;
constexpr int32_t kEndMarkUnits = 5;
constexpr uint32_t kFieldWidthInPitches = 0x10;

}  // namespace

CTextStore& CTextExportContext::ReaderStore() {
    CTextStore* store = reader_.Store();
    if (store == nullptr) Raise(engine_result::kBadData);
    return *store;
}

// Collects what the handlers need without moving the reader from the item's first unit, since they
// take that position as the field's start.
ExportFieldHead CTextExportContext::ReadFieldHead() {
    CTextFieldAccess fields(&ReaderStore(), pass_.document);
    const int32_t at = reader_.Tell();
    FieldHeader header;
    const int32_t itemLength = fields.GetFieldInt(at);
    const int32_t codeLength = fields.GetFieldCodeLength(at);
    // The code length covers the item and its parameters, so it can't be below the item length.
    // The data length must be tested here, before it is cast to an unsigned size for the resize.
    if (fields.ReadFieldHeader(at, header) != 1 || itemLength < kFieldHeadUnits || codeLength < itemLength ||
        header.dataLength < 0)
        Raise(engine_result::kBadData);
    ExportFieldHead head;
    head.kind = header.kind;
    head.value = header.word;
    head.flags = header.flags;
    head.itemLength = itemLength;
    head.codeLength = codeLength;
    head.data.resize(static_cast<size_t>(header.dataLength));
    if (header.dataLength > 0 && fields.ReadFieldData(at, head.data.data(), header.dataLength) != header.dataLength)
        Raise(engine_result::kBadData);
    reader_.Fill();
    head.record = *reader_.PeekRecord();
    return head;
}

// Passes a field with its parameters, or any other item by its own length when there is no code
// length. A length of 0 raises, as the reader would otherwise stay on the same item.
int32_t CTextExportContext::SkipItem() {
    CTextFieldAccess fields(&ReaderStore(), pass_.document);
    const int32_t at = reader_.Tell();
    int32_t length = fields.GetFieldCodeLength(at);
    if (length < 0) length = fields.GetItemLength(at);
    if (length <= 0) Raise(engine_result::kBadData);
    reader_.Skip(length);
    return length;
}

// Measures the slot at position, or at the reader when position is negative, and leaves the reader
// where it is. 0 means that no slot is there; a slot shorter than its frame of 12 units raises.
int32_t CTextExportContext::SlotLength(int32_t position) {
    CTextFieldAccess fields(&ReaderStore(), pass_.document);
    const int32_t at = position < 0 ? reader_.Tell() : position;
    if (!fields.IsParamItemAt(at)) return 0;
    const int32_t length = fields.GetParamLength(at);
    if (length < kParamItemUnits + kEndMarkUnits) Raise(engine_result::kBadData);
    return length;
}

// Writes the text of the slot at the reader and passes the slot whole. The nesting flags, the
// converting state and the depth are changed for the inner export only and put back after it, so
// slots can nest. Without a slot nothing is written, value is 0 and the reader stays.
int32_t CTextExportContext::ExportSlot(uint16_t& value) {
    static constexpr int32_t kResultDepth = 42;
    const int32_t length = SlotLength(-1);
    value = 0;
    if (length == 0) return 0;
    // A kind-8 run that ends within the slot closes first, so that runs and items nest.
    if (MarkedRunEndsIn(length) == 1) CloseMarkedRun(writer_.Tell() - static_cast<uint32_t>(runStart_));
    const char16_t* item = reader_.PeekUnitSpan(kParamItemUnits);
    // The value lies in the parameter item itself, so it is taken before the reader passes that
    // item.
    value = static_cast<uint16_t>(item[5]);
    reader_.Skip(kParamItemUnits);
    const int32_t text = length - kParamItemUnits - kEndMarkUnits;
    const uint32_t slotStart = writer_.Tell();
    const uint32_t nesting = nestingFlags_;
    const int32_t convertingResult = convertingResult_;
    nestingFlags_ |= kNestFieldResult;
    convertingResult_ = 1;
    depthOffset_ += kResultDepth;
    if (text > 0) ExportSpan(text);
    depthOffset_ -= kResultDepth;
    convertingResult_ = convertingResult;
    nestingFlags_ = nesting;
    // A run opened inside the result ends with it.
    if ((conversionFlags_ & kMarkedRunOpen) != 0 && runStart_ >= slotStart)
        CloseMarkedRun(writer_.Tell() - static_cast<uint32_t>(runStart_));
    reader_.Skip(kEndMarkUnits);
    return length;
}

// Exports the first slot and passes all others unread. A field without a slot writes nothing and
// returns 0.
uint16_t CTextExportContext::ExportFirstSlot(const ExportFieldHead& head) {
    const int32_t fieldStart = reader_.Tell();
    reader_.Skip(head.itemLength);
    uint16_t value = 0;
    ExportSlot(value);
    reader_.Seek(fieldStart + head.codeLength);
    return value;
}

uint32_t CTextExportContext::HeadWord(const ExportFieldHead& head) {
    CTextAttrRecord record = head.record;
    return PrepareItemRecord(record, 0xFFFF);
}

// Raises the caller's own code when an enclosing field kind is open; the kNestRunAllowed bits
// alone do not count.
void CTextExportContext::RefuseNesting(int32_t code) {
    if ((nestingFlags_ & kNestFieldKinds & ~kNestRunAllowed) != 0) Raise(code);
}

uint16_t CTextExportContext::ItemWidth(const ExportFieldHead& head) {
    // The division drops the remainder: a value of 125 gives 12 columns.
    if ((head.flags & kFieldWidthInPitches) == 0) return static_cast<uint16_t>(head.value / 10);
    // The value is divided by the line's pitch instead, so a line without a positive pitch raises
    // before it becomes a divisor.
    const int32_t halfPitch = LinePitch();
    if (halfPitch <= 0) Raise(engine_result::kBadData);
    return static_cast<uint16_t>(std::min<int32_t>(head.value / halfPitch, 0xFFFF));
}

uint32_t CTextExportContext::WriteItemHeader(uint8_t flagByte, uint16_t length, uint16_t width, uint16_t kind,
                                             uint32_t flags, uint32_t word, int32_t position) {
    StoredItemHeader header;
    header.itemByte = flagByte;
    header.length = length;
    header.width = width;
    header.kind = kind;
    header.flags = flags & kStoredItemFlagMask;
    std::array<uint8_t, kStoredItemHeaderSize> bytes{};
    FormatItemHeader(header, bytes);
    std::array<uint32_t, kStoredItemHeaderSize> words{};
    // Only the first header byte carries the attribute word; the others stay 0.
    words[0] = word;
    if (position < 0)
        writer_.PutBytes(bytes, words);
    else
        writer_.InsertAt(static_cast<uint32_t>(position), bytes, words);
    return kStoredItemHeaderSize;
}

// Writes what follows the plain header in an extended one, then the body. The plain part comes
// from WriteItemHeader and must end up directly in front: when appending, call that first; when
// inserting at one offset, call it last.
uint32_t CTextExportContext::WriteExtendedPart(uint32_t extendedFlags, uint8_t byte16, uint8_t byte17,
                                               std::array<uint16_t, 6> values, std::span<const uint8_t> body,
                                               int32_t position) {
    StoredItemHeaderEx header;
    header.flags2 = extendedFlags;
    header.extra1 = byte16;
    header.extra2 = byte17;
    // The last value is always the body's size, whatever the caller passed in its place.
    values[5] = static_cast<uint16_t>(body.size());
    header.values = values;
    std::array<uint8_t, kStoredItemHeaderExSize> full{};
    FormatItemHeaderEx(header, full);
    // The full extended header is formatted and its leading plain part dropped, so that this part
    // is not stored twice.
    std::vector<uint8_t> bytes(full.begin() + kStoredItemHeaderSize, full.end());
    bytes.insert(bytes.end(), body.begin(), body.end());
    const std::vector<uint32_t> words(bytes.size(), 0);
    if (position < 0)
        writer_.PutBytes(bytes, words);
    else
        writer_.InsertAt(static_cast<uint32_t>(position), bytes, words);
    return static_cast<uint32_t>(bytes.size());
}

// The length is stored as given, so callers must count the result header itself in it along with
// the text.
uint32_t CTextExportContext::WriteResultHeader(uint16_t length, uint16_t width, uint16_t third, uint16_t fourth,
                                               uint16_t fifth, int32_t position) {
    StoredResultHeader header;
    header.byte1 = kStoredItemLead;
    header.byte2 = 0x80;
    header.values = {length, width, third, fourth, fifth};
    std::array<uint8_t, kStoredResultHeaderSize> bytes{};
    FormatResultHeader(header, bytes);
    const std::array<uint32_t, kStoredResultHeaderSize> words{};
    if (position < 0)
        writer_.PutBytes(bytes, words);
    else
        writer_.InsertAt(static_cast<uint32_t>(position), bytes, words);
    return kStoredResultHeaderSize;
}

// Resolves the record against its style and returns the attribute word, changing the record on the
// way. A styleId of 0xFFFF means the record's own style; if the style is not found, the word comes
// from the record as it stands.
uint32_t CTextExportContext::PrepareItemRecord(CTextAttrRecord& record, uint16_t styleId) {
    const uint16_t id = styleId != 0xFFFF ? styleId : record.StyleFormatId;
    CTextLayoutStyle style;
    if (!TextStyleOf(id, style)) return AttributeWordWithStyles(record);
    ResolveCharAttrs(u' ', style, record);
    // Bold and italic that neither the record nor the style sets come from the stored font the
    // style's font maps to, so that the item shows the emphasis of its font.
    const bool boldUnset = record.GetSwitch(CTextAttrRecord::kBoldShift) == 0;
    const bool italicUnset = record.GetSwitch(CTextAttrRecord::kItalicShift) == 0;
    uint16_t fontWord = 0;
    // The font is looked up only when one of the two switches is still unset, and a switch that is
    // already set is never overridden.
    const plat::FontDescription* font = boldUnset || italicUnset ? SymbolTableOf(record, fontWord) : nullptr;
    if (font != nullptr) {
        if (boldUnset) record.SetBold(font->weight >= plat::kBoldThreshold);
        if (italicUnset) record.SetItalic(font->italic != 0);
    }
    return AttributeWordWithStyles(record);
}

// Finds which of the bits 0x10 and 0x40 every byte from start to the writer's end carries: words
// 0x50 and 0x10 give 0x10. An empty result or a short read gives 0.
uint32_t CTextExportContext::SharedResultBits(uint32_t start) {
    const uint32_t end = writer_.Tell();
    if (end <= start) return 0;
    std::vector<uint32_t> words(end - start);
    if (writer_.ReadWordsAt(start, words) != words.size()) return 0;
    uint32_t shared = 0x10 | 0x40;
    for (const uint32_t word : words) shared &= word;
    return shared;
}

// Puts the headers in front of the result that begins at start. All go in at the same offset, so
// the last one written ends up first: item header, extended part with body, result header, result.
void CTextExportContext::InsertItem(uint32_t start, ItemPlan plan) {
    const uint32_t resultBytes = writer_.Tell() - start;
    size_t length = kStoredItemHeaderSize + resultBytes;
    if (plan.extended) length += kStoredItemHeaderExSize - kStoredItemHeaderSize + plan.body.size();
    if (plan.result) length += kStoredResultHeaderSize;
    // Both lengths are stored in 16 bits, so they are tested before the casts below and before
    // anything is inserted.
    if (length > 0xFFFF || resultBytes + kStoredResultHeaderSize > 0xFFFF) Raise(engine_result::kBadData);
    const auto at = static_cast<int32_t>(start);
    if (plan.result)
        WriteResultHeader(static_cast<uint16_t>(resultBytes + kStoredResultHeaderSize), plan.width,
                          plan.resultValues[0], plan.resultValues[1], plan.resultValues[2], at);
    if (plan.extended)
        WriteExtendedPart(plan.extendedFlags, 0, 0, {0, 0, 0, 0, plan.itemNumber, 0}, plan.body, at);
    WriteItemHeader(plan.flagByte, static_cast<uint16_t>(length), plan.width, plan.kind, plan.flags, plan.word, at);
}

}  // namespace vlk
