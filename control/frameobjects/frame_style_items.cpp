// The named-member record of a frame style (see frame_style.h): the copy's alignment, counts,
// spacing, scales and font names under their names.

#include <array>
#include <string>
#include <string_view>

#include "common/runtime/macro_array.h"
#include "control/core/shell/automation_helpers.h"
#include "control/frameobjects/frame_collection.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_style.h"
#include "control/frameobjects/frame_style_metrics.h"
#include "control/layout/pages/layout_manager.h"
#include "control/styles/font_table.h"
#include "control/styles/special_font_names.h"
#include "control/textstore/text_document.h"
#include "platform/text/font_description.h"

namespace vlk {

namespace {

constexpr std::array<std::u16string_view, 4> kFontKeys = {u"JapaneseFont", u"KanaFont", u"RomanFont", u"NumericFont"};

// The font's name, with the emphasis the font is drawn with after a comma.
std::u16string StyledFontName(const CFontTable* fonts, int16_t id) {
    std::u16string name = FontNameOfId(fonts, id);
    if (fonts == nullptr || fonts->GetEntry(id) == nullptr) return name;
    const uint32_t flags = fonts->GetFontRecordRef(id).flags;
    const bool bold = (flags & plat::font_flag::kSimulatedBold) != 0;
    const bool italic = (flags & plat::font_flag::kSimulatedItalic) != 0;
    if (bold && italic) return name + u"," + std::u16string(plat::kBoldItalicStyleName);
    if (bold) return name + u"," + std::u16string(plat::kBoldStyleName);
    if (italic) return name + u"," + std::u16string(plat::kItalicStyleName);
    return name;
}

}  // namespace

void CFrameStyle::GetItemValueProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CFrameController* controller = collection_.GetController();
    const ITextDocument* document = controller != nullptr ? controller->GetLayoutManager().GetTextDocument() : nullptr;
    const CFontTable* fonts = document != nullptr ? document->GetFontTable() : nullptr;
    const FrameBoxSize size = Size();
    result.MakeArray();
    kelto::MacroArray& items = *result.GetArray();
    const auto put = [&items](std::u16string_view key, int32_t value) { items.Slot(std::u16string(key)).SetLong(value); };
    put(u"Alignment", int32_t{Area().AreaFlag44} + 1);
    put(u"LineCount", format_.LineCount);
    put(u"CharCount", Area().CharCount);
    put(u"LineSpace", LinePitchPercent(format_, size));
    put(u"CharSpace", CharPitchPercent(format_, size));
    put(u"CharVScale", Area().CharVRatio);
    put(u"CharHScale", Area().CharHRatio);
    for (size_t slot = 0; slot < kFontKeys.size(); ++slot) {
        SetStringResult(items.Slot(std::u16string(kFontKeys[slot])), StyledFontName(fonts, Area().FontIds[slot]));
    }
}

}  // namespace vlk
