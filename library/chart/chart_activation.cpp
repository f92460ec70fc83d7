/*
 * Switches the user interface in and out of chart editing and handles the events an embedded chart
 * raises. OnChartFrameActivation records the active chart, shows its menu bar and toolbox and
 * opens the chart project; on leaving it releases the chart and puts the main menu back.
 * ChartDelegateProcedure receives events by name and hands them to the key, shortcut menu, figure
 * mode and guidance handlers. These parts share the active chart kept by chart_module_state, which
 * can be absent at any time. Menus, toolboxes and commands are reached by late-bound calls, so the
 * names in the strings must match exactly.
 */
#include "library/chart/chart_activation.h"

#include <string>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/chart/chart_insertion.h"
#include "library/chart/chart_module_state.h"
#include "library/chart/chart_project.h"
#include "library/commands/mode_gadgets.h"
#include "library/commands/status_guidance.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/messages/coded_message_box.h"
#include "library/startup/chart_event_hooks.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kKeyEscape = 27;
constexpr int32_t kKeyDelete = 46;
constexpr int32_t kShiftNone = 0;
constexpr int32_t kShiftShift = 1;
constexpr int32_t kShiftCtrl = 2;
constexpr int32_t kChartGrayoutQueue = 99;
constexpr int32_t kChartToolboxControl = 790;
constexpr int32_t kChartFrameMake = 3;  // xvlFrameMakeMode of an embedded object's make
constexpr char16_t kPopupMenu[] = u"\x0001";  // marks the keys that open the chart's shortcut menu

struct KeyCommand {
    int32_t shift;
    int32_t key;
    const char16_t* command;
};

// Each text is passed on as a command name, half-width kana included, so a changed spelling asks
// for a different command. Rows with kPopupMenu are caught before that and open a menu instead.
constexpr KeyCommand kKeyCommands[] = {
    {kShiftNone, kKeyDelete, u"ｸﾞﾗﾌ削除"},
    {kShiftShift, 114, u"ｸﾞﾗﾌ表示属性"},
    {kShiftShift, 120, u"ｸﾞﾗﾌ形式を選択して貼り付け"},
    {kShiftShift, 121, kPopupMenu},
    {kShiftCtrl, 67, u"ｸﾞﾗﾌｺﾋﾟｰ"},
    {kShiftCtrl, 69, u"ｸﾞﾗﾌ文字属性"},
    {kShiftCtrl, 70, u"ｸﾞﾗﾌ要素の設定"},
    {kShiftCtrl, 82, u"ｸﾞﾗﾌ繰り返し"},
    {kShiftCtrl, 86, u"ｸﾞﾗﾌ貼り付け"},
    {kShiftCtrl, 88, u"ｸﾞﾗﾌ切り取り"},
    {kShiftCtrl, 90, u"ｸﾞﾗﾌ取り消し"},
    {kShiftCtrl, 190, kPopupMenu},
};

// The position is the index that the Guidance event sends, so a text inserted in the middle would
// shift those after it. Entry 0 is null because index 0 hides the guidance.
constexpr const char16_t* kGuidanceTexts[] = {
    nullptr,
    u"しばらくお待ちください",
    u"始点を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)",
    u"終点を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)",
    u"実行位置を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)",
    u"移動先を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)",
    u"枠を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)",
    u"大きさを指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)",
    u"図形を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)",
    u"位置を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)",
    u"マウス位置を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)",
    u"通常の速度で読み込みます",
    u"通常の速度で保存します",
    u"編集権が失われました",
};

struct OperationGuidance {
    int32_t code;
    const char16_t* text;
};

// The codes have gaps, such as 3 to 10 and 10 to 20, so the table is searched by code and not
// indexed.
constexpr OperationGuidance kOperationGuidance[] = {
    {1, u"Delete:解除"},
    {2, u"Shift:対称"},
    {3, u"Shift:対称 Ctrl:ズーム(縦横独立)"},
    {10, u"Tab:中罫 Delete:消去"},
    {20, u"Ctrl:同始点"},
    {21, u"Shift:縦横"},
    {22, u"Shift:反対側"},
    {23, u"Shift:正方形"},
    {24, u"Shift:縦横 Ctrl:複写"},
    {25, u"Shift:自由"},
    {26, u"Shift:縦方向"},
    {27, u"Shift:相似形"},
    {28, u"Ctrl:連続"},
    {29, u"Ctrl:閉じる"},
    {30, u"Shift:縦横 Ctrl:閉じる"},
    {31, u"Shift:線移動 Ctrl:線コピー"},
};

// A collection's item by name, or null when it has none (its error let go).
plat::ComPtr<kelto::CDispatchPart> ItemNamed(kelto::CDispatchPart& collection, const char16_t* name) {
    CMacroValue item;
    // Because the error is let go here, callers can use the lookup as a test for existence, as
    // OpenChartProject does.
    const bool found = RunReportingHostErrors([&] { CallDefaultMember(collection, item, CMacroArgSpec().SetWide(name)); });
    return found ? ObjectOf(item) : nullptr;
}

void ActivateMenuBar(kelto::CDispatchPart& menuBars, const char16_t* name) {
    if (const auto bar = ItemNamed(menuBars, name)) static_cast<void>(CallMethodByName(*bar, u"Activate", nullptr));
}

void ShowToolbox(const char16_t* name, bool show) {
    CallProcedure(u"SETTOOLBOXDISPLAY", nullptr, CMacroArgSpec().SetWide(name), CMacroArgSpec().SetBool(show ? 1 : 0));
}

bool FigureModeOn(kelto::CDispatchPart& chart) {
    CMacroValue exists;
    return GetPropertyByName(chart, u"FigureExist", exists) && kelto::Dereferenced(exists).ToLong() != 0;
}

// The flag is true when the user leaves by Escape or the chart is deactivated, and false when the
// chart itself reports that the mode is over.
void EndFigureMode(bool leaving) {
    CallProcedure(u"TVL_GPH_FIGUREMODEEND", nullptr, CMacroArgSpec().SetBool(leaving ? 1 : 0));
}

// Activation is refused when in doubt: a missing status object or a call that cannot be made
// counts as not allowed, just like a queue that answers true.
bool ChartActivationAllowed() {
    const auto status = GetGlobalObject(u"KeltoStatus");
    if (!status) return false;
    CMacroValue queued;
    if (!CallMethodByName(*status, u"GetGrayoutQueue", &queued, CMacroArgSpec().SetLong(kChartGrayoutQueue))) return false;
    return !kelto::Dereferenced(queued).ToBool();
}

// Takes each listed element out of the chart project and loads it as a library, under the same
// name, into the project that SystemCurrent gives. A name the project lacks is skipped. To load
// another library, add its name to the list in the loop.
void LoadChartProjectLibraries(kelto::CDispatchPart& projects, kelto::CDispatchPart& project) {
    CMacroValue elements;
    CMacroValue current;
    if (!GetPropertyByName(project, u"Elements", elements) || !GetPropertyByName(projects, u"SystemCurrent", current)) return;
    const auto elementList = ObjectOf(elements);
    const auto system = ObjectOf(current);
    if (!elementList || !system) return;
    for (const char16_t* name : {u"Glb_zukei"}) {
        const auto element = ItemNamed(*elementList, name);
        if (!element) continue;
        CMacroValue library;
        static_cast<void>(CallMethodByName(*element, u"Get", &library));
        const CMacroValue& held = kelto::Dereferenced(library);
        // The pointer is borrowed from library, which has to live until LoadLibrary returns. If
        // Get gave no object, the call is still made, with null.
        plat::IUnknown* pointer = held.GetType() == kelto::macro_type::kObject ? held.GetObject() : nullptr;
        static_cast<void>(CallMethodByName(*system, u"LoadLibrary", nullptr, CMacroArgSpec().SetWide(name),
                                           CMacroArgSpec().SetObject(pointer)));
    }
}

void OpenChartProject() {
    const auto projects = GetGlobalObject(u"Projects");
    if (!projects) return;
    // A project already in the collection ends the work here, so activating a second chart neither
    // opens it again nor reloads its libraries.
    if (ItemNamed(*projects, u"ZAVEDER")) return;
    const std::u16string path = ChartProjectPath();
    CMacroValue opened;
    static_cast<void>(CallMethodByName(*projects, u"Open", &opened, CMacroArgSpec().SetWide(path.c_str()),
                                       CMacroArgSpec().SetLong(1)));
    if (const auto project = ObjectOf(opened)) LoadChartProjectLibraries(*projects, *project);
}

void ActivateChart(kelto::CDispatchPart& menuBars, kelto::CDispatchPart& item) {
    if (!IsChartItem(item)) return;
    const bool allowed = ChartActivationAllowed();
    // A refusal and a missing project show the same message, and the project is not looked for
    // after a refusal. Returning before SetActiveChart leaves the chart state, menus and toolboxes
    // as they were.
    if (!allowed || !ChartProjectExists()) {
        static_cast<void>(ShowErrorByCode(kChartProjectMissing, nullptr, 1, 0));
        return;
    }
    SetActiveChart(item);
    CallProcedure(u"MAKEGRAPHMENU", nullptr);
    ActivateMenuBar(menuBars, u"グラフメニュー");
    ShowToolbox(u"グラフ", true);
    CMacroValue bound;
    CallProcedure(u"EXISTTBXCTRLTABLE", &bound, CMacroArgSpec().SetLong(kChartToolboxControl));
    if (kelto::Dereferenced(bound).ToBool()) {
        CallProcedure(u"CHANGETBXCTRLTABLE_BMPBTN", nullptr, CMacroArgSpec().SetLong(kChartToolboxControl),
                      CMacroArgSpec().SetBool(0));
    }
    OpenChartProject();
}

void LeaveChart(kelto::CDispatchPart& menuBars) {
    kelto::CDispatchPart* chart = GetActiveChartObject();
    // Without an active chart nothing is undone, so a deactivation that follows a refused
    // activation leaves the menu bar and toolboxes alone.
    if (!chart) return;
    // Figure mode is checked and ended while the chart is still held; after ReleaseActiveChart the
    // raw pointer must not be used.
    if (FigureModeOn(*chart)) EndFigureMode(true);
    ReleaseActiveChart();
    ActivateMenuBar(menuBars, u"ﾒｲﾝﾒﾆｭｰ");
    ShowToolbox(u"グラフ", false);
    ShowToolbox(u"グラフ作図", false);
}

void TrackChartPopup() {
    if (kelto::CDispatchPart* chart = GetActiveChartObject()) {
        static_cast<void>(CallMethodByName(*chart, u"xvlTrackPopupMenu", nullptr));
    }
}

void DeactivateItem(kelto::CDispatchPart& item) {
    static_cast<void>(CallMethodByName(item, u"Deactivate", nullptr, CMacroArgSpec().SetLong(1)));
}

void OnChartKeyDown(int32_t key, int32_t shift) {
    // Escape works in two stages. In figure mode the first press ends only that mode and the chart
    // stays active; the next press deactivates the item. Escape with Shift or Ctrl goes on to the
    // key table, which has no row for it.
    if (shift == kShiftNone && key == kKeyEscape) {
        kelto::CDispatchPart* chart = GetActiveChartObject();
        if (chart && FigureModeOn(*chart)) return EndFigureMode(true);
        if (kelto::CDispatchPart* item = GetActiveChartItem()) DeactivateItem(*item);
        return;
    }
    const char16_t* command = ChartKeyCommand(key, shift);
    if (!command) return;
    // The view compares the text and not the address. The marker has to be caught here, or it
    // would be run as a command name.
    if (std::u16string_view(command) == kPopupMenu) return TrackChartPopup();
    CallProcedure(u"COMMANDSETRUN", nullptr, CMacroArgSpec().SetWide(command), CMacroArgSpec().SetLong(1));
}

// The shortcut menu of a chart, at the position the chart server reports.
void ShowChartShortcutMenu(const CMacroValue& x, const CMacroValue& y) {
    const auto application = GetApplication();
    const auto menuBars = application ? RequireObjectProperty(*application, u"MenuBars") : nullptr;
    if (!menuBars) return;
    constexpr char16_t kShortcutMenu[] = u"";
    CMacroValue existed;
    static_cast<void>(CallMethodByName(*menuBars, u"IsExisted", &existed, CMacroArgSpec().SetWide(kShortcutMenu)));
    // This test comes before the lookup because ItemNamed turns a missing menu into a null, which
    // would end the function without a word.
    if (!kelto::Dereferenced(existed).ToBool()) RaiseNotBuilt();  // the menu definition file is not read yet
    const auto bar = ItemNamed(*menuBars, kShortcutMenu);
    if (!bar) return;
    CMacroValue menus;
    CMacroValue enabled;
    if (!GetPropertyByName(*bar, u"Menus", menus)) return;
    const auto menuList = ObjectOf(menus);
    if (!menuList) return;
    CallProcedure(u"GETMENUENABLED", &enabled, CMacroArgSpec().SetObject(menuList.Get()));
    // The menu is shown only if GETMENUENABLED answers true for the bar's menu list.
    if (!kelto::Dereferenced(enabled).ToBool()) return;
    CMacroValue left;
    CMacroValue top;
    // The position is passed by reference while x and y are const, so TrackPopup gets local
    // copies.
    left.Copy(x);
    top.Copy(y);
    static_cast<void>(CallMethodByName(*bar, u"TrackPopup", nullptr, CMacroArgSpec().SetLong(1), CMacroArgSpec().SetLong(2),
                                       CMacroArgSpec().SetValueRef(&left), CMacroArgSpec().SetValueRef(&top)));
}

void OnChartFigureMode(int32_t mode) {
    // Only mode 1 asks to start figure mode, and even then TVL_GPH_FIGURESTARTCHECK has to agree.
    // Any other value means the mode has ended.
    if (mode != 1) return EndFigureMode(false);
    CMacroValue startable;
    CallProcedure(u"TVL_GPH_FIGURESTARTCHECK", &startable);
    if (kelto::Dereferenced(startable).ToBool()) {
        CallProcedure(u"TVL_GPH_FIGUREMAIN", nullptr, CMacroArgSpec().SetLong(2), CMacroArgSpec().SetLong(10));
    }
}

void ShowChartGuidance(int32_t index) {
    // An index outside the table hides the guidance, as index 0 does.
    if (const char16_t* text = ChartGuidanceText(index)) return DisplayGuidance(text);
    HideGuidance();
}

void ShowChartOperationGuidance(int32_t code) {
    if (const char16_t* text = ChartOperationGuidanceText(code)) return DisplayMode_Right(text);
    // An unknown code clears the text on the right, so a hint from an earlier operation does not
    // stay on screen.
    HideMode_Right();
}

// The event's parameter (1-based): the parameters' default member with the index, or the
// element of an array of them; empty when there is none.
void EventParameter(const CMacroValue& parameters, int32_t index, CMacroValue& value) {
    // Cleared first, so a missing array element or a parameter list that is no object leaves the
    // value empty and not with its old content.
    value.Clear();
    if (parameters.GetType() == kelto::macro_type::kArray) {
        if (const CMacroValue* element = parameters.GetArray()->Find(kelto::MacroArray::Key{index})) value.Copy(*element);
        return;
    }
    const auto list = ObjectOf(parameters);
    if (!list) return;
    // A call that fails part way may already have written to value, so it is cleared again.
    if (!RunReportingHostErrors([&] { CallDefaultMember(*list, value, CMacroArgSpec().SetLong(index)); })) value.Clear();
}

int32_t LongOf(const CMacroValue& value) { return kelto::Dereferenced(value).ToLong(); }

}  // namespace

bool IsChartItem(kelto::CDispatchPart& item) {
    CMacroValue progId;
    bool read = false;
    // The lookup's own result is kept in read, apart from errors raised on the way. An item
    // without a ProgID and one whose property raises an error are therefore both simply not
    // charts.
    RunReportingHostErrors([&] { read = GetPropertyByName(item, u"ProgID", progId); });
    return read && IsTextValue(kelto::Dereferenced(progId)) && TextOf(kelto::Dereferenced(progId)) == kChartProgId;
}

void OnChartFrameActivation(bool active, kelto::CDispatchPart* item) {
    const auto menuBars = GetGlobalObject(u"MenuBars");
    if (!menuBars) return;
    // Leaving needs no item, since LeaveChart works on the recorded active chart; activating with
    // a null item does nothing.
    if (!active) return LeaveChart(*menuBars);
    if (item) ActivateChart(*menuBars, *item);
}

// Finds the document's active embedded item and sends it down the same path as a real activation
// event, so menus, toolbox and project are set up alike. An item that is not a chart is ignored.
void ReactivateActiveChart() {
    const auto document = GetGlobalObject(u"Document");
    if (!document) return;
    CMacroValue objects;
    CMacroValue active;
    if (!GetPropertyByName(*document, u"OLEObjects", objects)) return;
    const auto list = ObjectOf(objects);
    if (!list || !GetPropertyByName(*list, u"ActiveItem", active)) return;
    const auto item = ObjectOf(active);
    if (item && IsChartItem(*item)) OnChartFrameActivation(true, item.Get());
}

// Stores the mode that ResumeChartFrameMake later compares with kChartFrameMake, so it must run
// before the mode is lost.
void SaveChartFrameMakeMode() {
    const auto document = GetGlobalObject(u"Document");
    if (!document) return;
    const auto setup = RequireObjectProperty(*document, u"FrameSetup");
    SaveFrameMakeMode(RequireLongProperty(*setup, u"xvlFrameMakeMode"));
}

void EnterChartFrameMake() {
    CallProcedure(u"OBJFRAMEMAKEDATASETUP", nullptr);
    const auto document = GetGlobalObject(u"Document");
    if (!document) return;
    const auto setup = RequireObjectProperty(*document, u"FrameSetup");
    RequireMemberFound(CallMethodByName(*setup, u"EnterOLEObjectMake", nullptr, CMacroArgSpec().SetWide(kChartProgId)));
}

// The result tells the caller whether the chart took over: a saved mode of 3 enters the frame make
// again and gives true, while any other mode gives false and changes nothing.
bool ResumeChartFrameMake() {
    if (GetSavedFrameMakeMode() != kChartFrameMake) return false;
    EnterChartFrameMake();
    return true;
}

// Unlike DeactivateItem, this passes on what the item answered; 0 also stands for no active chart.
int32_t DeactivateActiveChart() {
    kelto::CDispatchPart* item = GetActiveChartItem();
    if (!item) return 0;
    CMacroValue answer;
    static_cast<void>(CallMethodByName(*item, u"Deactivate", &answer, CMacroArgSpec().SetLong(1)));
    return LongOf(answer);
}

void InstallChartEventHandlers() {
    // The hooks are given by position, so their order must follow the hook structure. The lambda
    // drops the number that DeactivateActiveChart returns.
    InstallChartEventHooks({&OnChartFrameActivation, &OnChartObjectMade, &ReactivateActiveChart,
                            [] { static_cast<void>(DeactivateActiveChart()); }, &SaveChartFrameMakeMode,
                            &ResumeChartFrameMake});
}

// Reads the object from argument 0, the event name from argument 1 and the event's parameters from
// argument 3. An event name that matches no branch is ignored.
void ChartDelegateProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const auto object = ObjectOf(*args.GetItem(0));
    if (!object) return;
    const std::u16string event = TextOf(kelto::Dereferenced(*args.GetItem(1)));
    const CMacroValue& parameters = kelto::Dereferenced(*args.GetItem(3));
    CMacroValue first;
    CMacroValue second;
    CMacroValue third;
    EventParameter(parameters, 1, first);
    EventParameter(parameters, 2, second);
    if (!IsChartItem(*object)) {
        // For other embedded objects only a plain Escape is handled, which deactivates them; their
        // remaining events are dropped.
        if (event == u"KeyDown" && LongOf(first) == kKeyEscape && LongOf(second) == kShiftNone) DeactivateItem(*object);
        return;
    }
    if (event == u"KeyDown") return OnChartKeyDown(LongOf(first), LongOf(second));
    if (event == u"ShortcutMenuRequired") {
        EventParameter(parameters, 3, third);
        // The position is in parameters 2 and 3, which is why the third is fetched for this event
        // alone and the first is not used.
        return ShowChartShortcutMenu(second, third);
    }
    if (event == u"FigureMode") return OnChartFigureMode(LongOf(first));
    if (event == u"Guidance") return ShowChartGuidance(LongOf(first));
    if (event == u"OperationGuidance") return ShowChartOperationGuidance(LongOf(first));
}

const char16_t* ChartGuidanceText(int32_t index) {
    constexpr int32_t kCount = static_cast<int32_t>(sizeof kGuidanceTexts / sizeof kGuidanceTexts[0]);
    // With 14 entries the valid indexes are 1 to 13; 0, 14 and negative numbers give null. The
    // count follows the table when a text is added.
    return index > 0 && index < kCount ? kGuidanceTexts[index] : nullptr;
}

const char16_t* ChartOperationGuidanceText(int32_t code) {
    for (const OperationGuidance& entry : kOperationGuidance) {
        if (entry.code == code) return entry.text;
    }
    return nullptr;
}

const char16_t* ChartKeyCommand(int32_t key, int32_t shift) {
    for (const KeyCommand& entry : kKeyCommands) {
        // Key and shift must both match: Delete alone (46, 0) finds the delete command, but with
        // Shift held (46, 1) there is no row and the result is null.
        if (entry.key == key && entry.shift == shift) return entry.command;
    }
    return nullptr;
}

}  // namespace klib
