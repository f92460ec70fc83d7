/*
 * Shows the style at the caret in the toolbox: DisplayInformationCombo finds the document's input
 * style, and ShowInputStyle reads from it what the flags ask for and passes it to the boxes and
 * buttons. The values are read late-bound, by property name, so the names and index arguments here
 * must match the host's objects. Without a window there is nothing to read and EmptyToolbox blanks
 * the main controls instead. The macro procedure only turns its arguments into flags.
 */
#include "library/menus/toolbox_input_style.h"

#include <cmath>
#include <string>

#include "common/runtime/value_convert.h"
#include "library/file/macro_value_reading.h"
#include "library/file/url_box.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/menus/hyperlink_buttons.h"
#include "library/menus/toolbox_buttons.h"
#include "library/menus/toolbox_controls.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CDispatchPart;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<CDispatchPart>;

constexpr int32_t kBoldId = 219;
constexpr int32_t kItalicId = 220;
constexpr int32_t kParaStyleId = 209;
constexpr int32_t kUnderLineId = 588;
constexpr int32_t kPatternId = 592;
constexpr char16_t kStandardMark[] = u"(標準)";

// The decoration buttons: flag 6 onwards, each with its command and input-style attribute.
struct DecorationButton {
    size_t flag;  // 0-based
    int32_t commandId;
    const char16_t* attribute;
};
constexpr DecorationButton kDecorationButtons[] = {
    {5, kUnderLineId, u"UnderLine"}, {6, kPatternId, u"PATTERN"},    {7, 589, u"UpperLine"},
    {8, 590, u"StrikeThrough"},      {9, 591, u"CharBorder"},        {10, 597, u"CharColor"},
    {11, 598, u"Shadow"},            {12, 596, u"RotateAngle"},      {13, 595, u"Reverse"},
    {14, 594, u"OpenFaceEdge"},      {15, 593, u"AsideDot"},
};

// The property read with one index argument, as a long or as text.
int32_t IndexedLong(CDispatchPart& object, const char16_t* name, int32_t index) {
    CMacroValue value;
    RequireMember(GetPropertyByName(object, name, value, CMacroArgSpec().SetLong(index)));
    return kelto::Dereferenced(value).ToLong();
}
std::u16string IndexedText(CDispatchPart& object, const char16_t* name, int32_t index) {
    CMacroValue value;
    RequireMember(GetPropertyByName(object, name, value, CMacroArgSpec().SetLong(index)));
    return TextOf(kelto::Dereferenced(value));
}

// The digits and minus sign of std::to_string are plain ASCII, so widening them one by one gives
// valid UTF-16.
std::u16string Digits(int32_t number) {
    const std::string text = std::to_string(number);
    return std::u16string(text.begin(), text.end());
}

// Works without flags and without asking whether the controls exist; of the decoration buttons it
// touches only pattern and underline.
void EmptyToolbox() {
    SetToolboxControlText(kFontNameControlId, u"");
    SetToolboxControlText(kCharSizeBoxControlId, u"");
    for (const int32_t id : {kBoldId, kItalicId, kPatternId, kUnderLineId}) ChangeTBXCtrlTable_BmpBtn(id, false, nullptr);
    SetToolboxControlText(kParaStyleId, u"");
}

}  // namespace

std::u16string PointSizeText(double points) {
    // Works in whole tenths: 10.5 gives 105, split into "10" and "5"; 10.25 gives 102.5, rounded
    // to 103 and shown as "10.3".
    const double tenths = std::round(points * 10.0);
    // The limit of 2e9 tenths keeps the cast below within int32_t, where a larger value or a NaN
    // would be undefined behaviour.
    if (!std::isfinite(tenths) || std::fabs(tenths) > 2e9) return std::u16string();
    const auto whole = static_cast<int32_t>(tenths);
    return Digits(whole / 10) + u"." + Digits(whole % 10);
}

std::u16string CaretStyleName(CDispatchPart& document, CDispatchPart& characterStyle) {
    std::u16string name = ReadTextMember(characterStyle, u"StyleFormatName");
    // Fetched before the name is tested, because both fallbacks need it; the document must
    // therefore have a current paragraph even when the character style is named.
    const DispatchPtr paragraph = RequireObjectProperty(document, u"CurrentParagraph");
    if (name.empty()) name = ReadTextMember(*RequireObjectProperty(*paragraph, u"Style"), u"StyleFormatName");
    if (name.empty()) {
        const int32_t rank = ReadLongMember(*paragraph, u"Rank");
        // Any other rank has no format to look up and leaves the name empty.
        if (rank >= 1 && rank <= 7) {
            CMacroValue format;
            CallDefaultMember(*RequireObjectProperty(document, u"RankFormats"), format, CMacroArgSpec().SetLong(rank));
            const DispatchPtr rankFormat = ObjectOf(format);
            if (rankFormat) name = ReadTextMember(*rankFormat, u"Name");
        }
    }
    return name;
}

namespace {

// Flags 0 to 4 stand for font name, size, bold, italic and paragraph style, and 5 to 15 for the
// decoration table. Each flag is tested before the control lookup, and both before the document is
// read, so an unwanted or absent control costs no late-bound call.
void ShowInputStyle(const InputStyleFlags& flags, CDispatchPart& document, CDispatchPart& inputStyle) {
    if (flags[0] && HasToolboxControls(kFontNameControlId)) {
        std::u16string name = IndexedText(inputStyle, u"FontName", 3);
        // Index 3 gives the name as text, while index 2 gives a number whose value 1 adds the
        // mark, so a font "X" is then shown as "X(標準)".
        if (IndexedLong(inputStyle, u"FontName", 2) == 1) name += kStandardMark;
        SetToolboxControlText(kFontNameControlId, name);
    }
    if (flags[1] && HasToolboxControls(kCharSizeBoxControlId)) {
        CMacroValue size;
        ReadMember(inputStyle, u"CharSize", size);
        // The size is read without an index here and with index 2 for the mark, so 10.5 points may
        // show as "10.5(標準)".
        std::u16string text = PointSizeText(kelto::runtime::ConvertToDouble(kelto::Dereferenced(size)));
        if (IndexedLong(inputStyle, u"CharSize", 2) == 1) text += kStandardMark;
        SetToolboxControlText(kCharSizeBoxControlId, text);
    }
    if (flags[2] && HasToolboxControls(kBoldId)) ChangeTBXCtrlTable_BmpBtn(kBoldId, ReadBoolMember(inputStyle, u"Bold"), nullptr);
    if (flags[3] && HasToolboxControls(kItalicId)) {
        ChangeTBXCtrlTable_BmpBtn(kItalicId, ReadBoolMember(inputStyle, u"Italic"), nullptr);
    }
    if (flags[4] && HasToolboxControls(kParaStyleId)) {
        const DispatchPtr characterStyle =
            RequireObjectProperty(*RequireObjectProperty(document, u"CurrentCharacter"), u"Style");
        const std::u16string name = CaretStyleName(document, *characterStyle);
        // The box is not left blank when the character style, paragraph style and rank format all
        // lack a name.
        SetToolboxControlText(kParaStyleId, name.empty() ? std::u16string(u"標準") : name);
    }
    for (const DecorationButton& button : kDecorationButtons) {
        if (!flags[button.flag] || !HasToolboxControls(button.commandId)) continue;
        const bool off = IndexedLong(inputStyle, button.attribute, 2) == 0;
        ChangeTBXCtrlTable_BmpBtn(button.commandId, off, nullptr);
    }
}

}  // namespace

void DisplayInformationCombo(const InputStyleFlags& flags) {
    // The flags play no part in this case, and the return leaves the address box and the hyperlink
    // buttons as they are.
    if (!GetGlobalObject(u"Window")) {
        EmptyToolbox();
        return;
    }
    const DispatchPtr document = RequireGlobal(u"Document");
    CMacroValue setup;
    ReadMember(*document, u"EditSetup", setup);
    const DispatchPtr editSetup = ObjectOf(setup);
    // When the document gives no edit setup object, the toolbox goes on showing what it showed
    // before.
    if (!editSetup) return;
    ShowInputStyle(flags, *document, *RequireObjectProperty(*editSetup, u"InputStyle"));
    UpdateUrlBox();
    DIZEZ_HLinkCheckGrayout();
}

void DisplayInformationComboProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    InputStyleFlags flags{};
    for (size_t index = 0; index < kInputStyleFlagCount; ++index) {
        // Arguments map to flags by position, the first to flag 0, and their order must stay that
        // of ShowInputStyle.
        flags[index] = kelto::Dereferenced(*args.GetItem(static_cast<uint32_t>(index))).ToBool();
    }
    DisplayInformationCombo(flags);
}

}  // namespace klib
