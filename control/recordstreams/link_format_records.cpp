// The numbering, page-reference and footnote format records of the settings stream.
#include "control/recordstreams/link_format_records.h"

#include <array>
#include <new>
#include <string>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/links/footnote_manager.h"
#include "control/links/numbering_format.h"
#include "control/links/numbering_settings.h"
#include "control/links/page_ref_manager.h"
#include "control/records/record_streams.h"
#include "control/recordstreams/link_entries.h"
#include "control/recordstreams/short_stored_text.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/text_layout_style.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

// Converts the number formats held by the managers to fixed-size little-endian records and back.
// Saving splits a format into pieces, packs them with EncodeShortText into a text field and a
// kinds field of equal width, and puts both at fixed offsets in a zeroed record; loading decodes
// the two fields to form text and hands that to the manager's own setter. Numbering first selects
// the format of the pass's area, and the level calls that follow work on that selection. Footnotes
// also turn a size code into style values on load and back on save, so those two functions must
// stay in step.
constexpr size_t kNumberingWidth = 51;
constexpr size_t kPageReferWidth = 17;
constexpr size_t kFootnoteWidth = 11;
// The 728 bytes of kNumberingFieldsSize plus 14 for seven words that flag the levels holding a
// reference.
constexpr uint32_t kNumberingFormatSize = 742;
// 2 * 7 * 51 = 714 bytes of text and kinds fields, then 14 bytes of parents: 728, the least a body
// needs to be applied.
constexpr uint32_t kNumberingFieldsSize =
    2 * kStoredNumberingLevels * kNumberingWidth + 2 * kStoredNumberingLevels;  // up to the parents
// Two fields of 17 bytes make 34; the last two bytes are saved as zero and ignored on load.
constexpr uint32_t kPageReferFormatSize = 36;
// 22 bytes of fields, 12 reserved, then the size code twice and a zero word: 22 + 12 + 6 = 40.
constexpr uint32_t kFootnoteSettingsSize = 40;
constexpr uint32_t kFootnoteReservedSize = 12;
constexpr uint16_t kNoParent = 0xFFFF;
constexpr std::u16string_view kLevelStyleName = u"標準";

using Kind = ShortTextPiece::Kind;

// The pieces of a numbering level: a level reference above the seventh level is left out.
std::vector<ShortTextPiece> PiecesOfLevel(const NumberingLevel& level, bool& holdsReference) {
    std::vector<ShortTextPiece> pieces;
    const size_t length = level.Length();
    for (size_t i = 0; i < length; ++i) {
        const char16_t unit = level.characters[i];
        if (!level.IsPlaceholder(i)) {
            pieces.push_back({Kind::kLiteral, unit, {}});
        } else if (unit == u'{') {
            // A placeholder brace opens a reference such as {3}, and the characters up to the
            // closing brace become its digits.
            std::u16string digits;
            size_t j = i + 1;
            while (j < length && level.characters[j] != u'}') digits.push_back(level.characters[j++]);
            // No digits, or more than two, count as 0, which the range test below rejects.
            const int32_t value =
                digits.empty() || digits.size() > 2 ? 0 : std::stoi(std::string(digits.begin(), digits.end()));
            // {3} is kept as one piece with the digits "3", while {8} yields no piece at all. The
            // flag is only ever raised here, so the caller must start it at false.
            if (value >= 1 && value <= kStoredNumberingLevels) {
                pieces.push_back({Kind::kLevelReference, 0, digits});
                holdsReference = true;
            }
            // Leaves i on the closing brace, which the loop's own increment then steps over;
            // without a closing brace j equals length and the loop ends.
            i = j;
        } else {
            pieces.push_back({Kind::kPlaceholder, unit, {}});
        }
    }
    return pieces;
}

// The units come as a separate argument because the two formats that use this keep them under
// different member names; kinds[i] and units[i] must describe the same position.
template <class Format>
std::vector<ShortTextPiece> PiecesOfFormat(const Format& format, const auto& units, size_t limit) {
    std::vector<ShortTextPiece> pieces;
    // Units past the field width could not be stored, so they are cut before encoding.
    const size_t length = std::min(format.Length(), limit);
    for (size_t i = 0; i < length; ++i) {
        pieces.push_back(
            {format.kinds[i] == format_kind::kPlaceholder ? Kind::kPlaceholder : Kind::kLiteral, units[i], {}});
    }
    return pieces;
}

std::u16string FormTextOf(std::span<const uint8_t> text, std::span<const uint8_t> kinds) {
    return ShortTextFormText(DecodeShortText(text, kinds));
}

// Writes the record's bytes after its header: 1 with the length, or -3.
int32_t WriteBody(plat::IStream* stream, std::span<const uint8_t> bytes, uint32_t* length) {
    // The length is set only after a successful write, so the callers' initial 0 stands on
    // failure.
    if (WriteRecordBytes(stream, bytes) != engine_result::kOk) return engine_result::kWriteFailed;
    *length = static_cast<uint32_t>(bytes.size());
    return engine_result::kOk;
}

}  // namespace

// Bits 0-3 select the width and bits 4-7 the height: 1 is 50, 2 is 200, anything else 100. Thus
// 0x0111 gives 50, 50 and a shift of -50, and 0x0011 the same sizes unshifted.
FootnoteStyleValues FootnoteStyleValuesOf(uint16_t sizeCode) {
    FootnoteStyleValues values;
    if (sizeCode == 0 || sizeCode == 0xFFFF || (sizeCode & 0x8000) != 0) return values;
    const auto percent = [](uint16_t code) -> uint16_t { return code == 1 ? 50 : code == 2 ? 200 : 100; };
    values.widthPercent = percent(sizeCode & 0xF);
    values.heightPercent = percent((sizeCode >> 4) & 0xF);
    // Integer division truncates: 0x0200 has both size digits 0, so 2 * 100 / 3 gives 66 and 66.
    if ((sizeCode & 0x200) != 0) {
        values.widthPercent = static_cast<uint16_t>(2 * values.widthPercent / 3);
        values.heightPercent = static_cast<uint16_t>(2 * values.heightPercent / 3);
    }
    // Comes after the scaling because it tests the final sizes; both must be below 100 for the
    // shift to apply.
    if (values.widthPercent < 100 && values.heightPercent < 100 && (sizeCode & 0x100) != 0) values.baseShift = -50;
    return values;
}

// The narrower limit has to be tested first, since a 50 percent style would also pass the limit of
// 67. That limit covers the 66 which 0x0200 yields on load, so the code survives a round trip. A
// percentage of 0 fails each test and ends as 0xFFFF.
uint16_t FootnoteSizeCodeOf(uint16_t widthPercent, uint16_t heightPercent, uint8_t position, int16_t baseShift) {
    const auto within = [&](uint16_t most) {
        return widthPercent >= 1 && widthPercent <= most && heightPercent >= 1 && heightPercent <= most;
    };
    if (within(50) && position != 0xFF && baseShift <= -50) return 0x0111;
    if (within(50)) return 0x0011;
    if (within(67)) return 0x0200;
    return 0xFFFF;
}

// ---- numbering format ----

int32_t CLinkFormatRecords::ReadNumberingFormat(plat::IStream* stream, uint32_t bodyLength,
                                                CNumberingSettings* numbering) {
    // Compared with 728, not 742: the reference flags at the end are not needed on load, since
    // saving works them out anew from the level texts.
    if (numbering == nullptr || bodyLength < kNumberingFieldsSize) return engine_result::kOk;
    std::array<uint8_t, kNumberingFieldsSize> bytes{};
    if (ReadRecordBytes(stream, bytes) != engine_result::kOk) return engine_result::kOk;
    const bool frame = pass_.kind == record_pass_kind::kFrame;
    // Must precede the level setters below, which name no area and so rely on this selection.
    if (numbering->SelectFormat(frame ? NumberingAreaKey::kBoxText : 0, frame ? pass_.frameNumber : 0) != 1) {
        return engine_result::kOk;
    }
    // Positioned at byte 714, behind the 14 fields. It advances one word per U16 call, so each
    // level must read its parent exactly once and in level order.
    plat::LittleEndianReader parents{
        std::span<const uint8_t>(bytes).subspan(2 * kStoredNumberingLevels * kNumberingWidth)};
    for (int16_t level = 0; level < kStoredNumberingLevels; ++level) {
        // The seven texts come first and the seven kinds fields after them: level 2 has its text
        // at byte 102 and its kinds at (7 + 2) * 51 = 459.
        const auto text = std::span<const uint8_t>(bytes).subspan(level * kNumberingWidth, kNumberingWidth);
        const auto kinds = std::span<const uint8_t>(bytes).subspan((kStoredNumberingLevels + level) * kNumberingWidth,
                                                                   kNumberingWidth);
        // A text that does not parse whole keeps what parsed.
        static_cast<void>(numbering->SetFormatText(level, FormTextOf(text, kinds)));
        // Values of 7 and above, kNoParent among them, become -1, a level without a parent.
        const uint16_t parent = parents.U16();
        static_cast<void>(
            numbering->SetParent(level, parent < kStoredNumberingLevels ? static_cast<int16_t>(parent) : int16_t{-1}));
        static_cast<void>(numbering->SetLevelStyleName(level, kLevelStyleName));
    }
    return engine_result::kOk;
}

int32_t CLinkFormatRecords::WriteNumberingFormat(plat::IStream* stream, CNumberingSettings* numbering,
                                                 uint32_t* length) {
    *length = 0;
    const bool frame = pass_.kind == record_pass_kind::kFrame;
    const int32_t areaKind = frame ? NumberingAreaKey::kBoxText : 0;
    const int32_t areaId = frame ? pass_.frameNumber : 0;
    // HasFormat is asked first, so an area without a format writes nothing and the selection is
    // not touched for it. After SelectFormat, both CurrentFormat and GetParent below refer to this
    // area.
    if (numbering == nullptr || numbering->HasFormat(areaKind, areaId) != 1 ||
        numbering->SelectFormat(areaKind, areaId) != 1) {
        return 0;
    }
    try {
        std::vector<uint8_t> record(kNumberingFormatSize, 0);
        // Shares the record's storage and starts behind the fields, at byte 714; the parents must
        // be written before the reference flags, as each write moves it on.
        plat::LittleEndianWriter words{
            std::span<uint8_t>(record).subspan(2 * kStoredNumberingLevels * kNumberingWidth)};
        std::array<uint16_t, kStoredNumberingLevels> holdsReference{};
        const NumberingLevels& levels = numbering->CurrentFormat().levels;
        for (int16_t level = 0; level < kStoredNumberingLevels; ++level) {
            bool reference = false;
            const ShortTextFields fields =
                EncodeShortText(PiecesOfLevel(levels[static_cast<size_t>(level)], reference), kNumberingWidth);
            std::ranges::copy(fields.text, record.begin() + level * kNumberingWidth);
            std::ranges::copy(fields.kinds, record.begin() + (kStoredNumberingLevels + level) * kNumberingWidth);
            // Set only for references that were really stored, so a level whose sole reference is
            // {8} gets 0.
            holdsReference[static_cast<size_t>(level)] = reference ? 1 : 0;
        }
        for (int16_t level = 0; level < kStoredNumberingLevels; ++level) {
            const int16_t parent = numbering->GetParent(level);
            words.Write(parent >= 0 && parent < kStoredNumberingLevels ? static_cast<uint16_t>(parent) : kNoParent);
        }
        words.WriteInts(std::span<const uint16_t>(holdsReference));
        return WriteBody(stream, record, length);
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
}

// ---- page-reference format ----

int32_t CLinkFormatRecords::ReadPageReferFormat(plat::IStream* stream, uint32_t bodyLength,
                                                CPageRefManager* pageReferences) {
    std::array<uint8_t, kPageReferFormatSize> bytes{};
    // Nothing is applied from a partial body, and a missing manager gives the same -2 as a short
    // one.
    if (pageReferences == nullptr || bodyLength < bytes.size() ||
        ReadRecordBytes(stream, bytes) != engine_result::kOk) {
        return engine_result::kBadData;
    }
    const auto fields = std::span<const uint8_t>(bytes);
    // A text that does not parse whole keeps what parsed.
    static_cast<void>(pageReferences->SetFormat(
        FormTextOf(fields.first(kPageReferWidth), fields.subspan(kPageReferWidth, kPageReferWidth))));
    return engine_result::kOk;
}

int32_t CLinkFormatRecords::WritePageReferFormat(plat::IStream* stream, const CPageRefManager* pageReferences,
                                                 uint32_t* length) {
    *length = 0;
    if (pageReferences == nullptr) return 0;
    PageRefFormat format;
    // A format text that does not parse writes no record, whereas loading accepts one that parses
    // only in part.
    if (ParsePageRefFormat(pageReferences->GetFormat(), format) != 1) return 0;
    const ShortTextFields fields =
        EncodeShortText(PiecesOfFormat(format, format.format, kPageReferWidth), kPageReferWidth);
    std::array<uint8_t, kPageReferFormatSize> record{};
    std::ranges::copy(fields.text, record.begin());
    std::ranges::copy(fields.kinds, record.begin() + kPageReferWidth);
    return WriteBody(stream, record, length);
}

// ---- footnote settings ----

int32_t CLinkFormatRecords::ReadFootnoteSettings(plat::IStream* stream, uint32_t bodyLength,
                                                 CFootnoteManager* footnotes, CLayoutStyleSheet* styleSheet) {
    std::array<uint8_t, kFootnoteSettingsSize> bytes{};
    const auto fields = std::span<uint8_t>(bytes);
    // The record is taken in three steps, at 22, 36 and 40 bytes, and each completed step stays
    // applied when a later one falls short.
    if (footnotes == nullptr || bodyLength < 2 * kFootnoteWidth ||
        ReadRecordBytes(stream, fields.first(2 * kFootnoteWidth)) != engine_result::kOk) {
        return engine_result::kOk;
    }
    static_cast<void>(footnotes->SetFormatString(
        FormTextOf(fields.first(kFootnoteWidth), fields.subspan(kFootnoteWidth, kFootnoteWidth))));
    // 22 + 12 = 34. The read below takes the 12 reserved bytes along with the code, as the stream
    // has to pass over them.
    constexpr uint32_t kCodeAt = 2 * kFootnoteWidth + kFootnoteReservedSize;
    if (bodyLength < kCodeAt + 2 ||
        ReadRecordBytes(stream, fields.subspan(2 * kFootnoteWidth, kCodeAt + 2 - 2 * kFootnoteWidth)) !=
            engine_result::kOk) {
        return engine_result::kOk;
    }
    // Kept even if the last four bytes turn out to be missing; only footnoteSettingsRead_ waits
    // for them.
    footnoteSizeCode_ = plat::LoadInt<plat::ByteOrder::kLittle, uint16_t>(bytes.data() + kCodeAt);
    const FootnoteStyleValues values = FootnoteStyleValuesOf(footnoteSizeCode_);
    if (styleSheet != nullptr) {
        static_cast<void>(
            styleSheet->AddFootnoteStyles(values.widthPercent, values.heightPercent, values.baseShift, false));
    }
    // The style under false is the one WriteFootnoteSettings later measures to get the size code
    // back.
    static_cast<void>(footnotes->SetStyleSheetName(CLayoutStyleSheet::kFootnoteStyleNames[0], false));
    static_cast<void>(footnotes->SetStyleSheetName(CLayoutStyleSheet::kFootnoteStyleNames[1], true));
    if (bodyLength >= kFootnoteSettingsSize &&
        ReadRecordBytes(stream, fields.subspan(kCodeAt + 2)) == engine_result::kOk) {
        footnoteSettingsRead_ = true;
    }
    return engine_result::kOk;
}

int32_t CLinkFormatRecords::WriteFootnoteSettings(plat::IStream* stream, CFootnoteManager* footnotes,
                                                  const CLayoutStyleSheet* styleSheet, uint32_t* length) {
    *length = 0;
    if (footnotes == nullptr) return 0;
    const FootnoteFormat& format = footnotes->CurrentFormat();
    const ShortTextFields fields =
        EncodeShortText(PiecesOfFormat(format, format.characters, kFootnoteWidth), kFootnoteWidth);
    // Stays 0xFFFF without a style sheet or when the named style is not in it; loading turns that
    // into full size without a shift.
    uint16_t sizeCode = 0xFFFF;
    CTextLayoutStyle style{};
    uint16_t id = 0;
    if (styleSheet != nullptr &&
        styleSheet->GetTextStyleByName(footnotes->GetStyleSheetName(false), &id, &style) != 0) {
        sizeCode = FootnoteSizeCodeOf(style.CharHRatio, style.CharVRatio, style.BasePosition, style.BaseShift);
    }
    std::array<uint8_t, kFootnoteSettingsSize> record{};
    std::ranges::copy(fields.text, record.begin());
    std::ranges::copy(fields.kinds, record.begin() + kFootnoteWidth);
    plat::LittleEndianWriter tail{std::span<uint8_t>(record).subspan(2 * kFootnoteWidth + kFootnoteReservedSize)};
    tail.Write(sizeCode);
    // Loading takes the code from the first of the two words and does not look at this one.
    tail.Write(sizeCode);
    tail.Write(uint16_t{0});  // the copy of the first reserved word
    return WriteBody(stream, record, length);
}

}  // namespace vlk
