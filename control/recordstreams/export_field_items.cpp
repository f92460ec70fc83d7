// The field dispatcher of the stored-text export and the handlers of the field kinds: each
// exports the field's result text, then inserts the stored item's headers in front of it.
#include <algorithm>
#include <string>

#include "control/links/footnote_manager.h"
#include "control/records/link_code_client.h"
#include "control/records/stored_field_values.h"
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
constexpr uint16_t kPageReferenceTarget = 12;
constexpr uint16_t kFootnoteMark = 14;
constexpr uint16_t kFootnoteNumber = 15;
constexpr uint16_t kHyperLink = 34;
constexpr uint16_t kCharacter = 49;
constexpr uint16_t kNumeral = 50;
constexpr uint16_t kDate = 51;
constexpr uint16_t kTime = 52;
constexpr uint16_t kPageNumber = 53;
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
    // Twin results, kind 7, tab and space fields, numbering and page-reference links, the page
    // index, notes, frame anchors, document information and decorated runs have a stored form
    // that this export does not write yet.
    case 5: case 7: case 9: case 10: case 11: case 13: case 17: case 21: case 25: case 48: case 54: case 65:
    case 66:
        Raise(engine_result::kOtherFailure);
    default:
        return SkipItem();
    }
}

int32_t CTextExportContext::ExportLinkField(const ExportFieldHead& head) {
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
        std::vector<uint8_t> bytes(written);
        writer_.CopyBytes(start, bytes);
        const size_t keep = StoredResultFit(bytes, kHyperLinkColumns);
        writer_.DeleteAt(static_cast<uint32_t>(start + keep), static_cast<uint32_t>(written - keep));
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
        std::vector<uint8_t> bytes(written);
        writer_.CopyBytes(start, bytes);
        const size_t keep = StoredResultFit(bytes, plan.width);
        writer_.DeleteAt(static_cast<uint32_t>(start + keep), static_cast<uint32_t>(written - keep));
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
    const std::span<const char16_t> data(head.data);
    const bool isDate = head.kind == field_kind::kDate;
    const bool isTime = head.kind == field_kind::kTime;
    // A last-print date or time is stored as document information, not written yet.
    if ((isDate || isTime) && ((head.flags & kFieldWidthMeasured) != 0 || ((head.FirstData() >> 1) & 3) == 3))
        Raise(engine_result::kOtherFailure);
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

int32_t CTextExportContext::ExportNamedRange(const ExportFieldHead& head) {
    // Named ranges are written with the named-range table's numbers, which this export does
    // not reach yet.
    static_cast<void>(head);
    Raise(engine_result::kOtherFailure);
}

}  // namespace vlk
