#pragma once
// The font settings object (IFont) of a page setup: the four fonts (Japanese, kana, roman,
// numeric) as ids of the document font table, the character size and the two character ratios.
// It writes nothing to the document by itself: its owner fills it from a layout and reads it
// when it rebuilds one. Names convert to and from ids: "標準" no font, "和文ﾌｫﾝﾄ" the Japanese
// font's, "欧文ﾌｫﾝﾄ" the roman font's, any other name a font of the table (added when new and
// suited to the slot).

#include <algorithm>
#include <array>
#include <cstdint>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"
#include "control/styles/special_font_names.h"

namespace vlk {

class CFontTable;
class CVireonControl;


// Values a font setup shows as not set.
inline constexpr int32_t kFontSizeNotSet = 0x7FFFFFFF;
inline constexpr int32_t kFontRatioNotSet = 655350;

// What a font setup holds: ids, size in 0.01 mm, ratios in tenths of a per cent.
struct FontSetupValues {
    std::array<int16_t, kFontSlotCount> ids{-1, -1, -1, -1};
    int32_t size = kFontSizeNotSet;
    int32_t verticalRatio = kFontRatioNotSet;
    int32_t horizontalRatio = kFontRatioNotSet;
};

// The font settings of an area format (per cent ratios shown in tenths), and written back into
// one: the ids always, the size and the ratios only when set.
template <class Format>
FontSetupValues FontValuesOf(const Format& format) {
    FontSetupValues values;
    for (size_t slot = 0; slot < kFontSlotCount; ++slot) values.ids[slot] = format.FontIds[slot];
    values.size = format.CharSize;
    values.verticalRatio = int32_t{format.CharVRatio} * 10;
    values.horizontalRatio = int32_t{format.CharHRatio} * 10;
    return values;
}

template <class Format>
void WriteFontValues(const FontSetupValues& font, Format& format) {
    for (size_t slot = 0; slot < kFontSlotCount; ++slot) format.FontIds[slot] = font.ids[slot];
    if (font.size != kFontSizeNotSet) format.CharSize = font.size;
    if (font.verticalRatio != kFontRatioNotSet && font.horizontalRatio != kFontRatioNotSet) {
        format.CharVRatio = static_cast<uint16_t>(std::clamp(font.verticalRatio / 10, 0, 0xFFFF));
        format.CharHRatio = static_cast<uint16_t>(std::clamp(font.horizontalRatio / 10, 0, 0xFFFF));
    }
}

class CFontSetup final : public kelto::CAutomationObject<CFontSetup, CLiveControlDispatchPart<CFontSetup>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from font_setup.members

    CFontSetup(CVireonControl& control, kelto::CDispatchPart* parent) : control_(control), live_(control), parent_(parent) {}
    CFontSetup(const CFontSetup&) = delete;
    CFontSetup& operator=(const CFontSetup&) = delete;

    bool IsControlLive() const { return live_.IsLive(); }
    // The owner going away: Parent answers nothing from then on.
    void DetachParent() { parent_ = nullptr; }

    const FontSetupValues& Values() const { return values_; }
    void SetValues(const FontSetupValues& values) { values_ = values; }

    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The slots' names. Put: a name that gives the slot no id leaves it.
    void GetJapaneseFontName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutJapaneseFontName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetKanaFontName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutKanaFontName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRomanFontName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRomanFontName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetNumericFontName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutNumericFontName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Points; 0 when not set. Put: 0 unsets it, another value is kept in 0.01 mm rounded half up.
    void GetSize(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutSize(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Tenths of a per cent; 0 when not set. Put: 0 unsets it, another value is kept as it is.
    void GetVerticalRatio(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutVerticalRatio(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHorizontalRatio(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutHorizontalRatio(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    void GetName(FontSlot slot, kelto::CMacroValue& result);
    void PutName(FontSlot slot, const kelto::CMacroArgs& args);
    CFontTable* Fonts() const;

    CVireonControl& control_;
    CLiveControlRef live_;
    kelto::CDispatchPart* parent_;
    FontSetupValues values_;
};

}  // namespace vlk
