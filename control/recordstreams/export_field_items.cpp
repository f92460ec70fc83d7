// The field dispatcher of the stored-text export and the handlers of the field kinds: each
// exports the field's result text, then inserts the stored item's headers in front of it.
#include <algorithm>
#include <string>

#include "control/links/footnote_manager.h"
#include "control/links/note_table.h"
#include "control/records/link_code_client.h"
#include "control/frames/doc_frame_table.h"
#include "control/records/stored_field_values.h"
#include "control/records/stored_item_headers.h"
#include "control/records/stored_text_measure.h"
#include "control/core/shell/engine_result_codes.h"
#include "control/recordstreams/text_export_context.h"
#include "control/textstore/text_document.h"
#include "platform/base/exceptions.h"
#include "platform/modules/link_code_library.h"
#include "platform/text/code_page_932.h"

namespace vlk {

namespace {

constexpr uint32_t kFieldWidthMeasured = 1u << 24;
constexpr int32_t kHyperLinkColumns = 31;
constexpr size_t kHyperLinkBodySize = 104;
constexpr size_t kLinkCodeTextBytes = 100;
constexpr size_t kLinkStringBytes = 102;
constexpr uint16_t kLinkCodeType = 10;

// Field kinds and the stored kinds they become.
namespace field_kind {
constexpr uint16_t kTwin = 5;
constexpr uint16_t kKind7 = 7;
constexpr uint16_t kTab = 9;
constexpr uint16_t kSpace = 21;
constexpr uint16_t kNote = 25;
constexpr uint16_t kFrameAnchor = 48;
constexpr uint16_t kPageReferenceTarget = 12;
constexpr uint16_t kFootnoteMark = 14;
constexpr uint16_t kFootnoteNumber = 15;
constexpr uint16_t kHyperLink = 34;
constexpr uint16_t kCharacter = 49;
constexpr uint16_t kNumeral = 50;
constexpr uint16_t kDate = 51;
constexpr uint16_t kTime = 52;
constexpr uint16_t kPageNumber = 53;
constexpr uint16_t kDocumentInformation = 54;
constexpr uint16_t kDecoratedRun = 65;
constexpr uint16_t kDecoratedBorder = 66;
constexpr uint16_t kNamedRange = 69;
constexpr uint16_t kFirstSlotOnly = 71;
constexpr uint16_t kSlotZeroOnly = 72;
}  // namespace field_kind

// Item-flag bits of fields 49-52 from the value of slot 0's parameter item.
uint32_t SlotBits(uint16_t value) {
    uint32_t bits = (value & 2u) != 0 ? 0x400u : (value & 4u) != 0 ? 0x800u : 0u;
    if ((value & 2u) == 0) bits |= (value & 8u) != 0 ? 0x1000u : (value & 0x10u) != 0 ? 0x2000u : 0u;
    return bits;
}

// The 8-bit form of units up to the first NUL, cut at a whole character within limit bytes;
// cut is set when something was left out.
std::string EightBitText(std::u16string_view units, size_t limit, bool& cut) {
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

}  // namespace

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
    // Numbering and page-reference links and the page index have a stored form that this
    // export does not write yet.
    case field_kind::kNote:
        return ExportNoteField(head);
    case field_kind::kDocumentInformation:
        return ExportDocInfoField(head, {});
    case field_kind::kDecoratedRun:
    case field_kind::kDecoratedBorder:
        return ExportDecoratedField(head);
    case 10: case 11: case 13: case 17:
        Raise(engine_result::kOtherFailure);
    default:
        return SkipItem();
    }
}

int32_t CTextExportContext::ExportLinkField(const ExportFieldHead& head) {
    RefuseNesting(head.kind == field_kind::kPageReferenceTarget ? engine_result::kWriteFailed
                                                                 : engine_result::kListFieldNotKept);
    const int32_t fieldStart = reader_.Tell();
    CFootnoteManager* footnotes = pass_.document != nullptr ? pass_.document->GetFootnoteSettings(1) : nullptr;
    if (footnotes == nullptr) throw plat::CArchiveException();
    FootnoteLink probe;
    const int32_t offset = footnotes->ReadLink(0, probe) == 1 ? 1 : 0;
    const auto link = static_cast<int16_t>(head.FirstData());
    const uint32_t start = writer_.Tell();
    ItemPlan plan;
    plan.kind = head.kind;
    plan.extended = true;
    CTextAttrRecord record = head.record;
    plan.word = PrepareItemRecord(record, footnotes->GetStyleId(head.kind));
    reader_.Skip(head.itemLength);
    if (head.kind == field_kind::kPageReferenceTarget) {
        plan.flagByte = 1;
        plan.flags = 0x4020;
        plan.extendedFlags = 0x1902;
        plan.itemNumber = static_cast<uint16_t>(link);
        plan.result = false;
        reader_.Seek(fieldStart + head.codeLength);
        InsertItem(start, std::move(plan));
        return head.codeLength;
    }
    if (head.kind == field_kind::kFootnoteNumber && link < 0) {
        static constexpr uint8_t kNote[] = {'N', 'O', 'T', 'E'};
        writer_.PutBytesZeroWords(kNote);
        plan.itemNumber = 0;
    } else {
        uint16_t value = 0;
        ExportSlot(value);
        plan.itemNumber = static_cast<uint16_t>(link + offset);
    }
    reader_.Seek(fieldStart + head.codeLength);
    plan.flagByte = 5;
    plan.flags = 0x4020 | (head.kind == field_kind::kFootnoteMark ? 4u : 7u);
    plan.extendedFlags = head.kind == field_kind::kFootnoteMark ? 0x1D02 : 0x1902;
    plan.resultValues = {0, 66, 66};
    plan.width = static_cast<uint16_t>(MeasureStoredText(writer_, start, writer_.Tell() - start, nullptr, nullptr));
    plan.word |= SharedResultBits(start);
    InsertItem(start, std::move(plan));
    return head.codeLength;
}

std::vector<uint8_t> CTextExportContext::HyperLinkBody(const ExportFieldHead& head, bool& resolved) {
    const uint32_t type = head.data.size() >= 2 ? head.data[0] | (uint32_t{head.data[1]} << 16) : 0u;
    if (type > 0xFFFF) Raise(engine_result::kWriteFailed);
    const std::u16string_view linkData = head.data.size() > 2
                                             ? std::u16string_view(head.data.data() + 2, head.data.size() - 2)
                                             : std::u16string_view();
    std::vector<uint8_t> body(kHyperLinkBodySize, 0);
    body[0] = static_cast<uint8_t>(type);
    body[1] = static_cast<uint8_t>(type >> 8);
    std::string text;
    bool cut = false;
    if (type == kLinkCodeType) {
        const std::string code = EightBitText(linkData, plat::kLinkCodeLength, cut);
        const std::optional<std::string> linked = CallLinkCodeEntry(plat::kLinkCodeToTextEntry, code);
        resolved = linked.has_value();
        if (!resolved) return {};
        const std::optional<std::u16string> units = plat::Cp932ToUtf16(*linked, plat::Cp932Invalid::kReplace);
        text = units ? EightBitText(*units, kLinkCodeTextBytes, cut) : std::string();
    } else {
        resolved = true;
        text = EightBitText(linkData, kLinkStringBytes, cut);
    }
    if (cut) ++cutItems_;
    std::copy(text.begin(), text.end(), body.begin() + 2);
    return body;
}

int32_t CTextExportContext::ExportHyperLinkField(const ExportFieldHead& head) {
    RefuseNesting(engine_result::kWriteFailed);
    const int32_t fieldStart = reader_.Tell();
    bool resolved = false;
    std::vector<uint8_t> body = HyperLinkBody(head, resolved);
    const uint32_t start = writer_.Tell();
    CTextAttrRecord record = head.record;
    const uint32_t word = PrepareItemRecord(record, 0xFFFF);
    reader_.Skip(head.itemLength);
    uint16_t value = 0;
    ExportSlot(value);
    reader_.Seek(fieldStart + head.codeLength);
    if (!resolved) {
        // The link cannot be written: its displayed text stays, and the save reports the loss.
        ++cutItems_;
        return head.codeLength;
    }
    const uint32_t written = writer_.Tell() - start;
    if (MeasureStoredText(writer_, start, written, nullptr, nullptr) > kHyperLinkColumns) {
        CutResult(start, kHyperLinkColumns);
        ++cutItems_;
    }
    ItemPlan plan;
    plan.flagByte = 7;
    plan.kind = field_kind::kHyperLink;
    plan.flags = 0x422D;
    plan.word = word | SharedResultBits(start);
    plan.extended = true;
    plan.body = std::move(body);
    plan.resultValues = {0, 69, 69};
    plan.width = static_cast<uint16_t>(MeasureStoredText(writer_, start, writer_.Tell() - start, nullptr, nullptr));
    InsertItem(start, std::move(plan));
    return head.codeLength;
}

int32_t CTextExportContext::ExportCharacterField(const ExportFieldHead& head) {
    RefuseNesting(engine_result::kWriteFailed);
    const int32_t fieldStart = reader_.Tell();
    const uint32_t start = writer_.Tell();
    CTextAttrRecord record = head.record;
    ItemPlan plan;
    plan.word = PrepareItemRecord(record, 0xFFFF);
    plan.width = ItemWidth(head);
    reader_.Skip(head.itemLength);
    uint16_t value = 0;
    ExportSlot(value);
    reader_.Seek(fieldStart + head.codeLength);
    const uint32_t written = writer_.Tell() - start;
    if (MeasureStoredText(writer_, start, written, nullptr, nullptr) > plan.width) {
        CutResult(start, plan.width);
    }
    const bool numbered = (head.FirstData() & 1) != 0;
    plan.flagByte = 5;
    plan.kind = 18;
    plan.flags = 0x4329 | SlotBits(value);
    plan.word |= SharedResultBits(start);
    plan.extended = true;
    plan.extendedFlags = numbered ? 0x10000 : 0;
    plan.itemNumber = head.data.size() > 1 ? head.data[1] : 0xFFFF;
    const uint16_t looks = (plan.flags & 0xC00) != 0 ? 1088 : 64;
    plan.resultValues = {0, looks, looks};
    InsertItem(start, std::move(plan));
    return head.codeLength;
}

int32_t CTextExportContext::ExportValueField(const ExportFieldHead& head) {
    RefuseNesting(engine_result::kWriteFailed);
    const std::span<const char16_t> data(head.data);
    const bool isDate = head.kind == field_kind::kDate;
    const bool isTime = head.kind == field_kind::kTime;
    // A last-print date or time is stored as document information.
    if ((isDate || isTime) && ((head.flags & kFieldWidthMeasured) != 0 || ((head.FirstData() >> 1) & 3) == 3))
        return ExportDocInfoField(head, isDate ? u"前回印刷日付" : u"前回印刷時刻");
    const int32_t fieldStart = reader_.Tell();
    const uint32_t start = writer_.Tell();
    CTextAttrRecord record = head.record;
    ItemPlan plan;
    plan.word = PrepareItemRecord(record, 0xFFFF);
    const bool measured = (head.flags & kFieldWidthMeasured) != 0;
    if (!measured) plan.width = ItemWidth(head);
    reader_.Skip(head.itemLength);
    uint16_t value = 0;
    ExportSlot(value);
    reader_.Seek(fieldStart + head.codeLength);
    const int32_t width = MeasureStoredText(writer_, start, writer_.Tell() - start, nullptr, nullptr);
    if (measured) {
        plan.width = static_cast<uint16_t>(width);
    } else if (width > plan.width) {
        FillWithEquals(writer_.Tell() - start, plan.width);
    }
    const bool numbered = head.kind == field_kind::kNumeral ? head.FirstData() == 1 : (head.FirstData() & 1) != 0;
    plan.flagByte = 7;
    plan.kind = static_cast<uint16_t>(head.kind - field_kind::kNumeral + 19);
    plan.flags = 0x4229 | SlotBits(value);
    plan.word |= SharedResultBits(start);
    plan.extended = true;
    plan.extendedFlags = 0x20000 | (numbered ? 0x10000u : 0u);
    if (!numbered) {
        if (head.kind != field_kind::kNumeral && ShowsCurrentValue(data))
            plan.extendedFlags |= 0x100;
        else
            plan.flags |= 0x100;
    }
    plan.itemNumber = head.data.size() > 1 ? head.data[1] : 0xFFFF;
    const uint32_t format = isDate ? DateFormatWord(data) : isTime ? TimeFormatWord(data) : NumeralFormatWord(data);
    const StoredFormatDescriptor descriptor = FormatDescriptorOf(data, format);
    plan.body.assign(descriptor.begin(), descriptor.end());
    if (isDate) {
        const auto block = DateValueBlock(data);
        plan.body.insert(plan.body.end(), block.begin(), block.end());
    } else if (isTime) {
        const auto block = TimeValueBlock(data);
        plan.body.insert(plan.body.end(), block.begin(), block.end());
    } else {
        const auto block = NumeralValueBlock(data);
        plan.body.insert(plan.body.end(), block.begin(), block.end());
    }
    const uint16_t looks = (plan.flags & 0xC00) != 0 ? 1088 : 64;
    plan.resultValues = {0, looks, looks};
    InsertItem(start, std::move(plan));
    return head.codeLength;
}

int32_t CTextExportContext::ExportTextOnly(const ExportFieldHead& head) {
    static constexpr int32_t kKind71Lead = 13;
    const int32_t fieldStart = reader_.Tell();
    reader_.Skip(head.itemLength);
    if (head.kind == field_kind::kFirstSlotOnly) reader_.Skip(kKind71Lead);
    uint16_t value = 0;
    ExportSlot(value);
    reader_.Seek(fieldStart + head.codeLength);
    return head.codeLength;
}

int32_t CTextExportContext::ExportTwinField(const ExportFieldHead& head) {
    const int32_t fieldStart = reader_.Tell();
    const uint32_t start = writer_.Tell();
    CTextAttrRecord record = head.record;
    const uint32_t word = PrepareItemRecord(record, 0xFFFF);
    // Slot 1 is stored first, every character of it at size code 17; then slot 0.
    const int32_t slot0 = fieldStart + head.itemLength;
    reader_.Seek(slot0);
    const int32_t slot0Length = SlotLength(-1);
    if (slot0Length == 0) Raise(engine_result::kBadData);
    reader_.Skip(slot0Length);
    uint16_t value = 0;
    const uint32_t sizes = conversionFlags_ & kAllSizesHalf;
    conversionFlags_ |= kAllSizesHalf;
    ExportSlot(value);
    conversionFlags_ = (conversionFlags_ & ~kAllSizesHalf) | sizes;
    const uint32_t slot0Start = writer_.Tell();
    reader_.Seek(slot0);
    ExportSlot(value);
    reader_.Seek(fieldStart + head.codeLength);
    const uint32_t end = writer_.Tell();
    const uint32_t shared = SharedResultBits(start);
    const int32_t width1 = MeasureStoredText(writer_, start, slot0Start - start, nullptr, nullptr);
    const int32_t width0 = MeasureStoredText(writer_, slot0Start, end - slot0Start, nullptr, nullptr);
    const size_t length = kStoredItemHeaderExSize + 2 * kStoredResultHeaderSize + (end - start);
    if (length > 0xFFFF) Raise(engine_result::kBadData);
    const auto at = static_cast<int32_t>(start);
    WriteResultHeader(static_cast<uint16_t>(end - slot0Start + kStoredResultHeaderSize), static_cast<uint16_t>(width0),
                      0, 1024, 1024, static_cast<int32_t>(slot0Start));
    WriteResultHeader(static_cast<uint16_t>(slot0Start - start + kStoredResultHeaderSize),
                      static_cast<uint16_t>(width1), 1, 1024, 1024, at);
    WriteExtendedPart(4, 1, 0, {0, 0, 0, 0, 0xFFFF, 0}, {}, at);
    const auto width = static_cast<uint16_t>(std::max(width0, width1));
    WriteItemHeader(5, static_cast<uint16_t>(length), width, field_kind::kTwin, 0x128 | ((value & 2u) != 0 ? 0x400u : 0u),
                    word | shared, at);
    return head.codeLength;
}

int32_t CTextExportContext::ExportKind7Field(const ExportFieldHead& head) {
    RefuseNesting(engine_result::kWriteFailed);
    const int32_t fieldStart = reader_.Tell();
    const uint32_t start = writer_.Tell();
    CTextAttrRecord record = head.record;
    ItemPlan plan;
    plan.word = PrepareItemRecord(record, 0xFFFF);
    plan.width = ItemWidth(head);
    reader_.Skip(head.itemLength);
    uint16_t value = 0;
    ExportSlot(value);
    reader_.Seek(fieldStart + head.codeLength);
    if ((conversionFlags_ & kMarkedRunOpen) != 0) Raise(engine_result::kNestedFieldResult);
    if (MeasureStoredText(writer_, start, writer_.Tell() - start, nullptr, nullptr) > plan.width)
        Raise(engine_result::kFieldResultTooWide);
    plan.flagByte = 4;
    plan.kind = field_kind::kKind7;
    plan.flags = 0x708;
    plan.word |= SharedResultBits(start);
    InsertItem(start, std::move(plan));
    return head.codeLength;
}

int32_t CTextExportContext::ExportWidthField(const ExportFieldHead& head) {
    static constexpr uint32_t kTabItemFlags = 0x14000;
    if (head.kind == field_kind::kTab) RefuseNesting(engine_result::kNestedAttributeField);
    const int32_t fieldStart = reader_.Tell();
    const int32_t columns = TabWidth(0);
    reader_.Seek(fieldStart + head.itemLength);
    reader_.Fill();
    CTextAttrRecord record = *reader_.PeekRecord();  // the slot's looks
    const uint32_t word = PrepareItemRecord(record, 0xFFFF);
    reader_.Seek(fieldStart + head.codeLength);
    if (head.kind == field_kind::kSpace || inTable_ != 0) {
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
    const int32_t frame = head.data.size() < 2 ? -1 : static_cast<int32_t>(head.data[0] | (head.data[1] << 16));
    if (pass_.frames == nullptr || frame < 0) throw plat::CArchiveException();
    const int16_t type = pass_.frames->GetFrameType(frame);
    if (type == kPlacedFrame && pass_.frames->GetFrameKind(frame) != kFigureKind) {
        // Placed frames become blank lines or table cells where their tops lie.
        if (pendingFrames_.AddFrame(frame) < 0) Raise(engine_result::kWriteFailed);
        return SkipItem();
    }
    // Figures go with the drawings and embedded objects in the text become anchor items: both
    // are not written yet.
    if (type == kPlacedFrame || type == kInlineObject) Raise(engine_result::kOtherFailure);
    throw plat::CArchiveException();
}

int32_t CTextExportContext::ExportNoteField(const ExportFieldHead& head) {
    static constexpr int32_t kLeastSlot = 13;
    static constexpr size_t kNameBytes = 64;
    static constexpr size_t kNoteBodySize = 73;
    RefuseNesting(engine_result::kNestedNoteField);
    if (inTable_ != 0) Raise(engine_result::kNestedNoteField);
    const int32_t fieldStart = reader_.Tell();
    CNoteTable* notes = pass_.document != nullptr ? pass_.document->GetNoteTable(0) : nullptr;
    const int32_t index = head.FirstData();
    const Note* note = notes != nullptr ? notes->Find(index) : nullptr;
    if (note == nullptr) return SkipItem();
    if (SlotLength(fieldStart + head.itemLength) < kLeastSlot) throw plat::CArchiveException();
    if ((conversionFlags_ & kMarkedRunOpen) != 0) CloseMarkedRun(writer_.Tell() - static_cast<uint32_t>(runStart_));
    const uint32_t start = writer_.Tell();
    CTextAttrRecord record = head.record;
    ItemPlan plan;
    plan.word = PrepareItemRecord(record, 0xFFFF);
    reader_.Skip(head.itemLength);
    uint16_t value = 0;
    ExportSlot(value);
    reader_.Seek(fieldStart + head.codeLength);
    bool cut = false;
    const std::string name = EightBitText(note->annotator, kNameBytes, cut);
    if (cut) ++cutItems_;
    plan.body.assign(kNoteBodySize, 0);
    std::copy(name.begin(), name.end(), plan.body.begin());
    for (size_t i = 0; i < 4; ++i) {
        plan.body[65 + i] = static_cast<uint8_t>(note->windowWidth >> (8 * i));
        plan.body[69 + i] = static_cast<uint8_t>(note->windowHeight >> (8 * i));
    }
    plan.flagByte = 7;
    plan.kind = 27;
    plan.flags = 0xC;
    plan.word |= SharedResultBits(start);
    plan.extended = true;
    plan.extendedFlags = 0x80002;
    plan.itemNumber = static_cast<uint16_t>(index + 1);
    plan.resultValues = {0, 69, 69};
    plan.width = static_cast<uint16_t>(MeasureStoredText(writer_, start, writer_.Tell() - start, nullptr, nullptr));
    InsertItem(start, std::move(plan));
    return head.codeLength;
}

int32_t CTextExportContext::ExportDocInfoField(const ExportFieldHead& head, std::u16string_view lastPrintName) {
    static constexpr size_t kBodySize = 322;
    static constexpr size_t kNameAt = 2, kNameBytes = 32, kFixedAt = 36, kValueLengthAt = 42, kValueAt = 50;
    static constexpr uint16_t kNameSlot = 2;
    static constexpr int32_t kMaxNameUnits = 32;
    static constexpr uint32_t kFixedFlag = 0x100, kCutFlag = 0x8000;
    RefuseNesting(engine_result::kWriteFailed);
    const int32_t fieldStart = reader_.Tell();
    const bool lastPrint = !lastPrintName.empty();
    std::u16string name(lastPrintName);
    if (!lastPrint) {
        CTextFieldAccess fields(&ReaderStore(), pass_.document);
        std::array<char16_t, kMaxNameUnits + 2> units{};
        const int32_t got = fields.GetParamText(fieldStart, kNameSlot, units.data(), static_cast<int32_t>(units.size()),
                                                nullptr);
        if (got < 0) throw plat::CArchiveException();
        name.assign(units.data(), std::min(std::char_traits<char16_t>::length(units.data()), static_cast<size_t>(got)));
        if (name.size() > kMaxNameUnits) throw plat::CArchiveException();
        if (name == u"ﾌｫﾙﾀﾞ名") name = u"ﾃﾞｨﾚｸﾄﾘ名";
    }
    const uint32_t start = writer_.Tell();
    CTextAttrRecord record = head.record;
    ItemPlan plan;
    plan.word = PrepareItemRecord(record, 0xFFFF);
    const bool measured = (head.flags & kFieldWidthMeasured) != 0;
    if (!measured) {
        plan.width = (head.flags & 0x10) != 0 ? static_cast<uint16_t>(head.value / 5 * 2)
                                              : static_cast<uint16_t>(head.value / 10);
    }
    reader_.Skip(head.itemLength);
    uint16_t value = 0;
    ExportSlot(value);  // the value shown; the "DOCINFO" and name slots are passed over
    reader_.Seek(fieldStart + head.codeLength);
    int32_t width = MeasureStoredText(writer_, start, writer_.Tell() - start, nullptr, nullptr);
    plan.flags = 0x4229;
    if (measured) {
        plan.width = static_cast<uint16_t>(width);
    } else if (lastPrint && width > plan.width && plan.width > 0) {
        // Cut at the last character that fits in width - 1 columns, padded, ending with ">".
        CutResult(start, plan.width - 1);
        width = MeasureStoredText(writer_, start, writer_.Tell() - start, nullptr, nullptr);
        std::vector<uint8_t> pad(static_cast<size_t>(std::max(plan.width - 1 - width, 0)), ' ');
        pad.push_back('>');
        writer_.PutBytesZeroWords(pad);
        plan.flags |= kCutFlag;
    }
    const bool fixed = !lastPrint && head.data.size() > 5 && (head.data[4] != 0 || head.data[5] != 0);
    if (fixed) plan.flags |= kFixedFlag;
    bool cut = false;
    const std::string name8 = EightBitText(name, kNameBytes, cut);
    const uint32_t valueBytes = std::min<uint32_t>(writer_.Tell() - start, kBodySize - kValueAt);
    if (valueBytes < writer_.Tell() - start) ++cutItems_;
    plan.body.assign(kBodySize, 0);
    std::copy(name8.begin(), name8.end(), plan.body.begin() + kNameAt);
    if (fixed) plan.body[kFixedAt] = 4;
    plan.body[kValueLengthAt] = static_cast<uint8_t>(valueBytes);
    plan.body[kValueLengthAt + 1] = static_cast<uint8_t>(valueBytes >> 8);
    writer_.CopyBytes(start, std::span<uint8_t>(plan.body.data() + kValueAt, valueBytes));
    plan.flagByte = 7;
    plan.kind = 37;
    plan.word |= SharedResultBits(start);
    plan.extended = true;
    plan.extendedFlags = 0x100;
    plan.resultValues = {0, 64, 64};
    InsertItem(start, std::move(plan));
    return head.codeLength;
}

int32_t CTextExportContext::ExportDecoratedField(const ExportFieldHead& head) {
    static constexpr size_t kNameUnits = 64, kNameAt = 5, kKeptAt = 69, kKeptBytes = 9, kDataUnits = 74;
    static constexpr uint32_t kDecoratedWord = 0x6000;  // in a run, with a decoration of its own
    RefuseNesting(engine_result::kNestedRunField);
    if (inTable_ != 0) Raise(engine_result::kNestedRunField);
    if ((conversionFlags_ & kMarkedRunOpen) != 0) CloseMarkedRun(writer_.Tell() - static_cast<uint32_t>(runStart_));
    const int32_t fieldStart = reader_.Tell();
    uint16_t value = 0;
    if (areaKind_ == kAreaFrame) {
        // Layout-box texts keep only the run's text.
        reader_.Skip(head.itemLength);
        ExportSlot(value);
        reader_.Seek(fieldStart + head.codeLength);
        return head.codeLength;
    }
    if (head.data.size() < kDataUnits) Raise(engine_result::kBadData);
    const bool border = head.kind == field_kind::kDecoratedBorder;
    const uint32_t firstColour = head.data[0] | (uint32_t{head.data[1]} << 16);
    const uint32_t secondColour = head.data[3] | (uint32_t{head.data[4]} << 16);
    const uint32_t style = head.data[2];
    const uint32_t colourWord = (StoredColorIndexOf(firstColour) << 16) | (StoredColorIndexOf(secondColour) << 19) |
                                (border ? (style != 0 ? 0x400000u : 0u) : (style & 15u) << 24);
    decorationWord_ = border ? 0x0FFF0000u : 0x0F3F0000u;
    decorationMask_ = decorationWord_;
    CTextAttrRecord record = head.record;
    const uint32_t word = ((PrepareItemRecord(record, 0xFFFF) | kDecoratedWord) & ~decorationWord_) | colourWord;
    std::vector<uint8_t> body(kNameUnits + kKeptBytes, 0);
    bool cut = false;
    const std::string name = EightBitText(std::u16string_view(head.data.data() + kNameAt, kNameUnits), kNameUnits, cut);
    if (cut) ++cutItems_;
    std::copy(name.begin(), name.end(), body.begin());
    for (size_t i = 0; i < kKeptBytes; ++i) {
        const char16_t unit = head.data[kKeptAt + i / 2];
        body[kNameUnits + i] = static_cast<uint8_t>(i % 2 == 0 ? unit : unit >> 8);
    }
    const auto length = static_cast<uint16_t>(kStoredItemHeaderExSize + body.size());
    WriteItemHeader(3, length, 0, static_cast<uint16_t>(head.kind - field_kind::kDecoratedRun + 25), 0x40021, word, -1);
    WriteExtendedPart(0x40000, 0, 0, {0, 0, 0, 0, 0xFFFF, 0}, body, -1);
    conversionFlags_ |= kDecoratedRunOpen;
    reader_.Skip(head.itemLength);
    ExportSlot(value);
    reader_.Seek(fieldStart + head.codeLength);
    conversionFlags_ &= ~kDecoratedRunOpen;
    decorationWord_ = 0;
    decorationMask_ = 0;
    return head.codeLength;
}

int32_t CTextExportContext::ExportNamedRange(const ExportFieldHead& head) {
    // Named ranges are written with the named-range table's numbers, which this export does
    // not reach yet.
    static_cast<void>(head);
    Raise(engine_result::kOtherFailure);
}

}  // namespace vlk
