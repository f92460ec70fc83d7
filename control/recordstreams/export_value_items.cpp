// Fields whose stored items carry a value: character, numeral, date and time fields and
// document information (with last-print dates and times).
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/records/stored_field_values.h"
#include "control/records/stored_item_headers.h"
#include "control/records/stored_text_measure.h"
#include "control/recordstreams/export_field_kinds.h"
#include "control/recordstreams/text_export_context.h"
#include "control/textstore/text_field_access.h"
#include "platform/base/exceptions.h"

namespace vlk {

// The shown text is written first and the item is inserted at its start afterwards, because the
// slot value and the shared result bits are known only once the text exists.
int32_t CTextExportContext::ExportCharacterField(const ExportFieldHead& head) {
    RefuseNesting(engine_result::kWriteFailed);
    const uint32_t start = writer_.Tell();
    ItemPlan plan;
    plan.word = HeadWord(head);
    plan.width = ItemWidth(head);
    const uint16_t value = ExportFirstSlot(head);
    const uint32_t written = writer_.Tell() - start;
    // Text wider than the field is cut to the field's width; narrower text is left as it is.
    if (MeasureStoredText(writer_, start, written, nullptr, nullptr) > plan.width) {
        CutResult(start, plan.width);
    }
    const bool numbered = (head.FirstData() & 1) != 0;
    plan.flagByte = 5;
    plan.kind = 18;
    plan.flags = 0x4329 | ExportSlotBits(value);
    plan.word |= SharedResultBits(start);
    plan.extended = true;
    plan.extendedFlags = numbered ? 0x10000 : 0;
    // 0xFFFF stands in when the field has no second data unit.
    plan.itemNumber = head.data.size() > 1 ? head.data[1] : 0xFFFF;
    // The constant part of the flags has neither bit of 0xC00, so the choice depends on what
    // ExportSlotBits adds.
    const uint16_t looks = (plan.flags & 0xC00) != 0 ? 1088 : 64;
    plan.resultValues = {0, looks, looks};
    InsertItem(start, std::move(plan));
    return head.codeLength;
}

// Works in the order of ExportCharacterField, but adds a body with the format and the value, and
// treats a result that is too wide differently. Last-print dates and times leave for
// ExportDocInfoField before anything is written.
int32_t CTextExportContext::ExportValueField(const ExportFieldHead& head) {
    RefuseNesting(engine_result::kWriteFailed);
    const std::span<const char16_t> data(head.data);
    const bool isDate = head.kind == field_kind::kDate;
    const bool isTime = head.kind == field_kind::kTime;
    // A last-print date or time (input way 3) is stored as document information. Flag bit 24
    // marks only a width taken from the result: every field put in at a position carries it.
    if ((isDate || isTime) && ((head.FirstData() >> 1) & 3) == 3)
        return ExportDocInfoField(head, isDate ? u"前回印刷日付" : u"前回印刷時刻");
    const uint32_t start = writer_.Tell();
    ItemPlan plan;
    plan.word = HeadWord(head);
    const bool measured = (head.flags & kFieldWidthMeasured) != 0;
    // A measured field gets its width further down, from the result itself, and so can never be
    // too wide.
    if (!measured) plan.width = ItemWidth(head);
    const uint16_t value = ExportFirstSlot(head);
    const int32_t width = MeasureStoredText(writer_, start, writer_.Tell() - start, nullptr, nullptr);
    if (measured) {
        plan.width = static_cast<uint16_t>(width);
    } else if (width > plan.width) {
        // The result is replaced as a whole, not cut, since a figure cut short would read as
        // another value.
        FillWithEquals(writer_.Tell() - start, plan.width);
    }
    // In dates and times the low bit alone decides, as the bits above it hold the input way. First
    // data of 3 makes a date numbered but not a numeral.
    const bool numbered = head.kind == field_kind::kNumeral ? head.FirstData() == 1 : (head.FirstData() & 1) != 0;
    plan.flagByte = 7;
    plan.kind = static_cast<uint16_t>(head.kind - field_kind::kNumeral + 19);
    plan.flags = 0x4229 | ExportSlotBits(value);
    plan.word |= SharedResultBits(start);
    plan.extended = true;
    plan.extendedFlags = 0x20000 | (numbered ? 0x10000u : 0u);
    // Bit 0x100 goes into just one of the two flag words: the extended one for a date or time
    // showing the current value, the plain one otherwise. Numbered fields get it in neither.
    if (!numbered) {
        if (head.kind != field_kind::kNumeral && ShowsCurrentValue(data))
            plan.extendedFlags |= 0x100;
        else
            plan.flags |= 0x100;
    }
    plan.itemNumber = head.data.size() > 1 ? head.data[1] : 0xFFFF;
    const uint32_t format = isDate ? DateFormatWord(data) : isTime ? TimeFormatWord(data) : NumeralFormatWord(data);
    const StoredFormatDescriptor descriptor = FormatDescriptorOf(data, format);
    // The body is the format descriptor followed directly by one value block, whose form depends
    // on the field kind.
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

// Serves two callers' needs: with lastPrintName given, that name is stored and an overlong result
// is cut; with an empty one, the name is read from the field's own slot. The body has a fixed
// size, with the name, a fixed mark, the value's length and a copy of the shown value at set
// offsets.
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
        // The buffer is larger than the longest permitted name, so that a name over the limit can
        // be noticed and refused below.
        std::array<char16_t, kMaxNameUnits + 2> units{};
        const int32_t got = fields.GetParamText(fieldStart, kNameSlot, units.data(), static_cast<int32_t>(units.size()),
                                                nullptr);
        if (got < 0) throw plat::CArchiveException();
        name.assign(units.data(), std::min(std::char_traits<char16_t>::length(units.data()), static_cast<size_t>(got)));
        if (name.size() > kMaxNameUnits) throw plat::CArchiveException();
        // The folder name item is stored under the older wording with "directory"; other names go
        // out unchanged.
        if (name == u"ﾌｫﾙﾀﾞ名") name = u"ﾃﾞｨﾚｸﾄﾘ名";
    }
    const uint32_t start = writer_.Tell();
    ItemPlan plan;
    plan.word = HeadWord(head);
    const bool measured = (head.flags & kFieldWidthMeasured) != 0;
    if (!measured) {
        // The division comes before the multiplication, so remainders are dropped: a value of 52
        // gives 20 with the flag and 5 without it.
        plan.width = (head.flags & 0x10) != 0 ? static_cast<uint16_t>(head.value / 5 * 2)
                                              : static_cast<uint16_t>(head.value / 10);
    }
    ExportFirstSlot(head);  // the value shown; the "DOCINFO" and name slots are passed over
    int32_t width = MeasureStoredText(writer_, start, writer_.Tell() - start, nullptr, nullptr);
    plan.flags = 0x4229;
    if (measured) {
        plan.width = static_cast<uint16_t>(width);
    } else if (lastPrint && width > plan.width && plan.width > 0) {
        // Cut at the last character that fits in width - 1 columns, padded, ending with ">".
        CutResult(start, plan.width - 1);
        // Measured again because a two-column character may not fit exactly. For a width of 8, a
        // cut to 7 can leave 6 columns; one space and the ">" then bring it to 8.
        width = MeasureStoredText(writer_, start, writer_.Tell() - start, nullptr, nullptr);
        std::vector<uint8_t> pad(static_cast<size_t>(std::max(plan.width - 1 - width, 0)), ' ');
        pad.push_back('>');
        writer_.PutBytesZeroWords(pad);
        plan.flags |= kCutFlag;
    }
    // Units 4 and 5 are read only when the data holds at least six units; either being nonzero
    // marks the value as fixed.
    const bool fixed = !lastPrint && head.data.size() > 5 && (head.data[4] != 0 || head.data[5] != 0);
    if (fixed) plan.flags |= kFixedFlag;
    bool cut = false;
    const std::string name8 = ExportEightBitText(name, kNameBytes, cut);
    // The body has room for 272 value bytes after offset 50. A longer result is copied only in
    // part and counted in cutItems_, while the text in the writer keeps its full length.
    const uint32_t valueBytes = std::min<uint32_t>(writer_.Tell() - start, kBodySize - kValueAt);
    if (valueBytes < writer_.Tell() - start) ++cutItems_;
    plan.body.assign(kBodySize, 0);
    std::copy(name8.begin(), name8.end(), plan.body.begin() + kNameAt);
    if (fixed) plan.body[kFixedAt] = 4;
    // The length is stored low byte first: 272 becomes 0x10, 0x01.
    plan.body[kValueLengthAt] = static_cast<uint8_t>(valueBytes);
    plan.body[kValueLengthAt + 1] = static_cast<uint8_t>(valueBytes >> 8);
    // Copied after the cut and padding, so that the body matches the text shown, and before
    // InsertItem, while that text still begins at start.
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

}  // namespace vlk
