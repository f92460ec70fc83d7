/*
 * Sets or removes the page style of ranges. RangePageStyle first checks the ranges already marked,
 * then runs the dialogs when a style is to be set, and only then locks the document and calls
 * ApplyToRanges, which has the ranges confirmed and changes each one. The chosen style is not
 * passed between these steps: it travels in the "PageStyle" dialog data, from which ApplyToRanges
 * reads it. On an exception the lock is released and the window reset before the exception goes
 * on.
 */
#include "library/commands/range_page_style_command.h"

#include <cstdint>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/commands/command_state.h"
#include "library/commands/error_messages.h"
#include "library/commands/key_table.h"
#include "library/commands/range_selection_state.h"
#include "library/commands/range_units.h"
#include "library/commands/status_guidance.h"
#include "library/file/macro_value_reading.h"
#include "library/format/attribute_command_frame.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_recording.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr const char16_t* kPageStyleData = u"PageStyle";
constexpr const char16_t* kChooseDialog = u"PGSTYL選";
constexpr const char16_t* kDetailDialog = u"PGSTYL詳";
constexpr const char16_t* kPointPrompt = u"取得位置を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)";
constexpr const char16_t* kSetCaption = u"ﾍﾟｰｼﾞｽﾀｲﾙ設定";
constexpr const char16_t* kRemoveCaption = u"ﾍﾟｰｼﾞｽﾀｲﾙ解除";
// Used both for the check of marked ranges and for the range selection, so that both ask about the
// same command.
constexpr int32_t kPageStyleCommand = 256;
constexpr int32_t kPageStyleKeyTable = 533;
// Must be one of the units that ApplyToRanges offers, 2, 3 and 4.
constexpr int32_t kDefaultUnit = 2;
constexpr int32_t kPointCommandKind = 202;
// Answers of the page-style dialogs.
constexpr int32_t kChooseApply = 0;
constexpr int32_t kChooseDetails = 2;
constexpr int32_t kDetailsPickPoint = 3;

namespace record {
constexpr int32_t kSetStyle = 0xaa;
constexpr int32_t kRemoveStyle = 0x9c;
}  // namespace record

// The unit the user chose for page styles last; 0 (taken as 2) before the first.
int32_t g_pageStyleUnit = 0;

CMacroArgSpec StyleLong(int32_t value) { return CMacroArgSpec().SetLong(value); }

// Element `index` of the dialog data's values (element 3), made when absent.
CMacroValue& ValueSlot(CMacroValue& data, int32_t index) {
    // The cast lets the change reach the value that data refers to. Anything there that is not an
    // array is replaced by an empty one, so the slot can be returned without a null check; a
    // caller that wants the change kept calls StoreDialogData.
    CMacroValue& resolved = const_cast<CMacroValue&>(kelto::Dereferenced(data));
    if (resolved.GetType() != kelto::macro_type::kArray || !resolved.GetArray()) resolved.MakeArray();
    CMacroValue& values = resolved.GetArray()->Slot(MacroArray::Key{3});
    if (values.GetType() != kelto::macro_type::kArray || !values.GetArray()) values.MakeArray();
    return values.GetArray()->Slot(MacroArray::Key{index});
}

void StoreDialogData(CMacroValue& data) {
    CallProcedure(u"SetDialogData", nullptr, CMacroArgSpec().SetValueRef(&data));
}

// With zeroArgument a 0 follows the name; ChooseStyle passes it only at the first opening, not
// when it comes back from the details.
int32_t OpenPageStyleDialog(const char16_t* name, bool zeroArgument) {
    CMacroValue answer;
    CallProcedure(u"OpenDialog", &answer, CMacroArgSpec().SetWide(name),
                  zeroArgument ? StyleLong(0) : CMacroArgSpec());
    return kelto::Dereferenced(answer).ToLong();
}

// The choice and details dialogs; true when the user asked to apply the style.
bool ChooseStyle() {
    CMacroValue data;
    GetDialogData(kPageStyleData, data);
    CMacroValue& second = ValueSlot(data, 2);
    // Element 2 is set to -1 and stored before the first opening, so a value left by an earlier
    // run does not stay there.
    second.Clear();
    second.SetLong(-1);
    StoreDialogData(data);
    int32_t answer = OpenPageStyleDialog(kChooseDialog, true);
    // The dialogs are nested loops: answer 2 opens the details, and there answer 3 asks for a
    // point and opens the details again. Any other details answer leads back to the choice dialog,
    // whose answer 0 applies; the rest give up the command.
    while (answer == kChooseDetails) {
        int32_t details = OpenPageStyleDialog(kDetailDialog, false);
        while (details == kDetailsPickPoint) {
            CMacroValue picked;
            CallProcedure(u"XVLTLPOINTQQ", &picked, CMacroArgSpec().SetWide(kPointPrompt), StyleLong(1), CMacroArgSpec(),
                          StyleLong(kPointCommandKind));
            if (kelto::Dereferenced(picked).ToLong() == 0) {
                // Read again because dialogs have run since the first read; storing the older
                // values could undo what they saved. Only a pick that answers 0 clears element 3.
                GetDialogData(kPageStyleData, data);
                ValueSlot(data, 3).Clear();
                StoreDialogData(data);
            }
            details = OpenPageStyleDialog(kDetailDialog, false);
        }
        answer = OpenPageStyleDialog(kChooseDialog, false);
    }
    return answer == kChooseApply;
}

struct RangeCheck {
    bool refused = false;  // no range can take a page style
    bool partly = false;   // some can, some cannot
};

RangeCheck CheckRanges(kelto::CDispatchPart& ranges) {
    const int32_t count = ReadLongMember(ranges, u"Count");
    int32_t accepted = 0;
    int32_t last = 0;
    for (int32_t i = 1; i <= count; ++i) {
        CMacroValue item;
        RequireMember(CallMethodByName(ranges, u"Item", &item, CMacroArgSpec().SetShort(static_cast<int16_t>(i))));
        CMacroValue answer;
        RequireMember(CallMethodByName(*RequireObject(item), u"IsExecutable", &answer, StyleLong(kPageStyleCommand)));
        // An answer of 0 means the range takes the command. When none does, each answer was an
        // error code, so the last one is fit to be shown.
        last = kelto::Dereferenced(answer).ToLong();
        if (last == 0) ++accepted;
    }
    if (count > 0 && accepted == 0) {
        static_cast<void>(ErrorMsgBoxEx(last, nullptr));
        return {true, false};
    }
    // With 3 ranges of which 2 accept, partly is true; with no ranges, 0 < 0 leaves both flags
    // false.
    return {false, accepted < count};
}

void RecordStyle(kelto::CDispatchPart& document, int32_t style) {
    CMacroValue arguments;
    arguments.MakeArray();
    // Style 0 stands for removal and is recorded as a statement of its own with an empty argument
    // array.
    if (style == 0) {
        RecordStatement(record::kRemoveStyle, arguments);
        return;
    }
    const DispatchPtr styles = RequireObjectProperty(document, u"PageStyles");
    CMacroValue name;
    RequireMember(CallMethodByName(*styles, u"GetPageStyleNamebyID", &name,
                                   CMacroArgSpec().SetShort(static_cast<int16_t>(style))));
    // The statement carries the name of the style, not its number.
    arguments.GetArray()->Slot(MacroArray::Key{1}).Copy(kelto::Dereferenced(name));
    RecordStatement(record::kSetStyle, arguments);
}

void ChangeEveryRange(kelto::CDispatchPart& window, kelto::CDispatchPart& document, int32_t style) {
    const DispatchPtr ranges = RequireObjectProperty(document, u"Ranges");
    const int32_t count = ReadLongMember(*ranges, u"Count");
    const bool grouped = count > 1;
    // Two or more ranges are changed as a lump with redraw off; a single range needs neither. The
    // closing steps run in the reverse order.
    if (grouped) {
        RequireMember(PutPropertyByName(*ranges, u"Lump", CMacroArgSpec().SetShort(1)));
        RequireMember(PutPropertyByName(window, u"AutoRedraw", CMacroArgSpec().SetBool(0)));
    }
    for (int32_t i = 1; i <= count; ++i) {
        CMacroValue item;
        RequireMember(CallMethodByName(*ranges, u"Item", &item, CMacroArgSpec().SetShort(static_cast<int16_t>(i))));
        RequireMember(CallMethodByName(*RequireObject(item), u"ChangePageStyle", nullptr, StyleLong(style)));
    }
    // Recorded once after the loop, however many ranges there are, and not at all if a change
    // threw.
    if (IsRecording()) RecordStyle(document, style);
    if (grouped) {
        RequireMember(PutPropertyByName(window, u"AutoRedraw", CMacroArgSpec().SetBool(1)));
        RequireMember(PutPropertyByName(*ranges, u"Lump", CMacroArgSpec().SetShort(0)));
    }
}

// Steps from the document lock on: the ranges confirmed and changed.
void ApplyToRanges(kelto::CDispatchPart& window, kelto::CDispatchPart& document, bool set, bool marked,
                   bool partly) {
    CMacroValue data;
    GetDialogData(kPageStyleData, data);
    // Removal puts False in element 1, which reads as 0 below, the style number for removal. This
    // function does not call StoreDialogData for it.
    if (!set) {
        CMacroValue& first = ValueSlot(data, 1);
        first.Clear();
        first.SetBool(0);
    }
    const int32_t style = ValueSlot(data, 1).ToLong();
    // The key table is set only when nothing was marked beforehand.
    if (!marked) static_cast<void>(SetKeyTableAssign(kPageStyleKeyTable));
    SetRangeUnit(g_pageStyleUnit == 0 ? kDefaultUnit : g_pageStyleUnit);
    CMacroValue units;
    SetLongArray(units, {2, 3, 4});
    CMacroValue answer;
    // Arguments go by position: the unit first, the allowed units second, the command seventh and
    // the caption tenth. The empty ones hold the places between.
    CallProcedure(u"PluralRangeQ", &answer, StyleLong(SelectionState().rangeUnit), CMacroArgSpec().SetArray(units.GetArray()),
                  CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec(), StyleLong(kPageStyleCommand),
                  CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec().SetWide(set ? kSetCaption : kRemoveCaption));
    // Read back after the selection, where the unit may have changed, and kept for the next run
    // even when the answer was not 1.
    g_pageStyleUnit = SelectionState().rangeUnit;
    try {
        if (kelto::Dereferenced(answer).ToLong() == 1) ChangeEveryRange(window, document, style);
        // Stands outside the test above, so the message also appears when the ranges were not
        // confirmed.
        if (partly) static_cast<void>(ErrorMsgBoxEx(kPageStylePartly, nullptr));
    } catch (...) {
        // The selection and its undo group end whatever stopped the change.
        try {
            // An exception from this call is dropped, so that the throw below passes on the first
            // one, which tells what went wrong.
            EndRangeMode();
        } catch (...) {
        }
        throw;
    }
    // Outside the try block: if this call throws, it is not made a second time by the handler.
    EndRangeMode();
}

}  // namespace

void RangePageStyle(std::u16string_view caption, bool set) {
    DisplayComHistory(caption);
    const DispatchPtr window = RequireGlobal(u"Window");
    const DispatchPtr document = RequireGlobal(u"Document");
    SetNeutralMode(*window, 1);
    bool locked = false;
    try {
        const DispatchPtr ranges = RequireGlobal(u"Ranges");
        int32_t marked = ReadLongMember(*ranges, u"Count");
        // A live selection is not yet in Ranges. It is added for the check, turned back into a
        // selection, and then added and turned back once more around the dialogs; each Add needs
        // its RestoreSelectRange.
        const bool added = ReadBoolMember(*RequireGlobal(u"Cursor"), u"AsSelectRange");
        if (added) {
            ++marked;
            RequireMember(CallMethodByName(*ranges, u"Add", nullptr, CMacroArgSpec()));
        }
        // With nothing marked the check is skipped and both flags stay false, so the command goes
        // on and the user selects the ranges later.
        RangeCheck check;
        if (marked != 0) check = CheckRanges(*ranges);
        if (added) RequireMember(CallMethodByName(*ranges, u"RestoreSelectRange", nullptr));
        if (!check.refused) {
            // Opens the undo group around the dialogs; the call with 0 below closes it before the
            // document is locked, whether or not the user chose to apply.
            RequireMember(CallMethodByName(*document, u"GroupUndoStorage", nullptr, CMacroArgSpec().SetBool(1)));
            if (added) RequireMember(CallMethodByName(*ranges, u"Add", nullptr, CMacroArgSpec()));
            // Removal needs no choice, so it applies without a dialog.
            const bool apply = set ? ChooseStyle() : true;
            if (added) RequireMember(CallMethodByName(*ranges, u"RestoreSelectRange", nullptr));
            RequireMember(CallMethodByName(*document, u"GroupUndoStorage", nullptr, CMacroArgSpec().SetBool(0)));
            if (apply) {
                ForbidChangeDocument(true);
                locked = true;
                ApplyToRanges(*window, *document, set, marked != 0, check.partly);
                // Cleared before the release, so that an exception from the release itself does
                // not make the handler release again.
                locked = false;
                ForbidChangeDocument(false);
            }
        }
    } catch (...) {
        // The document is given back and the window left neutral whatever stopped the command.
        if (locked) ForbidChangeDocument(false);
        // Fetched anew, since the ranges of the try block are out of scope here; when there are
        // none, the reset is skipped and the exception still goes on.
        if (const DispatchPtr ranges = GetGlobalObject(u"Ranges")) ResetAfterFailure(*window, *ranges, true);
        HideComHistory();
        throw;
    }
    SetNeutralMode(*window, 0);
    HideComHistory();
}

// Back to 0, so the next run starts with the default unit 2 again.
void ClearRangePageStyleState() { g_pageStyleUnit = 0; }

void RangePageStyleProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    // The second argument chooses the direction: true sets a style, false removes it.
    RangePageStyle(TextOf(kelto::Dereferenced(*args.GetItem(0))), kelto::Dereferenced(*args.GetItem(1)).ToBool());
}

}  // namespace klib
