#pragma once
// One object for the window, its memo and the document at the caret as the character
// information reads them: the memo's switch, the window's function mode, the character style's
// font, virtual font and size, one style name for the character and paragraph styles, the
// paragraph's rank and the name of its rank format.

#include <cstdint>
#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

class CCharInformationFixture : public kelto::CAutomationObject<CCharInformationFixture> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetSelf(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetShown(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFunctionMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFontName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetVirtualFont(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCharSize(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStyleName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRank(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRankName(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    bool shown = true;
    int32_t functionMode = 1;
    std::u16string fontName = u"ＭＳ 明朝";
    std::u16string virtualFont;
    double points = 10.5;
    std::u16string styleName = u"本文";
    int32_t rank = 0;
    std::u16string rankName = u"見出し";
};

}  // namespace klib::test
