/*
 * Turns small numbered events into menu commands, status bar texts, calls on host objects and
 * recorded statements. The procedures at the end unpack macro arguments and pass them to the
 * matching function, which picks its action by number and mostly ignores numbers it does not know.
 * Menu commands are run by their Japanese names, so those literals must match the command names
 * exactly, half-width characters included.
 */
#include "library/commands/control_events.h"

#include <string_view>

#include "library/commands/help_ids.h"
#include "library/commands/host_calls.h"
#include "library/commands/range_units.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/host_edition.h"
#include "library/frame/macro_recording.h"
#include "library/frame/procedure_call.h"
#include "library/menus/command_by_name.h"
#include "library/messages/coded_message_box.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kRangeModeUnitStatement = 1133;
constexpr int32_t kRangeUnitStatement = 1119;
constexpr int32_t kCancelSelectListStatement = 474;
constexpr int32_t kReleaseRangesStatement = 1127;
constexpr int32_t kDrawEditEnd = 11;
constexpr int32_t kSearchListCancel = 3;

// One guidance text in two wordings: the home edition shows the first, and any other edition the
// second.
struct OperationGuidance {
    int32_t code;
    std::u16string_view home;
    std::u16string_view school;
};

// Codes need not be consecutive, since the lookup compares them one by one. Code 0 is a real entry
// with an empty text, so it shows an empty slot, while an unlisted code such as 4 hides the slot.
constexpr OperationGuidance kOperationGuidance[] = {
    {0, u"", u""},
    {1, u"Delete:解除", u"Delete:やめる"},
    {2, u"Shift:対称", u"Shift:向かい"},
    {3, u"Shift:対称 Ctrl:ズーム(縦横独立)", u"Shift:向かい Ctrl:ズーム(自由)"},
    {10, u"Tab:中罫 Delete:消去", u"Tab:中に線を引く Delete:消す"},
    {20, u"Ctrl:始点を同じ", u"Ctrl:始点を同じ"},
    {21, u"Shift:縦横", u"Shift:たて・横"},
    {22, u"Shift:反対側", u"Shift:反対に作る"},
    {23, u"Shift:正方形", u"Shift:ま四角"},
    {24, u"Shift:縦横 Ctrl:複写", u"Shift:たて・横 Ctrl:コピー"},
    {25, u"Shift:自由", u"Shift:自由"},
    {26, u"Shift:縦方向", u"Shift:たて方向"},
    {27, u"Shift:相似形", u"Shift:同じ形のまま"},
    {28, u"Ctrl:連続", u"Ctrl:つづけてえらぶ"},
    {29, u"Ctrl:閉じる", u"Ctrl:とじる"},
    {30, u"Shift:縦横 Ctrl:閉じる", u"ﾀﾞﾌﾞﾙｸﾘｯｸ:終わる Shift:たて・横 Ctrl:とじる"},
    {31, u"Shift:線移動 Ctrl:線コピー", u"Shift:線いどう Ctrl:線コピー"},
};

void RunMenuCommand(const char16_t* name) {
    CommandSetRun(kelto::CMacroString::ConstructFromWide(name), 1);
}

void ShowModeText(const char16_t* slot, std::u16string_view text) {
    // The view need not end in a null, so a terminated copy is held here until the call returns.
    const std::u16string held(text);
    CallProcedure(u"XVLTLDISPLAYMODE", nullptr, CMacroArgSpec().SetWide(slot), CMacroArgSpec().SetWide(held.c_str()));
}

// A missing status bar, slot or Visible property counts as not visible, so callers fall back
// instead of failing.
bool StatusSlotVisible(const char16_t* slot) {
    const plat::ComPtr<kelto::CDispatchPart> controls = ObjectOnGlobal(u"StatusBar", u"Controls");
    if (!controls) return false;
    CMacroValue control;
    static_cast<void>(CallMethodByName(*controls, u"Item", &control, CMacroArgSpec().SetWide(slot)));
    const plat::ComPtr<kelto::CDispatchPart> object = ObjectOf(control);
    CMacroValue visible;
    return object && GetPropertyByName(*object, u"Visible", visible) && kelto::Dereferenced(visible).ToBool();
}

// Records a statement that takes no arguments; it is still given an array, an empty one.
void RecordEmpty(int32_t statement) {
    CMacroValue arguments;
    arguments.MakeArray();
    RecordStatement(statement, arguments);
}

}  // namespace

void EventOperationGuidance(int32_t code) {
    for (const OperationGuidance& entry : kOperationGuidance) {
        if (entry.code != code) continue;
        const std::u16string text(EditionIndex() == host_edition::kHome ? entry.home : entry.school);
        CallProcedure(u"DISPLAYMODE_RIGHT", nullptr, CMacroArgSpec().SetWide(text.c_str()));
        return;
    }
    CallProcedure(u"HIDEMODE_RIGHT", nullptr);
}

// Unit 5 has no command here and does nothing, like any number outside the list.
void EventEnterRangeMode(int32_t unit) {
    switch (unit) {
        case 1: RunMenuCommand(u"範囲先指定(文字単位)"); break;
        case 2: RunMenuCommand(u"範囲先指定(行単位)"); break;
        case 3: RunMenuCommand(u"範囲先指定(段落)"); break;
        case 4: RunMenuCommand(u"範囲先指定(ﾍﾟｰｼﾞ)"); break;
        case 6: RunMenuCommand(u"範囲先指定(単語)"); break;
        default: break;
    }
}

void RangeUnitChanged(int32_t unit, bool record) {
    const std::u16string_view text = RangeUnitText(unit);
    if (text.empty()) return;
    // The slot is chosen at each change, so the text follows whichever slot shows at that moment.
    ShowModeText(StatusSlotVisible(u"RANGE") ? u"RANGE" : u"Bef_Range2", text);
    if (record && IsRecording() && GetGlobalObject(u"Document")) {
        // The document is checked first because its RangeMode decides which statement is recorded.
        // The unit itself is stored afterwards, whether or not anything was recorded.
        RecordLongs(LongOnGlobal(u"Document", u"RangeMode") != 0 ? kRangeModeUnitStatement : kRangeUnitStatement,
                    {unit});
    }
    SetRangeUnit(unit);
}

void EventDrawEditModeChanged(int32_t mode) {
    // Only the end of drawing edit matters here; other modes leave the help id alone.
    if (mode == kDrawEditEnd) ResetHelpId();
}

// Shows the message and waits for the user's answer, then hands it to the KeltoStatus object
// together with the unchanged request number, which tells the asker which question was answered.
void EventInquireInstruction(int32_t code, int32_t buttons, int32_t request) {
    const int32_t answer = ShowErrorByCode(code, nullptr, buttons, 0);
    CallOnGlobal(u"KeltoStatus", u"SetInquireInstructionResult", nullptr, CMacroArgSpec().SetLong(answer),
                 CMacroArgSpec().SetLong(request));
}

void EventDemandJob(int32_t kind) {
    if (kind == 1) RunMenuCommand(u"ﾘﾝｸの設定");
    if (kind == 2) RunMenuCommand(u"ｵﾌﾞｼﾞｪｸﾄの変換");
}

void EventMessageSlotClicked(int32_t slot) {
    switch (slot) {
        case 1: {
            CMacroValue enabled;
            // The search state is asked first whether cancelling is possible. If not, the click
            // only beeps, and neither the cancel nor its recording happens.
            CallProcedure(u"SRC_ISENABLED", &enabled, CMacroArgSpec().SetLong(kSearchListCancel));
            if (!kelto::Dereferenced(enabled).ToBool()) {
                CallProcedure(u"MESSAGEBEEP", nullptr);
                break;
            }
            CallOnGlobal(u"Document", u"CancelSelectList", nullptr);
            if (IsRecording()) RecordEmpty(kCancelSelectListStatement);
            break;
        }
        // Slots 3 to 6 run menu commands and record nothing here, unlike slots 1 and 7, which act
        // on host objects directly and so record their own statements.
        case 3: RunMenuCommand(u"注釈行表示切替"); break;
        case 4: RunMenuCommand(u"目次行絞込"); break;
        case 5: RunMenuCommand(u"ﾌｨｰﾙﾄﾞﾓｰﾄﾞ切替"); break;
        case 6: RunMenuCommand(u"添削ﾓｰﾄﾞ切替"); break;
        case 7:
            CallOnGlobal(u"Ranges", u"Release", nullptr);
            if (IsRecording()) RecordEmpty(kReleaseRangesStatement);
            break;
        default: break;
    }
}

void EventOperationGuidanceProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    EventOperationGuidance(LongArgumentAt(args, 0));
}
void EventEnterRangeModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    EventEnterRangeMode(LongArgumentAt(args, 0));
}
void EventRangeUnitChangedProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // A missing or empty second argument means record: (2) and (2, 1) record, (2, 0) does not. The
    // count is tested first so that an argument that was not passed is not fetched.
    const bool record = args.GetCount() < 2 || kelto::Dereferenced(*args.GetItem(1)).GetType() == kelto::macro_type::kEmpty ||
                        LongArgumentAt(args, 1) != 0;
    RangeUnitChanged(LongArgumentAt(args, 0), record);
}
void EventDrawEditModeChangedProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    EventDrawEditModeChanged(LongArgumentAt(args, 0));
}
void EventInquireInstructionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    EventInquireInstruction(LongArgumentAt(args, 0), LongArgumentAt(args, 1), LongArgumentAt(args, 2));
}

void EventDemandActivateProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // A value that holds no window asks for nothing.
    const plat::ComPtr<kelto::CDispatchPart> window = ObjectOf(*args.GetItem(0));
    if (!window) return;
    if (const plat::ComPtr<kelto::CDispatchPart> windows = GetGlobalObject(u"Windows")) {
        // Current takes an object, so it is set by reference rather than as a plain value.
        static_cast<void>(PutRefPropertyByName(*windows, u"Current", CMacroArgSpec().SetObject(window.Get())));
    }
}

void EventDemandJobProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { EventDemandJob(LongArgumentAt(args, 0)); }
void EventMessageSlotClickedProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    EventMessageSlotClicked(LongArgumentAt(args, 0));
}

}  // namespace klib
