#include "library/menus/toolbar_editing.h"

#include <algorithm>
#include <array>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/runtime/macro_error.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/menus/command_lookups.h"
#include "library/menus/menu_insert_point.h"
#include "library/menus/toolbox_calls.h"
#include "library/menus/toolbox_icons.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CDispatchPart;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using ControlPart = plat::ComPtr<CDispatchPart>;

namespace toolbar_field {
constexpr uint32_t kControl = 12;
constexpr uint32_t kSpaceBefore = 24;
constexpr uint32_t kAfterId = 28;
constexpr uint32_t kBeforeId = 32;
}  // namespace toolbar_field

constexpr int32_t kNoControl = -10;
constexpr int32_t kSpaceRecord = -1;
constexpr int32_t kToolbarAnchorAtEdge = -11;  // the start for "after", the end for "before"
constexpr int32_t kToolboxNameKind = 1;
constexpr int32_t kDefaultSize = -1;
constexpr int32_t kMinimumTextWidth = 32;
constexpr int32_t kEditingTag = 1;

// The control types by the number T of the item's control data, from 1.
constexpr std::array<std::u16string_view, 8> kControlTypeByNumber = {
    u"BitmapButton",
    u"VL.ToolBoxBitmapBtnCtrl.1",
    u"VL.DropDownListCtrl.1",
    u"VL.DropDownComboCtrl.1",
    u"VL.LineStyleSelectCtrl.1",
    u"VL.FontInformationComboCtrl.1",
    u"VL.ToolBoxCascadeBtnCtrl.1",
    u"VL.IconSelectCtrl.1",
};
constexpr std::u16string_view kBitmapButton = kControlTypeByNumber[0];
constexpr std::u16string_view kCascadeButton = kControlTypeByNumber[6];
constexpr std::u16string_view kCellEditControl = u"VL.TvlCellEditCtrl.1";
// The ControlType numbers whose saved caption, icon or size go back with them.
constexpr int32_t kIconSelectType = 8;
constexpr int32_t kIconTypes[] = {11, 15};

bool KeepsIcon(int32_t controlType) { return std::find(std::begin(kIconTypes), std::end(kIconTypes), controlType) != std::end(kIconTypes); }

int32_t ToolRecordNumber(const MergeRecord& record, uint32_t offset) { return static_cast<int32_t>(record.Field(offset)); }

bool IsPlainRecord(const MergeRecord& record) {
    return ToolRecordNumber(record, toolbar_field::kControl) != kNoControl &&
           ToolRecordNumber(record, toolbar_field::kAfterId) == kNoControl &&
           ToolRecordNumber(record, toolbar_field::kBeforeId) == kNoControl;
}

bool IsGroupEndRecord(const MergeRecord& record) {
    return ToolRecordNumber(record, toolbar_field::kControl) == kNoControl &&
           ToolRecordNumber(record, toolbar_field::kAfterId) == kNoControl &&
           ToolRecordNumber(record, toolbar_field::kBeforeId) == kNoControl;
}

int32_t ArrayLong(const CMacroValue& array, const char16_t* key) {
    const CMacroValue* element = ItemOfArray(array, NameKey(key));
    return element ? kelto::Dereferenced(*element).ToLong() : 0;
}

template <typename... Specs>
void AskToolStatus(const char16_t* member, CMacroValue& answer, const Specs&... specs) {
    RequireMember(CallMethodByName(*RequireGlobal(u"KeltoStatus"), member, &answer, specs...));
}

int32_t ControlCount(CDispatchPart& controls) { return ReadLongMember(controls, u"Count"); }

ControlPart ControlAt(CDispatchPart& controls, int32_t position) {
    CMacroValue control;
    CallDefaultMember(controls, control, CMacroArgSpec().SetLong(position));
    return RequireObject(control);
}

// The 1-based position of the first control of that Name, -1 when none; an empty name finds
// nothing.
int32_t FindControlIndex(CDispatchPart& controls, std::u16string_view name) {
    if (name.empty()) return -1;
    const int32_t count = ControlCount(controls);
    for (int32_t i = 1; i <= count; ++i) {
        if (ReadTextMember(*ControlAt(controls, i), u"Name") == name) return i;
    }
    return -1;
}

// As FindControlIndex; a control taken off counts at the place it will take when put back.
int32_t FindControlIndexOrSaved(CDispatchPart& controls, std::u16string_view name) {
    const int32_t found = FindControlIndex(controls, name);
    if (found > 0 || name.empty()) return found;
    const std::vector<SavedToolbarControl>& saved = TheMenuInsertPoint().cutControls;
    for (size_t i = 0; i < saved.size(); ++i) {
        if (saved[i].name == name) return ControlCount(controls) + static_cast<int32_t>(i) + 1;
    }
    return -1;
}

int32_t AddControlTo(ControlPart& control, CDispatchPart& controls, std::u16string_view toolboxName, bool setIcon) {
    ToolboxControlData data;
    if (ReadToolboxControlData(toolboxName, data) != 0) return -1;
    CMacroValue added;
    RequireMember(CallMethodByName(controls, u"Add", &added, CMacroArgSpec().SetWide(data.controlType.c_str()),
                                   CMacroArgSpec().SetWide(data.commandName.c_str()), CMacroArgSpec().SetLong(data.width),
                                   CMacroArgSpec().SetLong(data.height), CMacroArgSpec().SetLong(0)));
    control = RequireObject(added);
    if (data.switchButton == 1) PutBoolProperty(*control, u"Switch", true);
    PutTextProperty(*control, u"HintText", data.toolHint);
    if (!data.libraryName.empty()) {
        const std::u16string name(toolboxName);
        const std::u16string procedure = data.libraryName;
        CallProcedure(procedure.c_str(), nullptr, CMacroArgSpec().SetWide(name.c_str()), CMacroArgSpec().SetObject(control.Get()));
    }
    const std::u16string_view type = data.controlType;
    if (type != kBitmapButton && type != kCascadeButton && type != kCellEditControl) PutBoolProperty(*control, u"Ambient", true);
    if (setIcon && (type == kBitmapButton || type == kCascadeButton)) {
        PutTextProperty(*control, u"IconName", data.commandName);
        CMacroValue address;
        RequireMember(CallMethodByName(*GetSmallIconTable(), u"GetIconAddress", &address,
                                       CMacroArgSpec().SetWide(data.commandName.c_str())));
        if (type == kBitmapButton && kelto::Dereferenced(address).ToLong() == 0) {
            // No image: the button shows its name.
            PutBoolProperty(*control, u"DrawText", true);
            PutTextProperty(*control, u"Caption", toolboxName);
            CMacroValue textWidth;
            RequireMember(CallMethodByName(*control, u"GetDrawTextWidth", &textWidth));
            PutLongProperty(*control, u"Width", std::max(kelto::Dereferenced(textWidth).ToLong(), kMinimumTextWidth));
        }
    }
    PutLongProperty(*control, u"HelpContextID", data.helpContextId);
    PutLongProperty(*control, u"TagNumber", kEditingTag);
    return 0;
}

SavedToolbarControl SaveToolbarControl(CDispatchPart& control) {
    SavedToolbarControl saved;
    saved.controlType = ReadLongMember(control, u"ControlType");
    saved.name = ReadTextMember(control, u"Name");
    saved.tagNumber = ReadLongMember(control, u"TagNumber");
    saved.spaceMode = ReadLongMember(control, u"SpaceMode");
    saved.width = ReadLongMember(control, u"Width");
    saved.useDefaultWidth = ReadLongMember(control, u"UseDefaultWidth");
    saved.useDefaultHeight = ReadLongMember(control, u"UseDefaultHeight");
    if (saved.controlType == kIconSelectType) {
        saved.caption = ReadTextMember(control, u"Caption");
        saved.iconName = ReadTextMember(control, u"IconName");
        saved.drawText = ReadBoolMember(control, u"DrawText");
    } else if (KeepsIcon(saved.controlType)) {
        saved.iconName = ReadTextMember(control, u"IconName");
    }
    return saved;
}

void RestoreToolbarControl(const SavedToolbarControl& saved, CDispatchPart& control) {
    PutTextProperty(control, u"Name", saved.name);
    PutLongProperty(control, u"SpaceMode", saved.spaceMode);
    if (saved.controlType == kIconSelectType) {
        PutLongProperty(control, u"Width", saved.width);
        PutLongProperty(control, u"UseDefaultWidth", saved.useDefaultWidth);
        PutLongProperty(control, u"UseDefaultHeight", saved.useDefaultHeight);
        PutTextProperty(control, u"Caption", saved.caption);
        PutBoolProperty(control, u"DrawText", saved.drawText);
        PutTextProperty(control, u"IconName", saved.iconName);
    } else if (KeepsIcon(saved.controlType)) {
        PutTextProperty(control, u"IconName", saved.iconName);
    }
}

// Puts the controls taken off back behind the controls they were taken from, the first with
// the pending space.
void PutBackCutControls() {
    MenuInsertPoint& point = TheMenuInsertPoint();
    const std::vector<SavedToolbarControl> saved = std::move(point.cutControls);
    point.cutControls.clear();
    const ControlPart controls = std::move(point.controls);
    point.controls = nullptr;
    if (!controls) return;
    for (const SavedToolbarControl& control : saved) {
        const std::u16string toolboxName = GetToolboxItemName(GetCommandIdOfCommandName(control.name));
        ControlPart restored;
        if (AddControlTo(restored, *controls, toolboxName, false) != 0) continue;
        RestoreToolbarControl(control, *restored);
        if (point.pendingSpace) {
            PutLongProperty(*restored, u"SpaceMode", 1);
            point.pendingSpace = false;
        }
    }
}

void RestoreCutControls(const MergeRecord& record) {
    if (TheMenuInsertPoint().cutControls.empty() || IsPlainRecord(record)) return;
    PutBackCutControls();
}

// The position where the record inserts; 0 when it has no anchor the toolbar holds.
int32_t ToolbarInsertIndex(const MergeRecord& record, CDispatchPart& controls, int32_t count) {
    const int32_t after = ToolRecordNumber(record, toolbar_field::kAfterId);
    if (after == kToolbarAnchorAtEdge) return 1;
    if (after >= 0) {
        const int32_t found = FindControlIndex(controls, GetCommandName(after));
        if (found > 0) return found + 1;
    }
    const int32_t before = ToolRecordNumber(record, toolbar_field::kBeforeId);
    if (before == kToolbarAnchorAtEdge) return count + 1;
    if (before >= 0) {
        const int32_t found = FindControlIndex(controls, GetCommandName(before));
        if (found > 0) return found;
    }
    return 0;
}

void CutToolbarControls(const MergeRecord& record, CDispatchPart& controls) {
    if (IsPlainRecord(record)) return;
    // Controls still held from a group that never ended go back first: they are never dropped.
    if (!TheMenuInsertPoint().cutControls.empty()) PutBackCutControls();
    const int32_t count = ControlCount(controls);
    if (count == 0) return;
    const int32_t index = ToolbarInsertIndex(record, controls, count);
    if (index <= 0 || index > count) return;
    MenuInsertPoint& point = TheMenuInsertPoint();
    for (int32_t i = index; i <= count; ++i) point.cutControls.push_back(SaveToolbarControl(*ControlAt(controls, i)));
    point.controls = ControlPart(&controls);
    for (int32_t i = index; i <= count; ++i) {
        RequireMember(CallMethodByName(controls, u"Remove", nullptr, CMacroArgSpec().SetLong(index)));
    }
}

void AddControlForRecord(const MergeRecord& record, CDispatchPart& toolbar) {
    const ControlPart controls = RequireObjectProperty(toolbar, u"Controls");
    if (IsGroupEndRecord(record)) {
        RestoreCutControls(record);
    } else {
        CutToolbarControls(record, *controls);
    }
    const int32_t item = ToolRecordNumber(record, toolbar_field::kControl);
    if (item == kNoControl) return;
    MenuInsertPoint& point = TheMenuInsertPoint();
    if (item == kSpaceRecord) {
        point.pendingSpace = true;
    } else if (item >= 0) {
        const std::u16string toolboxName = GetToolboxItemName(item);
        const std::u16string command = GetCommandName(item);
        ControlPart added;
        if (FindControlIndexOrSaved(*controls, command) > 0) {
            point.pendingSpace = false;
        } else if (AddControlTo(added, *controls, toolboxName, true) == 0 &&
                   (point.pendingSpace || ToolRecordNumber(record, toolbar_field::kSpaceBefore) == 1)) {
            PutLongProperty(*added, u"SpaceMode", 1);
            point.pendingSpace = false;
        }
    }
    RestoreCutControls(record);
}

// Removes the controls of that name whose tag (0 counted as 1) is `tag`, last first: the count.
int32_t RemoveControlsByName(CDispatchPart& controls, std::u16string_view name, int32_t tag) {
    std::vector<int32_t> doomed;
    const int32_t count = ControlCount(controls);
    for (int32_t i = 1; i <= count; ++i) {
        const ControlPart control = ControlAt(controls, i);
        if (ReadTextMember(*control, u"Name") != name) continue;
        const int32_t controlTag = ReadLongMember(*control, u"TagNumber");
        if ((controlTag == 0 ? 1 : controlTag) == tag) doomed.push_back(i);
    }
    for (auto i = doomed.rbegin(); i != doomed.rend(); ++i) {
        RequireMember(CallMethodByName(controls, u"Remove", nullptr, CMacroArgSpec().SetLong(*i)));
    }
    return static_cast<int32_t>(doomed.size());
}

int32_t DeleteControlForRecord(const MergeRecord& record, CDispatchPart& toolbar) {
    const ControlPart controls = RequireObjectProperty(toolbar, u"Controls");
    if (ControlCount(*controls) == 0) return -1;
    const int32_t item = ToolRecordNumber(record, toolbar_field::kControl);
    if (item >= 0) {
        if (const std::u16string command = GetCommandName(item); !command.empty()) {
            static_cast<void>(RemoveControlsByName(*controls, command, kEditingTag));
        }
        return 0;
    }
    if (item != kSpaceRecord) return -1;
    const int32_t before = ToolRecordNumber(record, toolbar_field::kBeforeId);
    if (before >= 0) {
        const int32_t position = FindControlIndex(*controls, GetCommandName(before));
        if (position > 0) PutLongProperty(*ControlAt(*controls, position), u"SpaceMode", 0);
    }
    return 0;
}

}  // namespace

int32_t ReadToolboxControlData(std::u16string_view toolboxName, ToolboxControlData& data) {
    const std::u16string name(toolboxName);
    CMacroValue control;
    AskToolStatus(u"GetToolboxControlData", control, CMacroArgSpec().SetWide(name.c_str()),
                  CMacroArgSpec().SetLong(kToolboxNameKind));
    const CMacroValue& array = kelto::Dereferenced(control);
    if (array.GetType() != kelto::macro_type::kArray) return -1;
    const int32_t number = ArrayLong(array, u"T");
    if (number < 1 || number > static_cast<int32_t>(kControlTypeByNumber.size())) return -1;
    data.controlType = std::u16string(kControlTypeByNumber[static_cast<size_t>(number - 1)]);
    data.commandName = GetCommandName(GetCommandIdOfToolboxName(toolboxName));
    data.switchButton = ArrayLong(array, u"S");
    const bool defaultSize = data.controlType == kBitmapButton || data.controlType == kCascadeButton;
    data.width = defaultSize ? kDefaultSize : ArrayLong(array, u"W");
    data.height = defaultSize ? kDefaultSize : ArrayLong(array, u"H");
    CMacroValue answer;
    AskToolStatus(u"GetToolboxLibraryName", answer, CMacroArgSpec().SetWide(name.c_str()), CMacroArgSpec().SetLong(kToolboxNameKind));
    data.libraryName = TextOf(answer);
    AskToolStatus(u"GetHelpContextID", answer, CMacroArgSpec().SetWide(name.c_str()), CMacroArgSpec().SetLong(kToolboxNameKind));
    data.helpContextId = kelto::Dereferenced(answer).ToLong();
    AskToolStatus(u"GetToolHint", answer, CMacroArgSpec().SetWide(name.c_str()), CMacroArgSpec().SetLong(kToolboxNameKind));
    data.toolHint = TextOf(answer);
    data.valid = true;
    return 0;
}

int32_t AddToolboxControl(ControlPart& control, CDispatchPart& toolbar, std::u16string_view toolboxName, bool setIcon) {
    return AddControlTo(control, *RequireObjectProperty(toolbar, u"Controls"), toolboxName, setIcon);
}

int32_t ApplyToolboxMergeRecord(const MergeRecord& record, uint32_t operation) {
    ControlPart toolbar;
    try {
        const std::u16string name(record.String(merge_field::kToolbarName));
        CMacroValue found;
        CallDefaultMember(*RequireGlobal(u"ToolBars"), found, CMacroArgSpec().SetWide(name.c_str()));
        toolbar = RequireObject(found);
    } catch (const kelto::CMacroException& error) {
        if (IsNotImplementedError(error)) throw;
        kelto::ResetMacroError();
        return -1;
    }
    if (operation == 0) return DeleteControlForRecord(record, *toolbar);
    AddControlForRecord(record, *toolbar);
    return 0;
}

}  // namespace klib
