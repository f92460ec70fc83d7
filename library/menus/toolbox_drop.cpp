/*
 * Reacts to the two halves of moving a toolbar button: the drop of the new button and the deletion
 * of the old one. The drop handler stores the new button in the shared toolbox settings, and the
 * deletion handler reads it back from there, so the drop has to come first. Icon work goes through
 * the small icon table, whose current colour and size are set aside for the time of the step.
 * ShowsOnlyItsIcon decides in both halves whether an icon has to be copied or handed over.
 */
#include "library/menus/toolbox_drop.h"

#include <cstdint>
#include <string>

#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/menus/toolbox_controls.h"
#include "library/menus/toolbox_icons.h"
#include "library/menus/toolbox_settings.h"
#include "library/menus/toolbox_state.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr int32_t kToolboxNameKind = 2;
constexpr int32_t kMacroButtonTag = 2;
constexpr int32_t kAnyIconSetting = -1;

// Whether the button shows only an icon of its own kind: a command button (tags 0 and 1) whose
// toolbox data has "T" 1, or a macro button (tag 2), not drawing its text.
bool ShowsOnlyItsIcon(kelto::CDispatchPart& button) {
    // The cheap tests on the button come first; the toolbox data is fetched just for command
    // buttons, since tag 2 is already settled by then.
    const int32_t tag = ReadLongMember(button, u"TagNumber");
    if (tag < 0 || tag > kMacroButtonTag) return false;
    if (ReadBoolMember(button, u"DrawText")) return false;
    if (tag == kMacroButtonTag) return true;
    const std::u16string name = ReadTextMember(button, u"Name");
    CMacroValue data;
    RequireMember(CallMethodByName(*RequiredGlobal(u"KeltoStatus"), u"GetToolboxControlData", &data,
                                   CMacroArgSpec().SetWide(name.c_str()), CMacroArgSpec().SetLong(kToolboxNameKind)));
    // Data without a "T" entry counts as no, so such a button keeps its icon.
    const CMacroValue* kind = KeyedElement(data, u"T");
    return kind != nullptr && kelto::Dereferenced(*kind).ToLong() == 1;
}

// Runs `step` on the small icon table with its colour and size set to "any", restored after.
template <class Step>
void WithAnyIconSetting(Step step) {
    const DispatchPtr table = GetSmallIconTable();
    RequireMember(static_cast<bool>(table));
    // The former values are read before either is changed, because both the normal and the failing
    // path put them back.
    const int32_t color = ReadLongMember(*table, u"CurrentColor");
    const int32_t size = ReadLongMember(*table, u"CurrentSize");
    RequireMember(PutPropertyByName(*table, u"CurrentColor", CMacroArgSpec().SetLong(kAnyIconSetting)));
    RequireMember(PutPropertyByName(*table, u"CurrentSize", CMacroArgSpec().SetLong(kAnyIconSetting)));
    try {
        step(*table);
    } catch (...) {
        // Results are ignored while restoring here, so that a second failure does not replace the
        // exception already on its way to the caller.
        static_cast<void>(PutPropertyByName(*table, u"CurrentColor", CMacroArgSpec().SetLong(color)));
        static_cast<void>(PutPropertyByName(*table, u"CurrentSize", CMacroArgSpec().SetLong(size)));
        throw;
    }
    RequireMember(PutPropertyByName(*table, u"CurrentColor", CMacroArgSpec().SetLong(color)));
    RequireMember(PutPropertyByName(*table, u"CurrentSize", CMacroArgSpec().SetLong(size)));
}

int32_t IconAddress(kelto::CDispatchPart& table, const std::u16string& name) {
    CMacroValue address;
    RequireMember(CallMethodByName(table, u"GetIconAddress", &address, CMacroArgSpec().SetWide(name.c_str())));
    return kelto::Dereferenced(address).ToLong();
}

// The button's icon copied into the user's icon table as "USR_<n>", which it now shows.
void CopyIcon(kelto::CDispatchPart& button) {
    // The order matters: a new slot is added, the old icon's address is looked up while the button
    // still carries the old name, and the picture is set in the slot. If AddIcon answers 7, the
    // button and the slot both become "USR_7".
    WithAnyIconSetting([&](kelto::CDispatchPart& table) {
        CMacroValue added;
        RequireMember(CallMethodByName(table, u"AddIcon", &added));
        const int32_t number = kelto::Dereferenced(added).ToLong();
        const int32_t address = IconAddress(table, ReadTextMember(button, u"IconName"));
        RequireMember(CallMethodByName(table, u"SetIcon", nullptr, CMacroArgSpec().SetLong(number), CMacroArgSpec().SetLong(address)));
        const std::string digits = std::to_string(number);
        const std::u16string copyName = u"USR_" + std::u16string(digits.begin(), digits.end());
        RequireMember(PutPropertyByName(button, u"IconName", CMacroArgSpec().SetWide(copyName.c_str())));
        RequireMember(CallMethodByName(table, u"SetIconName", nullptr, CMacroArgSpec().SetLong(number),
                                       CMacroArgSpec().SetWide(copyName.c_str())));
        // The address can be asked for under the new name because the line before has just given
        // that name to the slot.
        RequireMember(CallMethodByName(button, u"SetIconData", nullptr, CMacroArgSpec().SetLong(IconAddress(table, copyName))));
    });
}

void RememberDrop(kelto::CDispatchPart& button) {
    ToolboxSettings& settings = TheToolboxSettings();
    // The flag and the object are set together; the deletion handler tests both before it does
    // anything.
    settings.dropped = true;
    settings.dropObject = DispatchPtr(&button);
}

}  // namespace

void TbxDoAfterDropProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const DispatchPtr button = ObjectOf(*args.GetItem(0));
    if (!button) return;
    // The control table is built again and the toolbox marked modified for every dropped object,
    // including one whose tag leads to no further step below.
    InitTBXCtrlTable();
    TheToolboxState().modifyFlag = 1;
    const int32_t tag = ReadLongMember(*button, u"TagNumber");
    // A button taken from the search for new ones is not a moved button, so it skips the icon copy
    // and goes on to the tag test.
    if (!TheToolboxSettings().searchNew && ShowsOnlyItsIcon(*button)) {
        CopyIcon(*button);
        RememberDrop(*button);
        return;
    }
    // Other tags are not remembered, so a deletion that follows finds no new drop from here.
    if (tag < 0 || tag > kMacroButtonTag) return;
    RememberDrop(*button);
    CallProcedure(u"SETTBXCTRLTABLEDATA", nullptr);
}

void TbxOnBeforeDragDeleteProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const DispatchPtr button = ObjectOf(*args.GetItem(0));
    ToolboxSettings& settings = TheToolboxSettings();
    if (!button || !settings.dropped || !ShowsOnlyItsIcon(*button) || !settings.dropObject) return;
    kelto::CDispatchPart& dropped = *settings.dropObject;
    // Both names are read before the dropped button is renamed; afterwards the copy's name could
    // no longer be found through the button.
    const std::u16string formerName = ReadTextMember(dropped, u"IconName");
    const std::u16string name = ReadTextMember(*button, u"IconName");
    RequireMember(PutPropertyByName(dropped, u"IconName", CMacroArgSpec().SetWide(name.c_str())));
    WithAnyIconSetting([&](kelto::CDispatchPart& table) {
        // Giving the slot an empty name releases the "USR_<n>" name, which the dropped button has
        // just stopped using.
        RequireMember(CallMethodByName(table, u"SetIconName", nullptr, CMacroArgSpec().SetWide(formerName.c_str()),
                                       CMacroArgSpec().SetWide(u"")));
    });
}

}  // namespace klib
