/*
 * Chooses a status text in two steps: the mode name selects one of three groups, and the edition
 * index selects the standard or the school wording within it. The main text is shown for every
 * mode, the right-hand one only where the group has it. The macro procedures just pass their
 * arguments on to these functions.
 */
#include "library/drawing/drawing_guidance.h"

#include <algorithm>
#include <iterator>

#include "library/commands/host_calls.h"
#include "library/commands/mode_gadgets.h"
#include "library/commands/status_guidance.h"
#include "library/frame/macro_text_value.h"

namespace klib {
namespace {

struct GuidanceGroup {
    std::u16string_view standard;
    std::u16string_view school;
    std::u16string_view standardRight;  // empty for none
    std::u16string_view schoolRight;
};

constexpr GuidanceGroup kMirror{u"マウス位置を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)",
                                u"マウスの場所をきめてください　　　　(Escｷｰ：ｷｬﾝｾﾙ)", u"", u""};
constexpr GuidanceGroup kSelection{u"図形を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)",
                                   u"図をえらんでください　　　　(Escｷｰ：ｷｬﾝｾﾙ)", u"Ctrl:連続",
                                   u"Ctrl:つづけてえらぶ"};
constexpr GuidanceGroup kStartPoint{u"始点を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)",
                                    u"始点をきめてください　　　　(Escｷｰ：ｷｬﾝｾﾙ)", u"Ctrl:始点を同じ",
                                    u"Ctrl:始点を同じ"};

// Names are compared whole and character by character, so half-width kana and brackets must be
// written exactly as the callers pass them.
constexpr std::u16string_view kSelectionModes[] = {
    u"図形合成",           u"図形合成解除",         u"図形上下(最も前面)", u"図形上下(最も背面)",
    u"図形上下(文字の前面)", u"図形上下(文字の背面)", u"図形指定(ﾎﾞｯｸｽ掛)", u"図形指定(ﾎﾞｯｸｽ囲)",
};

constexpr int32_t kFirstSchoolEdition = 2;
constexpr int32_t kSecondSchoolEdition = 3;

// A name found in neither test, an empty one included, gets the start-point texts. The reference
// stays valid because the groups are constants of the file.
const GuidanceGroup& GroupOf(std::u16string_view name) {
    if (name == u"図形ﾐﾗｰ") return kMirror;
    if (std::find(std::begin(kSelectionModes), std::end(kSelectionModes), name) != std::end(kSelectionModes)) {
        return kSelection;
    }
    return kStartPoint;
}

}  // namespace

void DisplayDrawingGuidance(std::u16string_view modeName) {
    const GuidanceGroup& group = GroupOf(modeName);
    const int32_t edition = EditionIndex();
    // Index 2 or 3 gives the school wording; any other, such as 0 or 4, gives the standard one.
    const bool standard = edition != kFirstSchoolEdition && edition != kSecondSchoolEdition;
    DisplayGuidance(standard ? group.standard : group.school);
    const std::u16string_view right = standard ? group.standardRight : group.schoolRight;
    // The mirror group has no right-hand text, so for it this call is left out rather than made
    // with an empty text.
    if (!right.empty()) DisplayMode_Right(right);
}

void HideDrawingModeTexts() {
    HideMode(u"Func2_2");
    HideMode(u"Func2_1");
}

void DisplayGuidProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { DisplayDrawingGuidance(TextOf(*args.GetItem(0))); }

void HideModeSakuzuProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { HideDrawingModeTexts(); }

void SakuzuDisplayModeProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) {}

}  // namespace klib
