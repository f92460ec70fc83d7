// Numeral, date and time items on load: fields of kinds 50, 51 and 52 whose data keep the value
// and the format; a placeholder result, or a date or time that shows the current one, gets its
// displayed text from the field formatters.

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "control/fieldhandlers/numeral_field_handler.h"
#include "control/fieldhandlers/typed_field_handler.h"
#include "control/fieldhandlers/value_field_data.h"
#include "control/fields/date_formatter.h"
#include "control/fields/field_format_words.h"
#include "control/fields/numeral_formatter.h"
#include "control/fields/time_formatter.h"
#include "control/records/stored_value_items.h"
#include "control/recordstreams/export_field_kinds.h"
#include "control/recordstreams/text_import_context.h"
#include "platform/base/clock.h"
#include "platform/base/exceptions.h"
#include "platform/text/code_page_932.h"
#include "platform/util/scoped_value.h"

namespace vlk {

namespace {

// Flags of the date and time fields that the load writes (those of numeral fields; the field
// handlers' own date and time fields set bit 4 as well).
constexpr uint32_t kEditableFlags = numeral_field::kEditableAttributes;
// Used for numerals with a number and for dates and times that are numbered or show the current
// value; the others get kEditableFlags.
constexpr uint32_t kComputedFlags = numeral_field::kComputedAttributes;
// Document state bit: a field shows the current date or time.
constexpr uint32_t kCurrentValueState = 0x400;

// A field whose result fills its item was as wide as its text when it was saved: it loads so
// again, so that its text (which may lay out wider than its half-width columns) is not cut.
uint32_t WidthFlagOf(std::span<const uint8_t> result, uint16_t width) {
    return ResultFillsWidth(result, width) ? kFieldWidthMeasured : 0;
}

// The digits begin at unit 6 of the field data, behind the number pair, the format words and the
// sign. The integer digits come first and the fraction digits follow directly.
constexpr size_t kFirstIntegerUnit = 6;
constexpr size_t kFirstFractionUnit = kFirstIntegerUnit + numeral_field::kIntegerUnits;

// One stored byte as a unit (code page 932).
char16_t UnitOfByte(uint8_t byte) {
    // Each byte is converted alone, so a lead byte is never joined with the byte behind it; a byte
    // that yields no unit becomes a question mark.
    const char bytes[1] = {static_cast<char>(byte)};
    const auto units = plat::Cp932ToUtf16(std::string_view(bytes, 1), plat::Cp932Invalid::kReplace);
    return units && !units->empty() ? (*units)[0] : u'?';
}

// The numeral's 2-bit sign field stored in bits 13-14: 0 -> 1, 1 -> 2, 2 and 3 -> 0.
uint32_t RenumberSignField(uint32_t word) {
    // Only these two bits change: 0 becomes 0x2000, 0x2000 becomes 0x4000 and 0x4000 becomes 0.
    const uint32_t stored = (word >> 13) & 3;
    const uint32_t value = stored == 0 ? 1 : stored == 1 ? 2 : 0;
    return (word & ~(3u << 13)) | (value << 13);
}

std::u16string Wrapped(std::u16string text, bool numbered) {
    return numbered ? CTypedFieldHandler::WrapInPercent(text) : text;
}

}  // namespace

// Reads the item's pieces in their stored order, each read moving the reader to the next: extended
// header, format, value, result header. The result text is only peeked at first, because whether
// it is converted or replaced is decided after the field header has been written.
uint32_t CTextImportContext::ConvertNumeralItem(const ItemAt& item) {
    CTextAttrRecord record;
    // Must run before the first read, because it takes the attribute word at the item's 0x1E byte,
    // where the reader still stands.
    MakeItemAttributes(record);
    const StoredItemHeaderEx header = ReadExtendedHeader(item);
    StoredFormat format;
    if (DecodeNumeralFormat(ReadWithin(item, stored_value::kFormatSize), format) == 0) throw plat::CArchiveException();
    StoredNumeralValue value;
    if (ParseNumeralValue(ReadWithin(item, stored_value::kNumeralSize), value) == 0) throw plat::CArchiveException();
    const StoredResultHeader result = ReadResultHeader(item);
    // The stored length counts the result header as well, so the header size is taken off to get
    // the text alone.
    const uint32_t length = result.values[0] - kStoredResultHeaderSize;
    const std::vector<uint8_t> resultText = PeekWithin(item, length);
    const bool placeholder = IsPlaceholderResult(resultText);

    const uint32_t word = RenumberSignField(format.format);
    const NumberedPair pair = NumberOfItem(header, false);
    std::array<char16_t, numeral_field::kDataUnits> data{};
    data[0] = pair.numbered ? 1 : 0;
    data[1] = pair.number;
    // Bits 0-14 of the word, with the renumbered sign field, fill one unit; bits 16-23, the two
    // digit counts, fill the next.
    data[3] = static_cast<char16_t>(word & 0x7FFF);
    data[4] = static_cast<char16_t>((word >> 16) & 0xFF);
    data[5] = value.negative ? 1 : 0;
    // The counts are four bits each: a word of 0x00230000 asks for 3 integer and 2 fraction
    // digits. The caps keep the loops below inside the units that the data has for each part.
    const size_t integers = std::min<size_t>((word >> 16) & 0xF, numeral_field::kIntegerUnits);
    const size_t fractions = std::min<size_t>((word >> 20) & 0xF, numeral_field::kDecimalUnits);
    std::fill_n(data.begin() + kFirstFractionUnit, numeral_field::kDecimalUnits, u'0');
    std::u16string number = value.negative ? u"-" : u"";
    for (size_t k = 0; k < integers; ++k) {
        // The digits are taken from the end of the stored array: with 3 integer digits, its last
        // three bytes are used in their order.
        data[kFirstIntegerUnit + k] = UnitOfByte(value.integers[value.integers.size() - integers + k]);
        number.push_back(data[kFirstIntegerUnit + k]);
    }
    // Without fraction digits the number gets no decimal point.
    if (fractions > 0) number.push_back(u'.');
    for (size_t k = 0; k < fractions; ++k) {
        data[kFirstFractionUnit + k] = UnitOfByte(value.fractions[value.fractions.size() - fractions + k]);
        number.push_back(data[kFirstFractionUnit + k]);
    }
    std::u16string shown;
    if (placeholder) {
        // The settings are decoded while the data still hold digit characters; the loop below
        // turns them into values afterwards.
        CNumeralFieldSettings settings;
        (void)numeral_field::DecodeSettings(data, settings);  // data holds all its units
        shown = Wrapped(FormatNumeral(settings.Format, number), pair.numbered);
    }
    // The field keeps digit values and not characters: u'7' becomes 7, and the fraction units
    // filled with u'0' above become 0.
    for (size_t k = kFirstIntegerUnit; k < data.size(); ++k) data[k] = static_cast<char16_t>(data[k] - u'0');

    const uint32_t widthFlag = result.values[1] != 0 ? WidthFlagOf(resultText, item.header.width) : 0;
    // The field's width is ten times the item's: a width of 8 gives 80. item.start lets the header
    // writer place the anchors that lie before the item's end.
    WriteFieldHeader(numeral_field::kKind, (pair.numbered ? kComputedFlags : kEditableFlags) | widthFlag,
                     static_cast<uint16_t>(item.header.width * 10u), data, item.start, &record, nullptr);
    WriteParam(0, FirstSlotValue(item.header.flags));
    if (result.values[1] != 0) {
        // A placeholder is replaced by the formatted number and its stored bytes are skipped; a
        // real result is converted like other text. Either way the reader ends behind the result.
        if (placeholder) {
            WriteTextUnits(shown);
            SkipWithin(item, length);
        } else {
            ConvertResultText(length);
        }
    }
    // This mark follows the shown text of slot 0. Slot 1 is then written with no text and gets an
    // end mark of its own.
    WriteEndMark();
    WriteParam(1, 0);
    WriteEndMark();
    return reader_.Tell() - item.start;
}

uint32_t CTextImportContext::ConvertClockItem(const ItemAt& item, bool time) {
    // The clock is read once, so that the value stored in the field and the text shown for it
    // agree.
    const plat::SystemTime now = plat::CurrentClock().LocalTime();
    CTextAttrRecord record;
    MakeItemAttributes(record);
    const StoredItemHeaderEx header = ReadExtendedHeader(item);
    StoredFormat format;
    const std::vector<uint8_t> descriptor = ReadWithin(item, stored_value::kFormatSize);
    if ((time ? DecodeTimeFormat(descriptor, format) : DecodeDateFormat(descriptor, format)) == 0) {
        throw plat::CArchiveException();
    }
    const std::vector<uint8_t> block = ReadWithin(item, time ? stored_value::kTimeSize : stored_value::kDateSize);

    // A numbered item takes the present value too, but asksCurrent is kept apart from current: it
    // alone picks the first data unit and forces the stored text to be replaced.
    const bool asksCurrent = (format.format & (time ? stored_format::kCurrentTime : stored_format::kCurrentDate)) != 0;
    const NumberedPair pair = NumberOfItem(header, false);
    const bool current = asksCurrent || pair.numbered;
    std::vector<char16_t> data(time ? value_field::kTimeUnits : value_field::kDateUnits, 0);
    // The unit is 2 for a fixed value and 4 for one that asks for the current one, plus 1 when
    // numbered: a numbered item that asks for the current time gets 5.
    data[0] = static_cast<char16_t>((asksCurrent ? 4 : 2) + (pair.numbered ? 1 : 0));
    data[1] = pair.number;
    if (time) {
        // Bits 0-10 stay in place and bits 16-18 move down to 12-14: 0x00050123 becomes 0x5123.
        data[3] = static_cast<char16_t>((format.format & 0x7FF) | ((format.format >> 16) & 7) << 12);
    } else {
        data[3] = static_cast<char16_t>(format.format & 0xFFFF);
        // Bit 16 of the date format does not fit the unit before it and so gets one of its own.
        data[4] = static_cast<char16_t>((format.format >> 16) & 1);
    }
    // The state bit is set for numbered items as well, since they also take their value from the
    // clock.
    if (current && pass_.setDocumentStateBits) pass_.setDocumentStateBits(kCurrentValueState);

    std::u16string shown;
    if (time) {
        StoredTimeValue stored;
        (void)ParseTimeValue(block, stored);  // the block has its size
        const TimeValue value = current ? TimeValue{now.hour, now.minute, now.second}
                                        : TimeValue{static_cast<int32_t>(stored.hour), static_cast<int32_t>(stored.minute),
                                                    static_cast<int32_t>(stored.second)};
        // Puts the value into the data that WriteFieldHeader writes later, so it has to come
        // before that call. The shown text is made from the same value.
        value_field::StoreTime(data, value);
        shown = FormatTime(TimeFormatFromWord(data[3]), value.hour, value.minute, value.second);
    } else {
        StoredDateValue stored;
        (void)ParseDateValue(block, stored);  // the block has its size
        const DateValue value = current ? DateValue{now.year, now.month, now.day}
                                        : DateValue{static_cast<int32_t>(stored.year), static_cast<int32_t>(stored.month),
                                                    static_cast<int32_t>(stored.day)};
        value_field::StoreDate(data, value);
        shown = FormatDate(DateFormatFromWords({data[3], data[4]}), value.year, value.month, value.day);
    }

    // Slot 0 first; the field item goes in front of it afterwards, so that its head can take
    // the looks of the shown text.
    const int32_t slotStart = writer_.Tell();
    WriteParam(0, FirstSlotValue(item.header.flags));
    uint32_t widthFlag = 0;
    // The result is optional: it is read only when the item has bytes left and another item lead
    // stands there. Without one, slot 0 stays without text and the width flag 0.
    if (reader_.Tell() < item.End() && reader_.PeekByte() == kStoredItemLead) {
        const StoredResultHeader result = ReadResultHeader(item);
        const uint32_t length = result.values[0] - kStoredResultHeaderSize;
        // Both the flag bit in byte2 and a nonzero second value are needed before any text is put
        // into the slot.
        if ((result.byte2 & 0x80) != 0 && result.values[1] != 0) {
            const std::vector<uint8_t> resultText = PeekWithin(item, length);
            widthFlag = WidthFlagOf(resultText, item.header.width);
            // A numbered item that does not ask for the current value keeps its saved text unless
            // that is a placeholder.
            if (asksCurrent || IsPlaceholderResult(resultText)) {
                // Has to happen while the reader still stands at the result text, and before the
                // record is used for the field header further down.
                if (asksCurrent) TakeFirstCharacterLooks(record, length);
                WriteTextUnits(Wrapped(shown, pair.numbered));
                SkipWithin(item, length);
            } else {
                ConvertResultText(length);
            }
        }
    }
    // The end is noted before going back, because the header put in at slotStart moves the slot's
    // content along.
    const int32_t slotEnd = writer_.Tell();
    writer_.Seek(slotStart);
    int32_t spaces = 0;
    WriteFieldHeader(time ? value_field::kTimeKind : value_field::kDateKind,
                     (current ? kComputedFlags : kEditableFlags) | widthFlag,
                     static_cast<uint16_t>(item.header.width * 10u), data, item.start, &record, &spaces);
    // The header took the held spaces, the data units and 12 units more. With slotEnd 40, 2 spaces
    // and 9 data units the writer goes to 63, just behind the slot's text.
    writer_.Seek(slotEnd + spaces + static_cast<int32_t>(data.size()) + 12);
    WriteEndMark();
    WriteParam(1, 0);
    WriteEndMark();
    return reader_.Tell() - item.start;
}

// Finds the looks by a trial conversion at the writer, so that font codes, size codes and nested
// items are resolved by the same code as normal text.
void CTextImportContext::TakeFirstCharacterLooks(CTextAttrRecord& record, uint32_t n) {
    if (n == 0) return;
    const uint32_t at = reader_.Tell();
    const int32_t before = writer_.Tell();
    {
        // The window keeps a nested item from reaching past the n bytes. The former end comes back
        // when the scope closes, also when the conversion raises.
        plat::ScopedValue<uint32_t> window(windowEnd_, at + n);
        const uint32_t used = reader_.PeekByte() == kStoredItemLead ? ConvertItem() : ImportCharacter();
        if (used > n) throw plat::CArchiveException();
    }
    const int32_t written = writer_.Tell() - before;
    // The character may write nothing, for instance a silent control code; the record then keeps
    // the looks it had.
    if (written > 0) {
        CTextAttrRecord first = CTextAttrRecord::Blank();
        (void)writer_.ReadRecordsAt(before, std::span<CTextAttrRecord>(&first, 1));  // raises when none
        // The units are deleted only after their record has been read. Just size, font and the two
        // ratios are taken over; the item's other attributes stay its own.
        writer_.DeleteAt(before, written);
        record.CharSize = first.CharSize;
        record.Font = first.Font;
        record.CharHRatio = first.CharHRatio;
        record.CharVRatio = first.CharVRatio;
        record.Flags |= CTextAttrRecord::kNotBlank;
    }
    // Back to the start of the text, since the caller then skips all n bytes itself.
    reader_.Seek(at);
}

}  // namespace vlk
