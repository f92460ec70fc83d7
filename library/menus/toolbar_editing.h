#pragma once
// Editing the host's toolbars control by control. A toolbox record of the merge table adds a
// control at its anchor (the controls behind the anchor are taken off, the new one appended and
// the taken-off ones put back with their names, spaces and, for some types, sizes, captions and
// icons) or removes a command's controls or the space before one. A positioning record only
// takes the controls off; the plain records after it append, and the group-end record puts them
// back (menu_insert_point.h). A control is made from what KeltoStatus knows of its toolbox item.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "library/menus/merge_table.h"
#include "platform/com/unknown.h"

namespace klib {

// What the host knows of one toolbox item.
struct ToolboxControlData {
    std::u16string controlType;  // what the Add of a toolbar's Controls takes
    std::u16string commandName;
    int32_t width = 0;   // -1: the toolbar's default
    int32_t height = 0;  // -1: the toolbar's default
    int32_t switchButton = 0;  // 1: a two-state button
    std::u16string libraryName;  // the control's set-up procedure, "" for none
    std::u16string toolHint;
    int32_t helpContextId = 0;
    bool valid = false;
};

// 0, or -1 when the host has no control data for the name or the data names a control type the
// toolbars cannot make.
int32_t ReadToolboxControlData(std::u16string_view toolboxName, ToolboxControlData& data);

// Adds the toolbox item's control at the end of the toolbar's controls, with its hint, help
// context, tag 1, its set-up procedure run, and with `setIcon` its icon (a button without an
// icon image draws its name instead): 0, or -1 with nothing added when ReadToolboxControlData
// finds nothing.
int32_t AddToolboxControl(plat::ComPtr<kelto::CDispatchPart>& control, kelto::CDispatchPart& toolbar,
                          std::u16string_view toolboxName, bool setIcon);

// Applies the toolbox record to the toolbar it names: 0; -1 for no toolbar of that name, or on
// removal for an empty toolbar or a control value that is a negative other than -1.
int32_t ApplyToolboxMergeRecord(const MergeRecord& record, uint32_t operation);

}  // namespace klib
