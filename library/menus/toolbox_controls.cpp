/*
 * Keeps a table from command ids to toolbar controls, answers lookups in it and holds the shared
 * font career. InitTBXCtrlTable empties the slots, walks the host's toolbars, asks the status
 * object for the command id of each control and files the control in the slot of that id. Lookups
 * go through the slots one by one and see the controls as they stood at the last rebuild, so the
 * table has to be rebuilt when toolbars gain or lose controls.
 */
#include "library/menus/toolbox_controls.h"

#include <algorithm>
#include <array>

#include "common/runtime/value_convert.h"
#include "library/file/document_management.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/menus/toolbox_calls.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Part = plat::ComPtr<kelto::CDispatchPart>;

constexpr int32_t kCommandIdByName = 2;

// The slots' command ids, in slot order.
constexpr std::array<int32_t, 140> kControlSlotIds = {
    384, 385, 386, 387, 388, 389, 392, 393, 395, 396, 403, 404, 409, 416, 426, 425, 427, 428, 429, 433,
    439, 450, 799, 209, 221, 222, 219, 220, 35,  121, 122, 126, 127, 142, 143, 144, 149, 150, 151, 152,
    153, 154, 155, 156, 157, 158, 159, 160, 161, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173,
    174, 175, 176, 177, 178, 179, 180, 181, 182, 183, 184, 402, 473, 405, 406, 410, 411, 412, 417, 418,
    419, 420, 434, 435, 440, 441, 442, 443, 199, 545, 592, 588, 589, 590, 591, 597, 593, 595, 596, 598,
    594, 555, 563, 566, 565, 561, 562, 574, 572, 571, 576, 577, 575, 573, 578, 579, 585, 583, 581, 569,
    584, 582, 580, 586, 668, 689, 686, 687, 684, 685, 705, 790, 791, 792, 793, 794, 795, 798, 796, 817};

// A slot exists whether or not a control was found for it, so an empty list (known id, no control)
// differs from the null that SlotOf gives for an id without a slot.
struct ControlSlot {
    int32_t commandId = 0;
    std::vector<Part> controls;
};

// The ids are filled in once, on the first call; a rebuild clears only the control lists.
std::array<ControlSlot, kControlSlotIds.size()>& Slots() {
    static std::array<ControlSlot, kControlSlotIds.size()> slots = [] {
        std::array<ControlSlot, kControlSlotIds.size()> made;
        for (size_t i = 0; i < made.size(); ++i) made[i].commandId = kControlSlotIds[i];
        return made;
    }();
    return slots;
}

// Released by the library object's end, which may come after the process's static destruction.
Part& HeldFontCareer() {
    // The holder itself is never deleted, so no destructor runs for it at process exit and the
    // reference goes only when ReleaseFontCareerObject clears it.
    static Part* const career = new Part();
    return *career;
}

ControlSlot* SlotOf(int32_t commandId) {
    for (ControlSlot& slot : Slots()) {
        if (slot.commandId == commandId) return &slot;
    }
    return nullptr;
}

// Null when the item is no object; both walks then skip that index.
Part ItemAt(kelto::CDispatchPart& collection, int32_t index) {
    CMacroValue item;
    CallDefaultMember(collection, item, CMacroArgSpec().SetLong(index));
    return ObjectOf(item);
}

void AddToolBarControls(kelto::CDispatchPart& toolBar, kelto::CDispatchPart& status) {
    CMacroValue controlsValue;
    if (!GetPropertyByName(toolBar, u"Controls", controlsValue)) return;
    const Part controls = ObjectOf(controlsValue);
    if (!controls) return;
    const int32_t count = RequireLongProperty(*controls, u"Count");
    for (int32_t i = 1; i <= count; ++i) {
        Part control = ItemAt(*controls, i);
        if (!control) continue;
        CMacroValue name;
        RequireMember(GetPropertyByName(*control, u"Name", name));
        const std::u16string text = TextOf(name);
        CMacroValue id;
        RequireMember(CallMethodByName(status, u"GetCommandID", &id, CMacroArgSpec().SetWide(text.c_str()),
                                       CMacroArgSpec().SetLong(kCommandIdByName)));
        // A control whose command id has no slot is simply dropped.
        if (ControlSlot* slot = SlotOf(kelto::runtime::ConvertToLong(id))) slot->controls.push_back(std::move(control));
    }
}

// Each slot's controls in table order: the first found heads the list and each later one goes
// right behind the head, so the later ones stand newest first. They are gathered in the order
// found and put in table order once, also when the walk stops on an error.
void CollectControls(kelto::CDispatchPart& toolBars, kelto::CDispatchPart& status) {
    // The destructor does the reordering, so it also runs when a host call throws. It turns round
    // whole tails, which is right only because InitTBXCtrlTable emptied the lists beforehand.
    struct TableOrderOnExit {
        ~TableOrderOnExit() {
            for (ControlSlot& slot : Slots()) {
                // Controls found as A, B, C, D end as A, D, C, B. With two the tail has a single
                // entry, and the size test also keeps begin() + 1 from running past the end of an
                // empty list.
                if (slot.controls.size() > 2) std::reverse(slot.controls.begin() + 1, slot.controls.end());
            }
        }
    } tableOrder;
    const int32_t count = RequireLongProperty(toolBars, u"Count");
    for (int32_t i = 1; i <= count; ++i) {
        if (const Part toolBar = ItemAt(toolBars, i)) AddToolBarControls(*toolBar, status);
    }
}

}  // namespace

kelto::CDispatchPart& GetFontCareerObject() {
    Part& career = HeldFontCareer();
    if (!career) career = CreateThroughMacroEngine(u"VL.FontCareer");
    return *career;
}

// Drops the held reference; a later GetFontCareerObject would make a new object.
void ReleaseFontCareerObject() { HeldFontCareer() = {}; }

kelto::CDispatchPart* PeekFontCareerObject() { return HeldFontCareer().Get(); }

// The list belongs to the static table: the pointer stays good, but the next InitTBXCtrlTable
// changes the contents, so don't rebuild while looping over it.
const std::vector<Part>* FindControlSlot(int32_t commandId) {
    const ControlSlot* slot = SlotOf(commandId);
    return slot ? &slot->controls : nullptr;
}

void InitTBXCtrlTable() {
    // Cleared before the host is asked, so after a failure the table holds only what this walk
    // found, not old controls.
    for (ControlSlot& slot : Slots()) slot.controls.clear();
    try {
        const Part toolBars = RequireGlobal(u"ToolBars");
        const Part status = RequireGlobal(u"KeltoStatus");
        CollectControls(*toolBars, *status);
        // 221 is among the slot ids, so the result needs no null test.
        const ControlSlot* fonts = SlotOf(kFontNameControlId);
        // Without a font-name box the career object is not made here.
        if (fonts->controls.empty()) return;
        kelto::CDispatchPart& careers = GetFontCareerObject();
        for (const Part& control : fonts->controls) {
            RequireMember(PutRefPropertyByName(*control, u"CareerTable", CMacroArgSpec().SetObject(&careers)));
        }
    } catch (const kelto::CMacroException& error) {
        // A not-implemented error goes on to the caller; other macro errors end here and leave the
        // table as far as it was filled.
        if (IsNotImplementedError(error)) throw;
        kelto::ResetMacroError();
    }
}

void InitTbxCtrlTableProcedure(kelto::CMacroArgs&, CMacroValue&) { InitTBXCtrlTable(); }

bool HasToolboxControls(int32_t commandId) {
    const auto* controls = FindControlSlot(commandId);
    return controls && !controls->empty();
}

void ExistTbxCtrlTable(kelto::CMacroArgs& args, CMacroValue& result) {
    result.SetBool(HasToolboxControls(kelto::runtime::ConvertToLong(kelto::Dereferenced(*args.GetItem(0)))) ? -1 : 0);
}

}  // namespace klib
