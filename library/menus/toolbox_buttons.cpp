/*
 * Pushes button states, box texts and cascade icons from the document to the toolbox controls
 * bound to a command id. The three setters get their controls from ReadyControls and return when
 * it gives null, so callers need not test for start-up themselves. The other functions pick ids
 * and values for those setters, and the procedures at the end unpack macro arguments for them. A
 * control that lacks an expected member raises an error through RequireMember, which leaves the
 * controls after it untouched.
 */
#include "library/menus/toolbox_buttons.h"

#include <algorithm>
#include <concepts>
#include <iterator>
#include <string>

#include "common/runtime/macro_error.h"
#include "common/runtime/value_convert.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/host_edition.h"
#include "library/frame/late_bound_call.h"
#include "library/menus/toolbox_calls.h"
#include "library/menus/toolbox_controls.h"
#include "library/startup/registry_settings.h"
#include "library/startup/required_calls.h"
#include "library/startup/start_flags.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// The bitmap buttons set together, in this order.
constexpr int32_t kBitmapButtonIds[] = {
    384, 385, 386, 387, 388, 389, 392, 393, 395, 396, 403, 404, 409, 416, 426, 425, 433, 450, 705, 219, 220, 35,
    121, 122, 126, 127, 142, 143, 144, 149, 150, 151, 152, 153, 154, 155, 156, 157, 158, 159, 160, 161, 163, 164,
    165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175, 176, 177, 178, 179, 180, 181, 182, 183, 184, 402, 473,
    405, 406, 410, 411, 412, 417, 418, 419, 420, 434, 435, 440, 441, 442, 443, 199, 545, 592, 588, 589, 590, 591,
    597, 593, 595, 596, 598, 594, 555, 563, 566, 565, 561, 562, 574, 572, 571, 576, 577, 575, 573, 578, 579, 585,
    583, 581, 569, 584, 582, 580, 586, 668, 686, 687, 684, 685};
// Adding or dropping an id stops the build until this count is changed too; the header's comment
// gives the same number.
static_assert(std::size(kBitmapButtonIds) == 122);

constexpr int32_t kParaStyleBoxId = 209;
constexpr const char16_t* kStandardMark = u"(標準)";
constexpr const char16_t* kFallbackJapaneseFont = u"ＭＳ 明朝";

// The default document's Japanese font of the edition; the fallback font when it cannot be read.
std::u16string DefaultJapaneseFont() {
    // Built outside the try block, so a failure to find the edition's key prefix is passed on and
    // does not end in the fallback font.
    const std::u16string path = std::u16string(ProfileKeyPrefix(StoredHostEdition())) + u"\\Document";
    try {
        CMacroValue name;
        // RequireGlobal and RequireMember raise when the registry object or its method is missing,
        // and those failures also lead to the fallback font below.
        RequireMember(CallMethodByName(*RequireGlobal(u"Registry"), u"VLRegGetString", &name,
                                       CMacroArgSpec().SetWide(path.c_str()), CMacroArgSpec().SetWide(u"DocJFont")));
        return TextOf(kelto::Dereferenced(name));
    } catch (const kelto::CMacroException& error) {
        // Work not built yet must stay visible to the caller; other macro errors are cleared and
        // answered with the fallback font.
        if (IsNotImplementedError(error)) throw;
        kelto::ResetMacroError();
        return kFallbackJapaneseFont;
    }
}

// Icon names that mark a cascade rather than a command: the button keeps its own icon.
constexpr std::u16string_view kCascadeIconNames[] = {u"AQS", u"AQT"};

// The controls bound to the id once start-up is complete; null before, without a slot or with
// an empty one.
const std::vector<plat::ComPtr<kelto::CDispatchPart>>* ReadyControls(int32_t commandId) {
    // The flag is tested before the table is searched. An empty slot also gives null, so a caller
    // that gets a pointer has at least one control to work on.
    if (!TheStartFlags().toolboxReady) return nullptr;
    const auto* controls = FindControlSlot(commandId);
    return controls && !controls->empty() ? controls : nullptr;
}

// The status object's text answer to member(command name, extra longs...).
template <std::same_as<CMacroArgSpec>... Extra>
std::u16string StatusText(kelto::CDispatchPart& status, const char16_t* member, std::u16string_view commandName,
                          const Extra&... extra) {
    // The view need not end in a null, which SetWide's plain pointer requires, so the name is
    // copied first; the copy must live until the call returns.
    const std::u16string name(commandName);
    CMacroValue answer;
    RequireMember(CallMethodByName(status, member, &answer, CMacroArgSpec().SetWide(name.c_str()), extra...));
    return TextOf(kelto::Dereferenced(answer));
}

// The argument must be present: the item is dereferenced without a check. References are resolved
// before the conversion.
int32_t LongArgument(kelto::CMacroArgs& args, uint32_t index) {
    return kelto::runtime::ConvertToLong(kelto::Dereferenced(*args.GetItem(index)));
}

}  // namespace

// The given control is put to 0 after the loop, and that order matters: when it is itself bound to
// the id and value is true, it ends at 0 while the other bound controls stay at 1.
void ChangeTBXCtrlTable_BmpBtn(int32_t commandId, bool value, kelto::CDispatchPart* control) {
    const auto* controls = ReadyControls(commandId);
    if (!controls) return;
    for (const auto& bound : *controls) PutLongProperty(*bound, u"Value", value ? 1 : 0);
    if (control) PutLongProperty(*control, u"Value", 0);
}

// The font-name control has members of its own: its text goes to TextString, CareerRedisp must
// follow, and its SetCaretPosition takes one position. The other boxes take Text and a caret
// position of two numbers. Calling one kind with the other's arguments would break the update, so
// a new box id has to fit one of the two branches.
void SetToolboxControlText(int32_t commandId, std::u16string_view text) {
    const auto* controls = ReadyControls(commandId);
    if (!controls) return;
    for (const auto& bound : *controls) {
        if (commandId == kFontNameControlId) {
            PutTextProperty(*bound, u"TextString", text);
            RequireMember(CallMethodByName(*bound, u"CareerRedisp", nullptr));
            RequireMember(CallMethodByName(*bound, u"SetCaretPosition", nullptr, CMacroArgSpec().SetLong(0)));
        } else {
            PutTextProperty(*bound, u"Text", text);
            RequireMember(CallMethodByName(*bound, u"SetCaretPosition", nullptr, CMacroArgSpec().SetLong(0),
                                           CMacroArgSpec().SetLong(0)));
        }
    }
}

// The icon and the hint are both looked up before any control is changed, so a failed lookup
// leaves the buttons as they were. When the icon name is one of the cascade marks, the hint is
// still replaced and the control refreshed.
void ChangeCascadeButton(int32_t commandId, std::u16string_view commandName) {
    const auto* controls = ReadyControls(commandId);
    if (!controls) return;
    const auto status = RequireGlobal(u"KeltoStatus");
    const std::u16string icon =
        StatusText(*status, u"ConvertName", commandName, CMacroArgSpec().SetLong(1), CMacroArgSpec().SetLong(2));
    const std::u16string hint = StatusText(*status, u"GetToolHint", commandName);
    const bool keepIcon = std::find(std::begin(kCascadeIconNames), std::end(kCascadeIconNames), icon) !=
                          std::end(kCascadeIconNames);
    for (const auto& bound : *controls) {
        if (!keepIcon) PutTextProperty(*bound, u"IconName", icon);
        PutTextProperty(*bound, u"HintText", hint);
        RequireMember(CallMethodByName(*bound, u"Refresh", nullptr));
    }
}

// The ids go through the single-button setter with no extra control, so an id without controls is
// skipped and the rest still change.
void ChangeAllBmpButtons(bool value) {
    for (const int32_t id : kBitmapButtonIds) ChangeTBXCtrlTable_BmpBtn(id, value, nullptr);
}

// The font is looked up before SetToolboxControlText tests for readiness, so the registry is read
// even when no box can be changed yet.
void ShowStandardBoxTexts() {
    SetToolboxControlText(kFontNameControlId, DefaultJapaneseFont() + kStandardMark);
    SetToolboxControlText(kParaStyleBoxId, u"標準");
    SetToolboxControlText(kCharSizeBoxControlId, std::u16string(u"10.5") + kStandardMark);
    SetToolboxControlText(kUrlBoxControlId, u"");
    GrayHyperlinkButtons();
}

void GrayHyperlinkButtons() {
    ChangeCascadeButton(kHyperlinkForwardId, kHyperlinkForwardGrayed);
    ChangeCascadeButton(kHyperlinkBackId, kHyperlinkBackGrayed);
}

void ChangeAllBmpBtnProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    ChangeAllBmpButtons(kelto::runtime::ConvertToBool(kelto::Dereferenced(*args.GetItem(0))));
}

void ShowStandardBoxTextsProcedure(kelto::CMacroArgs&, CMacroValue&) { ShowStandardBoxTexts(); }

// The third argument may be left out or empty, and both pass null. The object is held in a local
// pointer until the setter returns, as the setter takes it as a bare pointer.
void ChangeBmpBtnProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const CMacroValue* given = args.GetCount() > 2 ? args.GetItem(2) : nullptr;
    const auto control = given && !kelto::IsEmptyValue(kelto::Dereferenced(*given)) ? RequireObject(*given) : nullptr;
    ChangeTBXCtrlTable_BmpBtn(LongArgument(args, 0), kelto::runtime::ConvertToBool(kelto::Dereferenced(*args.GetItem(1))),
                              control.Get());
}

void ChangeInputUrlProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    SetToolboxControlText(kUrlBoxControlId, TextOf(kelto::Dereferenced(*args.GetItem(0))));
}

void SetCharSizeBoxText(std::u16string_view text) { SetToolboxControlText(kCharSizeBoxControlId, text); }

void ChangeCascadeButtonProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    ChangeCascadeButton(LongArgument(args, 0), TextOf(kelto::Dereferenced(*args.GetItem(1))));
}

}  // namespace klib
