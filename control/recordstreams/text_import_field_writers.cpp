// The import's writers of in-text items: field items, parameter items and end marks, with the
// records of an item's head.

#include <array>

#include "control/recordstreams/import_conversion_flags.h"
#include "control/recordstreams/text_import_context.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

constexpr char16_t kFieldLead = 0x1C;
constexpr char16_t kFieldTail = 0x1F;
constexpr char16_t kParamTail = 0x1D;
constexpr uint16_t kFieldHeadUnits = 12;
constexpr std::array<char16_t, 5> kEndMark{0x1E, 5, 0, 1, 0x1F};

char16_t Low(uint32_t value) { return static_cast<char16_t>(value & 0xFFFF); }
char16_t High(uint32_t value) { return static_cast<char16_t>(value >> 16); }

}  // namespace

void CTextImportContext::WriteHeldSpaces() {
    if ((conversionFlags_ & (import_flag::kRuledRow | import_flag::kHoldSpaces)) != 0 && pendingSpaces_ > 0) {
        WritePendingSpaces();
    }
}

void CTextImportContext::WriteFieldHeader(uint16_t kind, uint32_t flags, uint16_t value, std::span<const char16_t> data,
                                          int64_t start, const CTextAttrRecord* attributes, int32_t* written) {
    const CTextAttrRecord record = attributes != nullptr ? *attributes : CTextAttrRecord::Blank();
    const uint32_t length = static_cast<uint32_t>(data.size()) + kFieldHeadUnits;
    if (start < 0) throw plat::CArchiveException();
    CollectAnchors(static_cast<uint32_t>(start + length), writer_.Tell());
    const int32_t before = writer_.Tell();
    WriteHeldSpaces();
    if (written != nullptr) *written = writer_.Tell() - before;
    const std::array<char16_t, 8> head{kFieldLead, 0, Low(length), High(length), kind, value, Low(flags), High(flags)};
    for (const char16_t unit : head) writer_.PutUnit(unit, record);
    writer_.PutUnitsDefault(data);
    const std::array<char16_t, 4> tail{Low(length), High(length), 0, kFieldTail};
    for (const char16_t unit : tail) writer_.PutUnit(unit, record);
}

void CTextImportContext::WriteParam(uint16_t key, uint16_t value) {
    const std::array<char16_t, 7> units{kFieldLead, 1, 7, 0, key, value, kParamTail};
    writer_.PutUnitsDefault(units);
}

void CTextImportContext::WriteParamWithAttrs(uint16_t key, uint16_t value, const ParamLooks& looks) {
    CTextAttrRecord record = CTextAttrRecord::Blank();
    record.Flags |= CTextAttrRecord::kNotBlank;
    record.CharSize = looks.size;
    record.CharHRatio = static_cast<uint8_t>(looks.ratios & 0xFF);
    record.CharVRatio = static_cast<uint8_t>(looks.ratios >> 8);
    const std::array<char16_t, 4> head{kFieldLead, 1, 7, 0};
    for (size_t k = 0; k < head.size(); ++k) {
        record.Font = looks.fonts[k];
        writer_.PutUnit(head[k], record);
    }
    const std::array<char16_t, 3> tail{key, value, kParamTail};
    writer_.PutUnitsDefault(tail);
}

void CTextImportContext::WriteEndMark() {
    if ((conversionFlags_ & import_flag::kCollectKey) != 0 && pageIndexNested_) {
        const int32_t depth = itemDepth_;
        itemDepth_ = 0;
        FlushPageIndex(1);
        itemDepth_ = depth;
    }
    writer_.PutUnitsDefault(kEndMark);
}

void CTextImportContext::MakeItemAttributes(CTextAttrRecord& record, bool withRunStates) {
    record = CTextAttrRecord::Blank();
    const uint8_t lead = reader_.PeekByte();
    ApplyWord(std::span<const uint8_t>(&lead, 1), reader_.PeekWord(), record);
    if (withRunStates && (conversionFlags_ & import_flag::kInKind8Run) != 0) {
        record.SetCloseness(true, false);
        record.SetProhibitDivide(true, false);
    }
}

void CTextImportContext::WriteTextUnits(std::u16string_view text) {
    writer_.PutUnitsDefault(std::span<const char16_t>(text.data(), text.size()));
}

}  // namespace vlk
