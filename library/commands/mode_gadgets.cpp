/*
 * Shows and hides named indicators on the host's status bar. The display functions ask
 * PassesDisplayTest first; those for a named gadget then go through ShowModeGadget, which builds
 * the slots from the kModeGadgets table while g_gadgetsMade is false and leaves the drawing to
 * ShowStatusBarSlot. Hiding asks no display test. The procedures at the end unpack macro arguments
 * and call these functions.
 */
#include "library/commands/mode_gadgets.h"

#include <string>

#include "library/commands/host_calls.h"
#include "library/commands/status_slots.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/element_macros.h"

namespace klib {
namespace {

using kelto::CDispatchPart;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<CDispatchPart>;

constexpr const char16_t* kSampleControl = u"VL.TxtAtrSampleCtrl.1";
constexpr const char16_t* kGadgetMacros = u"StBarCTRL";

// One gadget: the slot it follows, its embedded control (none: a plain text slot), its caption
// and, for the sample gadgets, the sample's kind number and what it draws.
struct ModeGadget {
    const char16_t* name;
    const char16_t* after;
    const char16_t* className = u"";
    const char16_t* caption = u" ";
    int32_t kindNumber = 0;
    int32_t displayType = 0;
    // Null marks a plain slot. This member, not className, decides whether SetUpSample runs, so an
    // entry with a sample control needs it set.
    const char16_t* sampleMember = nullptr;
};

// Order matters: each entry is inserted after a slot that is either made earlier in this table or
// is not in it at all (StartGadget, InputMode). Moving LINE above Kei_5, for example, would ask
// for a position after a slot not yet made.
constexpr ModeGadget kModeGadgets[] = {
    {u"Bef_Range1", u"StartGadget"},
    {u"Bef_Range2", u"Bef_Range1"},
    {u"Kei_1", u"InputMode"},
    {u"Kei_2", u"Kei_1"},
    {u"Kei_LCO", u"Kei_2"},
    {u"Kei_3", u"Kei_LCO"},
    {u"Kei_4", u"Kei_3"},
    {u"Kei_5", u"Kei_4"},
    {u"LINE", u"Kei_5", kSampleControl, u"        ", 10, 1, u"LineStyle"},
    {u"PATTERN", u"LINE", kSampleControl, u"      ", 11, 2, u"PatternType"},
    {u"FUNC2_COL", u"PATTERN"},
    {u"FUNC2_1", u"FUNC2_COL"},
    {u"FUNC2_2", u"FUNC2_1"},
    {u"FUNC2_3", u"FUNC2_2"},
    {u"RANGE", u"FUNC2_3"},
};

// Set once the whole table has been walked. While it is false, a display request that passes the
// test tries to create the gadgets and HideMode does nothing.
bool g_gadgetsMade = false;

// The `Top` of the status bar's first slot, where the gadgets line up.
int32_t FirstSlotTop(CDispatchPart& controls) {
    CMacroValue first;
    // The collection's default member is called with index 1; if that yields no object, the
    // gadgets are placed with a top of 0.
    CallDefaultMember(controls, first, CMacroArgSpec().SetLong(1));
    const DispatchPtr slot = ObjectOf(first);
    return slot ? LongMemberOf(*slot, u"Top") : 0;
}

void SetUpSample(CDispatchPart& gadget, const ModeGadget& made) {
    PutBoolMember(gadget, u"VariableSize", false);
    PutLongMember(gadget, u"KindNumber", made.kindNumber);
    LoadElementMacros(gadget, kGadgetMacros);
    // The sample's own settings belong to the control embedded in the slot, not to the slot, so
    // they are skipped when the slot holds no control object.
    if (const DispatchPtr sample = ObjectMemberOf(gadget, u"Control")) {
        PutLongMember(*sample, u"DisplayType", made.displayType);
        PutLongMember(*sample, made.sampleMember, 1);
    }
}

void CreateModeGadgets() {
    const DispatchPtr statusBar = GetGlobalObject(u"StatusBar");
    const DispatchPtr controls = statusBar ? ObjectMemberOf(*statusBar, u"Controls") : nullptr;
    // Without a status bar the flag stays false, so a later display request tries again.
    if (!controls) return;
    const int32_t top = FirstSlotTop(*controls);
    for (const ModeGadget& made : kModeGadgets) {
        CMacroValue inserted;
        if (!CallMethodByName(*controls, u"InsertAfter", &inserted, CMacroArgSpec().SetWide(made.className),
                              CMacroArgSpec().SetWide(made.name), CMacroArgSpec().SetWide(made.caption),
                              CMacroArgSpec().SetLong(-1), CMacroArgSpec().SetLong(top), CMacroArgSpec().SetLong(-1),
                              CMacroArgSpec().SetLong(-1), CMacroArgSpec().SetWide(made.after))) {
            return;
        }
        DispatchPtr gadget = ObjectOf(inserted);
        // When the insertion hands back no object, the slot is looked up by the name it was just
        // given. If that fails too, this entry is left without its settings and the loop goes on.
        if (!gadget) gadget = StatusBarSlot(made.name);
        if (!gadget) continue;
        // Slots start hidden, so creating all fifteen for one request does not bring the other
        // fourteen into view.
        PutBoolMember(*gadget, u"Visible", false);
        PutLongMember(*gadget, u"Link", 1);
        if (made.sampleMember) SetUpSample(*gadget, made);
    }
    g_gadgetsMade = true;
}

void ShowModeGadget(std::u16string_view name, const CMacroValue& value, int32_t color) {
    if (!g_gadgetsMade) CreateModeGadgets();
    ShowStatusBarSlot(name, value, color);
}

std::u16string TextArgument(const kelto::CMacroArgs& args, uint32_t index) {
    return TextOf(kelto::Dereferenced(*args.GetItem(index)));
}

}  // namespace

void xvlTLDisplayMode(std::u16string_view name, std::u16string_view text) {
    // Tested before anything is created, so a refused display does not build the gadgets either.
    if (!PassesDisplayTest()) return;
    CMacroValue value;
    SetTextValue(value, text);
    ShowModeGadget(name, value, kAmbientColor);
}

void DisplayMode2(std::u16string_view name, const CMacroValue& value, int32_t color) {
    if (!PassesDisplayTest()) return;
    ShowModeGadget(name, value, color);
}

void DisplayMode_Right(std::u16string_view text) {
    if (!PassesDisplayTest()) return;
    // RIGHT is not an entry of kModeGadgets, so this text neither needs nor triggers the creation
    // of the gadgets.
    ShowStatusBarSlot(u"RIGHT", text);
}

void HideMode_Right() { HideStatusBarSlot(u"RIGHT"); }

void HideMode(std::u16string_view name) {
    if (g_gadgetsMade) HideStatusBarSlot(name);
}

// Clears the flag alone; the slots on the status bar are not touched here.
void ResetModeGadgets() { g_gadgetsMade = false; }

void DisplayModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    xvlTLDisplayMode(TextArgument(args, 0), TextArgument(args, 1));
}

void DisplayMode2Procedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // The count is checked before the third argument is fetched. An argument that is present but
    // empty is treated like an omitted one, so both give colour 0.
    const CMacroValue* color = args.GetCount() > 2 ? args.GetItem(2) : nullptr;
    const bool given = color && !kelto::IsEmptyValue(kelto::Dereferenced(*color));
    DisplayMode2(TextArgument(args, 0), *args.GetItem(1), given ? kelto::Dereferenced(*color).ToLong() : 0);
}

void DisplayModeRightProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { DisplayMode_Right(TextArgument(args, 0)); }
void HideModeRightProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { HideMode_Right(); }
void HideModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { HideMode(TextArgument(args, 0)); }
void SetClickFunctionNameProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) {}

}  // namespace klib
