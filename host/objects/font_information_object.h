#pragma once
// The font-information component ("VL.FontInformation", made by the macro engine): its factory
// makes one font-information object per `CreateFontInfo`(selection mask, 0, 0). An object keeps
// the mask it was made for, its serial number (1 for the first one made) and the fonts the mask
// selects from the host's fixed set: bit 0x2000 the Japanese fonts (font type 1), bit 0x0400 the
// Latin fonts (font type 2).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CFontInformationFactory : public kelto::CAutomationObject<CFontInformationFactory> {
public:
    static const kelto::MemberTableDesc kMembers;

    // (mask, 0, 0): a new font-information object.
    void CreateFontInfo(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    int32_t made_ = 0;
};

class CFontInfoObject : public kelto::CAutomationObject<CFontInfoObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    CFontInfoObject(int32_t mask, int32_t serial);
    void GetMask(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSerial(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFontCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // GetFontName(i), GetFontType(i): of the i-th font selected, 1-based; "" and 0 outside.
    void GetFontName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFontType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // GetFontIndex(face): the 1-based place of the font of that face, 0 when none is selected.
    void GetFontIndex(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // GetStyleCount(font type), GetStyleName(font type, i): the styles of the fonts of that type
    // (Japanese: 標準, 太字; Latin: 標準, 斜体, 太字, 太字 斜体) when the object selects fonts of
    // it; 0 and "" otherwise.
    void GetStyleCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStyleName(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    struct SelectedFont {
        std::u16string face;
        int32_t fontType;
    };
    const SelectedFont* At(const kelto::CMacroArgs& args) const;
    std::span<const char16_t* const> StylesOf(int64_t fontType) const;

    int32_t mask_;
    int32_t serial_;
    std::vector<SelectedFont> fonts_;
};

}  // namespace khost
