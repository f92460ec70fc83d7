// The field dispatcher of the stored-text export and the handlers of fields whose item has
// no value body: text-only fields, twin results, kind 7, tab and space widths and frame
// anchors (embedded objects in the text among them). Each exports the field's result text,
// then inserts the stored item's headers in front of it.
#include <algorithm>
#include <array>
#include <vector>

#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "control/core/shell/engine_result_codes.h"
#include "control/layout/line_records.h"
#include "control/layout/pages/area_layout.h"
#include "control/records/stored_field_values.h"
#include "control/records/stored_item_headers.h"
#include "control/records/stored_item_kinds.h"
#include "control/records/stored_text_measure.h"
#include "control/recordstreams/export_field_kinds.h"
#include "control/recordstreams/stored_frame_creation.h"
#include "control/recordstreams/text_export_context.h"
#include "platform/base/exceptions.h"
#include "platform/text/code_page_932.h"

namespace vlk {

// Turns the field item under the reader into stored bytes. ExportField reads the head and picks a
// handler by kind; a handler here may write text through ExportSlot, and where it adds headers
// around that text it notes the writer's offset first and inserts them there afterwards, once the
// length and width are known. The handlers take the reader's position on entry as the start of the
// field, so reading the head must not move it. They leave the reader behind the whole field,
// parameters included, and return the units passed.
uint32_t ExportSlotBits(uint16_t value) {
    // Bit 2 outranks the others: value 6 gives 0x400 alone, while value 0x0C has no bit 2 and
    // gives 0x800 | 0x1000 = 0x1800.
    uint32_t bits = (value & 2u) != 0 ? 0x400u : (value & 4u) != 0 ? 0x800u : 0u;
    if ((value & 2u) == 0) bits |= (value & 8u) != 0 ? 0x1000u : (value & 0x10u) != 0 ? 0x2000u : 0u;
    return bits;
}

// Units are converted one by one, so a unit without a code page 932 form is dropped without
// setting cut; only the byte limit sets it. With limit 3 and two double-byte characters, the
// second would make 4 bytes, so 2 bytes are returned and cut is true.
std::string ExportEightBitText(std::u16string_view units, size_t limit, bool& cut) {
    // Without a NUL, find returns npos, which min turns into the full length.
    const size_t end = std::min(units.find(u'\0'), units.size());
    std::string text;
    cut = false;
    for (size_t i = 0; i < end; ++i) {
        const std::optional<std::string> bytes = plat::Utf16ToCp932(units.substr(i, 1));
        if (!bytes) continue;
        if (text.size() + bytes->size() > limit) {
            cut = true;
            break;
        }
        text += *bytes;
    }
    return text;
}

// Shortens the result that runs from start to the writer's end. The bytes are read back because
// StoredResultFit decides on stored bytes how many of them fit the columns; the rest is deleted
// from the tail, so offsets up to the kept end stay valid.
void CTextExportContext::CutResult(uint32_t start, int32_t columns) {
    const uint32_t written = writer_.Tell() - start;
    std::vector<uint8_t> bytes(written);
    if (writer_.CopyBytes(start, bytes) != written) Raise(engine_result::kBadData);
    const size_t keep = StoredResultFit(bytes, columns);
    writer_.DeleteAt(static_cast<uint32_t>(start + keep), static_cast<uint32_t>(written - keep));
}

int32_t CTextExportContext::ExportField(int32_t /*limit*/) {
    const ExportFieldHead head = ReadFieldHead();
    switch (head.kind) {
    case field_kind::kNumberingMark:
    case field_kind::kNumberingReference:
    case field_kind::kPageReference:
        return ExportListLinkField(head);
    case field_kind::kPageIndex:
        return ExportPageIndexField(head);
    case field_kind::kPageReferenceTarget:
    case field_kind::kFootnoteMark:
    case field_kind::kFootnoteNumber:
        return ExportLinkField(head);
    case field_kind::kHyperLink:
        return ExportHyperLinkField(head);
    case field_kind::kCharacter:
        return ExportCharacterField(head);
    case field_kind::kNumeral:
    case field_kind::kDate:
    case field_kind::kTime:
        return ExportValueField(head);
    case field_kind::kPageNumber:
    case field_kind::kFirstSlotOnly:
    case field_kind::kSlotZeroOnly:
        return ExportTextOnly(head);
    case field_kind::kNamedRange:
        return ExportNamedRange(head);
    case field_kind::kTwin:
        return ExportTwinField(head);
    case field_kind::kKind7:
        return ExportKind7Field(head);
    case field_kind::kTab:
    case field_kind::kSpace:
        return ExportWidthField(head);
    case field_kind::kFrameAnchor:
        return ExportFrameAnchor(head);
    case field_kind::kNote:
        return ExportNoteField(head);
    case field_kind::kDocumentInformation:
        return ExportDocInfoField(head, {});
    case field_kind::kDecoratedRun:
    case field_kind::kDecoratedBorder:
        return ExportDecoratedField(head);
    default:
        // A kind without a handler adds nothing to the output, but its units are still passed and
        // counted.
        return SkipItem();
    }
}

// Writes the slot's text with no item header around it, so the field becomes ordinary text. The
// closing Seek counts from the field's start and so passes further slots as well.
int32_t CTextExportContext::ExportTextOnly(const ExportFieldHead& head) {
    static constexpr int32_t kKind71Lead = 13;
    const int32_t fieldStart = reader_.Tell();
    reader_.Skip(head.itemLength);
    // ExportSlot writes nothing unless a parameter item stands at the reader, so the units kind 71
    // has in front of its slot must be passed first.
    if (head.kind == field_kind::kFirstSlotOnly) reader_.Skip(kKind71Lead);
    uint16_t value = 0;
    ExportSlot(value);
    reader_.Seek(fieldStart + head.codeLength);
    return head.codeLength;
}

// Builds one item from two results. In stored order it is the item header, the extended part, the
// result header and text of slot 1, then the result header and text of slot 0.
int32_t CTextExportContext::ExportTwinField(const ExportFieldHead& head) {
    const int32_t fieldStart = reader_.Tell();
    const uint32_t start = writer_.Tell();
    // PrepareItemRecord changes the record it is given, and the head is const, so it works on a
    // copy.
    CTextAttrRecord record = head.record;
    const uint32_t word = PrepareItemRecord(record, 0xFFFF);
    // Slot 1 is stored first, every character of it at size code 17; then slot 0.
    const int32_t slot0 = fieldStart + head.itemLength;
    reader_.Seek(slot0);
    // Measuring slot 0 does not move the reader; its length is what leads to slot 1 behind it.
    const int32_t slot0Length = SlotLength(-1);
    if (slot0Length == 0) Raise(engine_result::kBadData);
    reader_.Skip(slot0Length);
    uint16_t value = 0;
    // The earlier state of the flag is kept and put back, so a twin exported while the flag was
    // already set does not clear it for the text that follows.
    const uint32_t sizes = conversionFlags_ & kAllSizesHalf;
    conversionFlags_ |= kAllSizesHalf;
    ExportSlot(value);
    conversionFlags_ = (conversionFlags_ & ~kAllSizesHalf) | sizes;
    const uint32_t slot0Start = writer_.Tell();
    reader_.Seek(slot0);
    // This overwrites the value read from slot 1, so the 0x400 flag of the item header depends on
    // slot 0.
    ExportSlot(value);
    reader_.Seek(fieldStart + head.codeLength);
    const uint32_t end = writer_.Tell();
    // Shared bits and widths are taken while only result text lies behind start. Header bytes
    // carry zero words, which would clear every shared bit.
    const uint32_t shared = SharedResultBits(start);
    const int32_t width1 = MeasureStoredText(writer_, start, slot0Start - start, nullptr, nullptr);
    const int32_t width0 = MeasureStoredText(writer_, slot0Start, end - slot0Start, nullptr, nullptr);
    const size_t length = kStoredItemHeaderExSize + 2 * kStoredResultHeaderSize + (end - start);
    if (length > 0xFFFF) Raise(engine_result::kBadData);
    const auto at = static_cast<int32_t>(start);
    // Headers go in from back to front. Inserting at start would move slot 0's text and make
    // slot0Start wrong, so its result header comes first; the later ones all go in at start, each
    // ahead of the one before.
    WriteResultHeader(static_cast<uint16_t>(end - slot0Start + kStoredResultHeaderSize), static_cast<uint16_t>(width0),
                      0, 1024, 1024, static_cast<int32_t>(slot0Start));
    WriteResultHeader(static_cast<uint16_t>(slot0Start - start + kStoredResultHeaderSize),
                      static_cast<uint16_t>(width1), 1, 1024, 1024, at);
    WriteExtendedPart(4, 1, 0, {0, 0, 0, 0, 0xFFFF, 0}, {}, at);
    // The item takes the wider of the two results: widths 6 and 4 give 6.
    const auto width = static_cast<uint16_t>(std::max(width0, width1));
    WriteItemHeader(5, static_cast<uint16_t>(length), width, field_kind::kTwin, 0x128 | ((value & 2u) != 0 ? 0x400u : 0u),
                    word | shared, at);
    return head.codeLength;
}

// The field has a fixed width, taken from its head, and a result that does not fit is refused
// rather than cut.
int32_t CTextExportContext::ExportKind7Field(const ExportFieldHead& head) {
    RefuseNesting(engine_result::kWriteFailed);
    const uint32_t start = writer_.Tell();
    ItemPlan plan;
    plan.word = HeadWord(head);
    plan.width = ItemWidth(head);
    ExportFirstSlot(head);
    // ExportSlot closes the runs that begin inside the result, so a run still open here began
    // before it and would overlap the item.
    if ((conversionFlags_ & kMarkedRunOpen) != 0) Raise(engine_result::kNestedFieldResult);
    // A result exactly as wide as the field passes: with a width of 12 columns, 12 is accepted and
    // 13 raises.
    if (MeasureStoredText(writer_, start, writer_.Tell() - start, nullptr, nullptr) > plan.width)
        Raise(engine_result::kFieldResultTooWide);
    plan.flagByte = 4;
    plan.kind = field_kind::kKind7;
    plan.flags = 0x708;
    plan.word |= SharedResultBits(start);
    InsertItem(start, std::move(plan));
    return head.codeLength;
}

// Writes a width instead of result text. A space field, or a tab inside a table, becomes that many
// space bytes; a tab elsewhere becomes a bare item header carrying the width.
int32_t CTextExportContext::ExportWidthField(const ExportFieldHead& head) {
    static constexpr uint32_t kTabItemFlags = 0x14000;
    // Only the tab is refused inside another field, and that holds in tables too, where it would
    // end as spaces.
    if (head.kind == field_kind::kTab) RefuseNesting(engine_result::kNestedAttributeField);
    const int32_t fieldStart = reader_.Tell();
    const int32_t columns = TabWidth(0);
    reader_.Seek(fieldStart + head.itemLength);
    reader_.Fill();
    CTextAttrRecord record = *reader_.PeekRecord();  // the slot's looks
    const uint32_t word = PrepareItemRecord(record, 0xFFFF);
    reader_.Seek(fieldStart + head.codeLength);
    if (head.kind == field_kind::kSpace || inTable_ != 0) {
        // A negative width becomes no spaces at all. Each space carries the full attribute word,
        // unlike an item header, where only the first byte does.
        const std::vector<uint8_t> spaces(static_cast<size_t>(std::clamp(columns, 0, 0xFFFF)), ' ');
        writer_.PutBytes(spaces, std::vector<uint32_t>(spaces.size(), word));
    } else {
        WriteItemHeader(0, kStoredItemHeaderSize, static_cast<uint16_t>(std::clamp(columns, 0, 0xFFFF)), field_kind::kTab,
                        kTabItemFlags, word, -1);
    }
    return head.codeLength;
}

int32_t CTextExportContext::ExportFrameAnchor(const ExportFieldHead& head) {
    static constexpr int16_t kPlacedFrame = 1;
    static constexpr int16_t kInlineObject = 0;
    static constexpr uint16_t kFigureKind = 4;
    // The frame number is split over two units, low half first: 0x0002 and 0x0001 give 0x10002.
    // Too little data, or a high half from 0x8000 up, gives a negative number and is refused
    // below.
    const int32_t frame = head.data.size() < 2 ? -1 : static_cast<int32_t>(head.data[0] | (head.data[1] << 16));
    if (pass_.frames == nullptr || frame < 0) throw plat::CArchiveException();
    const int16_t type = pass_.frames->GetFrameType(frame);
    const uint16_t kind = pass_.frames->GetFrameKind(frame);
    if (type == kPlacedFrame && kind != kFigureKind) {
        // Placed frames become blank lines or table cells where their tops lie.
        if (pendingFrames_.AddFrame(frame) < 0) Raise(engine_result::kWriteFailed);
        return SkipItem();
    }
    if (type == kInlineObject && kind == CDocFrame::kEmbeddedObject) {
        WriteObjectAnchor(head, frame);
        return SkipItem();
    }
    // Figures go with the drawings: not written yet.
    if (type == kPlacedFrame) Raise(engine_result::kOtherFailure);
    throw plat::CArchiveException();
}

// Stores the object first and writes the anchor item only if that succeeded, so a refused object
// leaves no bytes behind and is just counted.
void CTextExportContext::WriteObjectAnchor(const ExportFieldHead& head, int32_t frame) {
    static constexpr uint8_t kAnchorFlagByte = 5;
    static constexpr uint32_t kAnchorFlags = 0x10022D;
    static constexpr uint32_t kAnchorExtendedFlags = 0x303;
    static constexpr std::array<uint8_t, 8> kAnchorText = {0x2A, 0x20, 0x02, 0x00, 0x40, 0x00, 0x00, 0x00};
    const CALayoutLine* line = area_ != nullptr ? area_->GetLine(currentLine_) : nullptr;
    const FrameRowMetrics row = line != nullptr ? RowMetricsOf(*line) : FrameRowMetrics{};
    // The product is formed in 64 bits so that doubling a large width cannot overflow; a width of
    // 1000 gives 400.
    const int32_t lineWidth = static_cast<int32_t>(int64_t{row.width} * 2 / 5);
    FrameTableEntry entry;
    entry.sortKey = static_cast<uint16_t>(std::clamp(currentLine_, 0, 0xFFFF));
    entry.item.placement = kPlacementByShownSize;
    // The object goes into the object tables; one that cannot be kept leaves its place empty.
    if (!pass_.storeFrame || !pass_.storeFrame(entry, lineWidth / std::max(row.columns, 1), lineWidth, frame)) {
        ++droppedFrames_;
        return;
    }
    // The item names the object's entry and spans the cells the object covers along the line.
    const int64_t along = std::max(pass_.frames->GetWidth(frame), 0);
    // Rounds up, so a partly covered cell counts whole: a width of 25 at a pitch of 10 gives 34 /
    // 10 = 3 cells. Without a pitch the item spans 0 cells.
    const int64_t cells = row.cellPitch > 0 ? (along + row.cellPitch - 1) / row.cellPitch : 0;
    const uint32_t start = writer_.Tell();
    writer_.PutBytes(kAnchorText, std::vector<uint32_t>(kAnchorText.size(), 0));
    ItemPlan plan;
    plan.flagByte = kAnchorFlagByte;
    plan.kind = stored_item_kind::kObjectFrame;
    plan.flags = kAnchorFlags;
    plan.word = HeadWord(head);
    plan.width = static_cast<uint16_t>(std::min<int64_t>(cells, 0xFFFF));
    plan.extended = true;
    plan.extendedFlags = kAnchorExtendedFlags;
    plan.itemNumber = entry.item.index;
    plan.resultValues = {0, 0, 0};
    InsertItem(start, std::move(plan));
}

}  // namespace vlk
