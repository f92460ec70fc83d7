// Page-index entries and named ranges on save. A page-index item carries its reading as its
// body and no result: the key text follows it as a run whose bytes carry the run bit. A named
// range is an item without text that names the range's number in the named-range records.
#include <algorithm>
#include <string>
#include <vector>

#include "control/links/named_range_table.h"
#include "control/core/shell/engine_result_codes.h"
#include "control/records/stored_item_headers.h"
#include "control/recordstreams/export_field_kinds.h"
#include "control/recordstreams/text_export_context.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_item_codes.h"

namespace vlk {

namespace {

// Bytes of the reading a page-index item keeps.
constexpr size_t kReadingBytes = 65;
// Units of a slot's text read for the reading at most: enough for 65 bytes of any text.
constexpr int32_t kReadingUnits = 130;
constexpr uint16_t kReadingKey = 1;
constexpr uint16_t kStoredNamedRange = 23;
// Stored bytes of a break code: 0xFE and its letter.
constexpr int64_t kBreakCodeBytes = 2;

}  // namespace

int32_t CTextExportContext::ExportPageIndexField(const ExportFieldHead& head) {
    RefuseNesting(engine_result::kKeyFieldNotKept);
    const int32_t fieldStart = reader_.Tell();
    const int32_t fieldEnd = fieldStart + head.codeLength;
    const int32_t keySlot = fieldStart + head.itemLength;
    const int32_t keyLength = SlotLength(keySlot);
    if (keyLength == 0) Raise(engine_result::kBadData);
    // The reading is the text of the slot with key 1 after the key slot.
    std::vector<char16_t> reading;
    const int32_t readingSlot = keySlot + keyLength;
    const int32_t readingLength = readingSlot < fieldEnd ? SlotLength(readingSlot) : 0;
    if (readingLength != 0) {
        if (readingSlot + readingLength > fieldEnd) Raise(engine_result::kBadData);
        reader_.Seek(readingSlot);
        if (reader_.PeekUnitSpan(kParamItemLength)[4] == kReadingKey) {
            reading.resize(static_cast<size_t>(std::min(readingLength - kParamFrameLength, kReadingUnits)));
            reader_.Skip(kParamItemLength);
            reading.resize(reader_.PeekUnits(reading));
        }
    }
    bool cut = false;
    const std::string body = ExportEightBitText(std::u16string_view(reading.data(), reading.size()), kReadingBytes, cut);
    if (cut) ++cutItems_;
    const uint8_t flagByte = body.empty() ? 1 : 3;
    const auto length = static_cast<uint16_t>(kStoredItemHeaderExSize + body.size());
    reader_.Seek(fieldStart);
    WriteItemHeader(flagByte, length, 0, field_kind::kPageIndex, 0x40020, HeadWord(head), -1);
    WriteExtendedPart(0x40000, 0, 0, {0, 0, 0, 0, 0xFFFF, 0},
                      std::span(reinterpret_cast<const uint8_t*>(body.data()), body.size()), -1);
    // The key text follows as a run: its bytes carry the run bit.
    const uint32_t runFlags = conversionFlags_ & kDecoratedRunOpen;
    conversionFlags_ |= kDecoratedRunOpen;
    reader_.Seek(keySlot);
    uint16_t value = 0;
    ExportSlot(value);
    conversionFlags_ = (conversionFlags_ & ~kDecoratedRunOpen) | runFlags;
    reader_.Seek(fieldEnd);
    return head.codeLength;
}

int32_t CTextExportContext::ExportNamedRange(const ExportFieldHead& head) {
    static constexpr uint32_t kAfterBreak = 0x100000;
    static constexpr uint32_t kInText = 0x40000;
    // Layout-box texts keep no named ranges.
    if (areaKind_ == kAreaFrame || head.data.size() < 2) return SkipItem();
    CNamedRangeTable* table = pass_.document != nullptr ? pass_.document->GetNamedRangeTable(0) : nullptr;
    const uint16_t number = table != nullptr ? table->RecordNumberOfItem(head.data[0], head.data[1]) : uint16_t{0};
    if (number == 0) return SkipItem();
    const uint32_t word = HeadWord(head);
    // A range right after a break code goes in front of it.
    const bool afterBreak = lastBreakPosition_ >= 0 && writer_.Tell() == lastBreakPosition_ + kBreakCodeBytes;
    const std::array<uint16_t, 6> values{0, 0, 0, 0, number, 0};
    const uint32_t extendedFlags = 0x102 | (afterBreak ? kAfterBreak : kInText);
    if (afterBreak) {
        const auto at = static_cast<int32_t>(lastBreakPosition_);
        WriteExtendedPart(extendedFlags, 0, 0, values, {}, at);
        WriteItemHeader(1, kStoredItemHeaderExSize, 0, kStoredNamedRange, 0x20, word, at);
        lastBreakPosition_ += kStoredItemHeaderExSize;
    } else {
        WriteItemHeader(1, kStoredItemHeaderExSize, 0, kStoredNamedRange, 0x20, word, -1);
        WriteExtendedPart(extendedFlags, 0, 0, values, {}, -1);
    }
    reader_.Skip(head.codeLength);
    return head.codeLength;
}

}  // namespace vlk
