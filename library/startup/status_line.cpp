/*
 * Builds the status line by late-bound calls on the host's "StatusBar" object, driven by the
 * constant gadget descriptions below. Each description passes through AddGadget, which makes the
 * gadget and sets its properties, and then FinishGadget, which sets its border. The order of the
 * steps in InitStatusLine matters: the left edge of one gadget comes from the widths of two made
 * before it, and the function-key rows are sized from the height of the first control. A member
 * the host lacks raises an error at once, and the gadgets made up to then stay in place.
 */
#include "library/startup/status_line.h"

#include <cstdint>

#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/startup/function_key_row.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CDispatchPart;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// Marks a property to be skipped. The -1 entries of a layout are different: they are handed to
// `Add` as they are.
constexpr int32_t kUnset = -1;
constexpr int32_t kNoBorder = 0;
constexpr int32_t kRaisedBorder = 3;
constexpr int32_t kLinkLeft = 1;
constexpr int32_t kLinkRight = 3;

// One gadget: its name, caption, the four layout longs of `Add` and the properties set after
// it is made (kUnset: left as the host makes it).
struct Gadget {
    const char16_t* name;
    const char16_t* caption;
    int32_t layout[4];
    bool visible = true;
    int32_t link = kUnset;
    int32_t linkSpace = kUnset;
    int32_t borderStyle = kUnset;
    bool fixedSize = false;
};

// The values behind the layout follow the field order: visible, link, linkSpace, borderStyle,
// fixedSize. So this gadget is hidden, has link 3, keeps the host's link space and gets border 0.
constexpr Gadget kRight{u"RIGHT", u" ", {-1, 4, -1, -1}, false, kLinkRight, kUnset, kNoBorder};
constexpr Gadget kRight2{u"RIGHT2", u" ", {-1, -1, -1, -1}, false, kLinkRight, 150, kNoBorder};
constexpr Gadget kDummy{u"DmyGadget", u" ", {5, 4, -1, -1}, true, kUnset, kUnset, kNoBorder};
// The one description with fixedSize set, so AddGadget turns its VariableSize off; its border
// stays as the host makes it.
constexpr Gadget kCaps{u"VL_CAPS", u"CAPS", {-1, -1, -1, -1}, false, kLinkLeft, kUnset, kUnset, true};
constexpr Gadget kInputMode{u"InputMode", u" ", {-1, -1, -1, -1}, false, kLinkLeft};
constexpr Gadget kStringInfo{u"Stringinfo", u" ", {-1, -1, -1, -1}, false, kLinkLeft, 5, kNoBorder};
constexpr Gadget kMenuHelp{u"VL_MENU_HELP", u" ", {-1, -1, -1, -1}, false, kLinkLeft, 5, kRaisedBorder};
constexpr Gadget kHistory{u"ComHistory", u" ", {-1, -1, -1, -1}, false, kLinkLeft, 2, kNoBorder};
constexpr Gadget kGuidance{u"Guidance", u" ", {-1, -1, -1, -1}, false, kLinkLeft, 5, kNoBorder};
constexpr Gadget kGuidance2{u"Guidance2", u" ", {-1, -1, -1, -1}, false, kLinkLeft, 5, kNoBorder};
constexpr Gadget kKeyMark{u"VL_KEY_MARK", u"SHIFT", {-1, -1, -1, -1}, false, kLinkLeft, kUnset, kNoBorder};

// Turns the false answer of a by-name call into an error, so that no missing member goes
// unnoticed.
void Require(bool found) {
    if (!found) RaiseMissingMember();
}

void PutLong(CDispatchPart& object, const char16_t* name, int32_t value) {
    Require(PutPropertyByName(object, name, CMacroArgSpec().SetLong(value)));
}

void PutBool(CDispatchPart& object, const char16_t* name, bool value) {
    Require(PutPropertyByName(object, name, CMacroArgSpec().SetBool(value ? 1 : 0)));
}

// The gadget of that name (or 1-based place) among the status bar's controls.
plat::ComPtr<CDispatchPart> ControlOf(CDispatchPart& controls, const CMacroArgSpec& which) {
    CMacroValue control;
    CallDefaultMember(controls, control, which);
    return RequireObject(control);
}

// The first layout long is taken from firstLayout, not from gadget.layout[0]; the other three come
// from the description.
plat::ComPtr<CDispatchPart> AddGadget(CDispatchPart& controls, const Gadget& gadget, int32_t firstLayout) {
    Require(CallMethodByName(controls, u"Add", nullptr, CMacroArgSpec().SetWide(u""), CMacroArgSpec().SetWide(gadget.name),
                             CMacroArgSpec().SetWide(gadget.caption), CMacroArgSpec().SetLong(firstLayout),
                             CMacroArgSpec().SetLong(gadget.layout[1]), CMacroArgSpec().SetLong(gadget.layout[2]),
                             CMacroArgSpec().SetLong(gadget.layout[3])));
    // `Add` is called without taking a result, so the new gadget is fetched by its name before its
    // properties are set.
    const auto made = ControlOf(controls, CMacroArgSpec().SetWide(gadget.name));
    if (!gadget.visible) PutBool(*made, u"Visible", false);
    if (gadget.link != kUnset) PutLong(*made, u"Link", gadget.link);
    if (gadget.linkSpace != kUnset) PutLong(*made, u"LinkSpace", gadget.linkSpace);
    if (gadget.fixedSize) PutBool(*made, u"VariableSize", false);
    return made;
}

// Sets the border last, after the properties particular to the gadget.
void FinishGadget(CDispatchPart& made, const Gadget& gadget) {
    if (gadget.borderStyle != kUnset) PutLong(made, u"BorderStyle", gadget.borderStyle);
}

void MakeGadget(CDispatchPart& controls, const Gadget& gadget) {
    FinishGadget(*AddGadget(controls, gadget, gadget.layout[0]), gadget);
}

// Asks the host for the width, so the gadget must have been made already.
int32_t WidthOf(CDispatchPart& controls, const char16_t* name) {
    return RequireLongProperty(*ControlOf(controls, CMacroArgSpec().SetWide(name)), u"Width");
}

int32_t DisplayType(CDispatchPart& controls, int32_t kind) {
    CMacroValue type;
    Require(CallMethodByName(controls, u"GetDisplayType", &type, CMacroArgSpec().SetLong(kind)));
    return type.ToLong();
}

// The key count is passed twice. With height 20, width 80 and 5 keys the host receives 5, 30, 80,
// 20, 5, 5.
void CreateFunctionKeyRow(CDispatchPart& statusBar, int32_t height, int32_t width, int32_t keys) {
    Require(CallMethodByName(statusBar, u"CreateFunctionKey", nullptr, CMacroArgSpec().SetLong(5),
                             CMacroArgSpec().SetLong(height + 10), CMacroArgSpec().SetLong(width),
                             CMacroArgSpec().SetLong(height), CMacroArgSpec().SetLong(keys),
                             CMacroArgSpec().SetLong(keys)));
}

int32_t FirstControlHeight(CDispatchPart& controls) {
    return RequireLongProperty(*ControlOf(controls, CMacroArgSpec().SetLong(1)), u"Height");
}

}  // namespace

void InitStatusLine() {
    const auto statusBar = RequireGlobal(u"StatusBar");
    const auto controls = RequireObjectProperty(*statusBar, u"Controls");
    for (const Gadget* gadget : {&kRight, &kRight2, &kDummy, &kCaps}) MakeGadget(*controls, *gadget);
    // The widths are known only once both gadgets exist, which is why this one has no constant
    // description. Widths of 10 and 40 give a start of 55.
    const int32_t start = WidthOf(*controls, kDummy.name) + WidthOf(*controls, kCaps.name) + 5;
    MakeGadget(*controls, Gadget{u"StartGadget", u" ", {start, 4, -1, -1}, true, kUnset, kUnset, kNoBorder});
    for (const Gadget* gadget : {&kInputMode, &kStringInfo}) MakeGadget(*controls, *gadget);

    // Made in separate steps instead of by MakeGadget, because its Ambient and BackColor must be
    // set before the border.
    const auto menuHelp = AddGadget(*controls, kMenuHelp, kMenuHelp.layout[0]);
    PutBool(*menuHelp, u"Ambient", false);
    CMacroValue paleYellow;
    CallProcedure(u"RGB", &paleYellow, CMacroArgSpec().SetLong(255), CMacroArgSpec().SetLong(255),
                  CMacroArgSpec().SetLong(204));
    PutLong(*menuHelp, u"BackColor", paleYellow.ToLong());
    FinishGadget(*menuHelp, kMenuHelp);
    for (const Gadget* gadget : {&kHistory, &kGuidance, &kGuidance2}) MakeGadget(*controls, *gadget);

    const int32_t height = FirstControlHeight(*controls);
    // The answer is not used, but a host without GetDisplayType raises here, before either key row
    // is made.
    static_cast<void>(DisplayType(*controls, 2));
    // A height of 21 gives 5 keys with a width of 84 here and 10 keys with a width of 52 in the
    // next row, as the integer division drops the half.
    CreateFunctionKeyRow(*statusBar, height, 4 * height, 5);
    CreateFunctionKeyRow(*statusBar, height, (5 * height) / 2, 10);
    const auto keyMark = AddGadget(*controls, kKeyMark, kKeyMark.layout[0]);
    FinishGadget(*keyMark, kKeyMark);
    // KindNumber follows the border here, and its value is the host's display type for kind 1.
    PutLong(*keyMark, u"KindNumber", DisplayType(*controls, 1));

    // The bar and the height are read afresh instead of reusing `height`, so the recorded value is
    // the one that holds after all gadgets and rows are made.
    SetStatusRowHeight(FirstControlHeight(*RequireObjectProperty(*RequireGlobal(u"StatusBar"), u"Controls")));
}

void InitStatusLineProcedure(kelto::CMacroArgs&, CMacroValue&) { InitStatusLine(); }

}  // namespace klib
