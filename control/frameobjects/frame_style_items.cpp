// The named-member record of a frame style (see frame_style.h): the copy's alignment, counts,
// spacing, scales and font names under their names, read and written.

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "control/core/shell/automation_helpers.h"
#include "control/frameobjects/frame_style.h"
#include "control/frameobjects/frame_style_grid.h"
#include "control/frameobjects/frame_style_metrics.h"
#include "control/styles/font_table.h"
#include "control/styles/special_font_names.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

constexpr std::array<std::u16string_view, kFontSlotCount> kFontKeys = {u"JapaneseFont", u"KanaFont", u"RomanFont",
                                                                       u"NumericFont"};
// The least scale a write takes, in per cent, and the most it keeps (0xFFFF marks a scale unset).
constexpr int32_t kLeastScale = 50;
constexpr int32_t kMostScale = 0xFFFE;
// The alignments a write takes, 1-based.
constexpr int32_t kFirstAlignment = 1;
constexpr int32_t kLastAlignment = 3;

// The pitch that a spacing of `percent` of the character gives: the character and that share of
// it, held within 32 bits.
int32_t PitchOfSpacing(int32_t percent, int64_t character) {
    __extension__ using Wide = __int128;
    const Wide pitch = Wide{percent} * character / 100 + character;
    return static_cast<int32_t>(std::clamp<Wide>(pitch, std::numeric_limits<int32_t>::min(),
                                                 std::numeric_limits<int32_t>::max()));
}

}  // namespace

void CFrameStyle::GetItemValueProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CFontTable* fonts = Fonts();
    const FrameBoxSize size = Size();
    result.MakeArray();
    kelto::MacroArray& items = *result.GetArray();
    const auto put = [&items](std::u16string_view key, int32_t value) { items.Slot(std::u16string(key)).SetLong(value); };
    put(u"Alignment", int32_t{Area().AreaFlag44} + kFirstAlignment);
    put(u"LineCount", format_.LineCount);
    put(u"CharCount", Area().CharCount);
    put(u"LineSpace", LinePitchPercent(format_, size));
    put(u"CharSpace", CharPitchPercent(format_, size));
    put(u"CharVScale", Area().CharVRatio);
    put(u"CharHScale", Area().CharHRatio);
    for (size_t slot = 0; slot < kFontKeys.size(); ++slot) {
        SetStringResult(items.Slot(std::u16string(kFontKeys[slot])), StyledFontNameOfId(fonts, Area().FontIds[slot]));
    }
}

void CFrameStyle::PutItemValueProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    itemError_ = 0;
    kelto::CMacroValue given;
    given.CopyShallowResolved(*args.GetPutValue(), kelto::macro_tag::kResolveAll);
    const kelto::MacroArray* items = given.GetType() == kelto::macro_type::kArray ? given.GetArray() : nullptr;
    if (items == nullptr) kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    const auto item = [items](std::u16string_view key) { return items->Find(std::u16string(key)); };
    CFrameTextFormat next;
    CopyFrameTextFormat(next, format_);
    CAreaFormat& area = next.Format;
    CPrintParamHolder holder;
    LoadFrameGrid(holder, next, Size());
    plat::PageSetupBlock& block = *holder.Block();
    // A value out of range ends the write with nothing taken.
    if (const kelto::CMacroValue* value = item(u"Alignment")) {
        const int32_t alignment = value->ToLong();
        if (alignment < kFirstAlignment || alignment > kLastAlignment) return;
        area.AreaFlag44 = static_cast<uint8_t>(alignment - kFirstAlignment);
    }
    if (const kelto::CMacroValue* value = item(u"LineCount")) {
        SetGridValue(block, plat::PageSetupPosition::LinesPerPage, value->ToLong());
        area.ColumnType = 0;
    }
    if (const kelto::CMacroValue* value = item(u"CharCount")) {
        SetGridValue(block, plat::PageSetupPosition::CharsPerLine, value->ToLong());
        area.ColumnType = 0;
    }
    if (const kelto::CMacroValue* value = item(u"CharVScale")) {
        const int32_t scale = value->ToLong();
        if (scale < kLeastScale) return;
        area.CharVRatio = static_cast<uint16_t>(std::min(scale, kMostScale));
        SetGridValue(block, plat::PageSetupPosition::CharSizeScaled, plat::SaturateInt32(int64_t{area.CharSize} * scale / 100));
    }
    if (const kelto::CMacroValue* value = item(u"CharHScale")) {
        const int32_t scale = value->ToLong();
        if (scale < kLeastScale) return;
        area.CharHRatio = static_cast<uint16_t>(std::min(scale, kMostScale));
        SetGridValue(block, plat::PageSetupPosition::CharWidthScaled, plat::SaturateInt32(int64_t{area.CharSize} * scale / 100));
    }
    // The spacings: per cent of the scaled character (half of it across) added to it.
    if (const kelto::CMacroValue* value = item(u"LineSpace")) {
        const int64_t height = int64_t{area.CharVRatio} * area.CharSize / 100;
        SetGridValue(block, plat::PageSetupPosition::LinePitch, PitchOfSpacing(value->ToLong(), height));
        area.ColumnType = 1;
    }
    if (const kelto::CMacroValue* value = item(u"CharSpace")) {
        const int64_t width = int64_t{area.CharHRatio} * area.CharSize / 200;
        SetGridValue(block, plat::PageSetupPosition::CharPitch, PitchOfSpacing(value->ToLong(), width));
        area.ColumnType = 1;
    }
    CFontTable* fonts = Fonts();
    for (size_t slot = 0; slot < kFontKeys.size(); ++slot) {
        const kelto::CMacroValue* value = item(kFontKeys[slot]);
        if (value == nullptr) continue;
        kelto::CMacroString name;
        value->ToString(name);
        // A name that gives the slot no font leaves it.
        if (const std::optional<int16_t> id = FontIdForSlot(fonts, static_cast<FontSlot>(slot), name.View())) {
            area.FontIds[slot] = *id;
        }
    }
    StoreFrameGrid(holder, next);
    CopyFrameTextFormat(format_, next);
    itemError_ = ApplyCopy();
}

}  // namespace vlk
