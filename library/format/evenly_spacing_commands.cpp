/*
 * Runs three commands as step lists under RunCommandSteps, each setting host modes first and
 * putting them back at its end. Setting a width first asks for a range, then creates a unit object
 * over it, enters the width mode and lets the host run it. The flag behind GETRECTUI carries the
 * user's decision back, and the unit is then applied or just deleted. Changing a width works from
 * a pointed place instead, and cancelling calls a method on each range or on the Edit object.
 */
#include "library/format/evenly_spacing_commands.h"

#include "common/macro_args.h"
#include "common/runtime/macro_array.h"
#include "library/file/macro_value_reading.h"
#include "library/format/attribute_command_frame.h"
#include "library/format/pointed_place_steps.h"
#include "library/format/range_command_hooks.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_recording.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"

namespace klib {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

namespace {

constexpr int32_t kBlockUnit = 5;
constexpr int32_t kEvenlySpacingCode = 1;
constexpr int32_t kWidthKeyMode = 615;
constexpr int32_t kWidthGrayout = 137;
constexpr int32_t kWidthFunctionMode = 13;
constexpr int32_t kNormalFunctionMode = 1;
constexpr int32_t kWidthRecord = 554;
constexpr int32_t kCancelRecord = 552;
constexpr int32_t kUserCancelled = 1;
constexpr const char16_t* kWidthGuidance = u"割付範囲を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)";
constexpr const char16_t* kEvenlySpacingRectKind = u"均等割付";

void CallWithLong(const char16_t* procedure, int32_t value) {
    CallProcedure(procedure, nullptr, CMacroArgSpec().SetLong(value));
}

int32_t LongAnswer(const CMacroValue& answer) { return kelto::Dereferenced(answer).ToLong(); }

// The rectangle-width mode entered over `unit`, in the order the mode's procedures expect.
void EnterWidthMode(kelto::CDispatchPart& unit) {
    // These settings are global to the host and the library, so LeaveWidthMode has to follow even
    // when only some of these calls have run.
    CallWithLong(u"SetGrayoutMode", kWidthGrayout);
    CallProcedure(u"SetKeyTableAssignEx", nullptr, CMacroArgSpec().SetLong(kWidthKeyMode),
                  CMacroArgSpec().SetWide(u"SetEvenlySpacingWidth"));
    CallWithLong(u"SETRECTCOMMAND", kEvenlySpacingCode);
    CallProcedure(u"HideMode", nullptr, CMacroArgSpec().SetWide(u"RANGE"));
    CallWithLong(u"SETPARBFUNCTIONMODE", kWidthFunctionMode);
    CallProcedure(u"DisplayGuidance", nullptr, CMacroArgSpec().SetWide(kWidthGuidance));
    // Clears the confirmation flag before the mode starts. Without this, a true value left from an
    // earlier run would be read as a confirmed width.
    CallProcedure(u"SETRECTUI", nullptr, CMacroArgSpec().SetBool(0));
    // Gives the mode's procedures the unit they are to work on.
    CallProcedure(u"SETRECTOBJECT", nullptr, CMacroArgSpec().SetObject(&unit));
}

void LeaveWidthMode(kelto::CDispatchPart& ranges) {
    // Undoes the function mode and the grayout set by EnterWidthMode, with the same grayout
    // number, and then releases the ranges.
    CallWithLong(u"SETPARBFUNCTIONMODE", kNormalFunctionMode);
    CallWithLong(u"ResetGrayoutMode", kWidthGrayout);
    RequireMember(CallMethodByName(ranges, u"Release", nullptr));
}

// The width the user confirmed as the recorder writes it: {1: width, 2: kind}.
void RecordConfirmedWidth(kelto::CDispatchPart& unit) {
    CMacroValue width;
    // The relative width is tried first, and only an empty answer leads to the absolute one. With
    // RelWidth 2.5 the record is {1: 2.5, 2: 101}; with RelWidth empty and AbsWidth 30 it is {1:
    // 30, 2: 1}.
    ReadMember(unit, u"RelWidth", width);
    int32_t kind = kRelativeWidthKind;
    if (kelto::IsEmptyValue(kelto::Dereferenced(width))) {
        ReadMember(unit, u"AbsWidth", width);
        kind = kAbsoluteWidthKind;
    }
    CMacroValue elements;
    elements.MakeArray();
    elements.GetArray()->Slot(kelto::MacroArray::Key{1}).SetDouble(kelto::Dereferenced(width).ToDouble());
    elements.GetArray()->Slot(kelto::MacroArray::Key{2}).SetLong(kind);
    RecordStatement(kWidthRecord, elements);
}

// The host runs the width mode inside WorkPlace.Revolve; the mode's procedures leave GETRECTUI
// set when the user confirmed a width.
void RunWidthMode(kelto::CDispatchPart& workPlace, kelto::CDispatchPart& unit) {
    CMacroValue turned;
    // This property is read for its effect: the mode runs during the read, and the value returned
    // in `turned` is not used. The confirmation flag is therefore meaningful only after this line.
    RequireMember(GetPropertyByName(workPlace, u"Revolve", turned));
    CMacroValue confirmed;
    CallProcedure(u"GETRECTUI", &confirmed);
    if (kelto::Dereferenced(confirmed).ToBool()) {
        // The width is read from the unit, so recording must come before the unit is deleted.
        if (IsRecording()) RecordConfirmedWidth(unit);
        CallPlainMethod(unit, u"Reflect");
        CallPlainMethod(unit, u"Delete");
    } else {
        // On cancel the unit goes without Reflect, and the caller learns of the cancel through the
        // function result.
        CallPlainMethod(unit, u"Delete");
        CallWithLong(u"SETXVLQFUNCRESULT", kUserCancelled);
    }
}

}  // namespace

void RunEvenlySpacingMode(int32_t code) {
    kelto::CDispatchPart* application = PeekApplication();
    if (!application) RaiseMissingMember();
    const plat::ComPtr<kelto::CDispatchPart> workPlace = RequireObjectProperty(*application, u"WorkPlace");
    CallPlainMethod(*workPlace, u"Dispel");
    const plat::ComPtr<kelto::CDispatchPart> ranges = RequireGlobal(u"Ranges");
    CMacroValue first;
    // Ranges are counted from 1. Further marked ranges are not touched by this step.
    CallDefaultMember(*ranges, first, CMacroArgSpec().SetLong(1));
    const plat::ComPtr<kelto::CDispatchPart> range = ObjectOf(first);
    // Without a first range, or over one that cannot be evenly spaced, there is nothing to set.
    if (!range) return;
    CMacroValue refusal;
    CallProcedure(u"CheckRange", &refusal, CMacroArgSpec().SetLong(code), CMacroArgSpec().SetLong(1),
                  CMacroArgSpec().SetLong(1));
    // Any answer but 0 is a refusal. No mode has been entered yet, so returning here needs no
    // clean-up.
    if (LongAnswer(refusal) != 0) return;
    CMacroValue made;
    RequireMember(CallMethodByName(*range, u"CreateEvenlySpacingManager", &made));
    const plat::ComPtr<kelto::CDispatchPart> unit = ObjectOf(made);
    if (!unit) return;
    // The guarded part begins with EnterWidthMode because that can stop halfway. In the handler
    // the deletion and the leaving are wrapped separately, so a host error in the first does not
    // prevent the second, and the original exception is the one passed on.
    try {
        EnterWidthMode(*unit);
        RunWidthMode(*workPlace, *unit);
    } catch (...) {
        // The control and the library leave the width mode whatever stopped it.
        static_cast<void>(RunReportingHostErrors([&] { CallPlainMethod(*unit, u"Delete"); }));
        static_cast<void>(RunReportingHostErrors([&] { LeaveWidthMode(*ranges); }));
        throw;
    }
    // Stands outside the try block, so that a failure while leaving does not start the leaving a
    // second time.
    LeaveWidthMode(*ranges);
}

void SetEvenlySpacing(std::u16string_view commandName) {
    // The steps give up the help id themselves when they reach their end. The last function passed
    // to RunCommandSteps holds the same release apart from them.
    RunCommandSteps(
        [&] {
            ShowCommandHistory(commandName);
            KeepHelpId(true);
            SetKeyTableMode(kRangeQueryKeyMode);
            CMacroValue units;
            // The query takes the block unit twice: as a plain number and as the single element of
            // an array of units.
            SetLongArray(units, {kBlockUnit});
            CMacroValue answer;
            CallProcedure(u"PluralRangeQ", &answer, CMacroArgSpec().SetLong(kBlockUnit),
                          CMacroArgSpec().SetArray(units.GetArray()), CMacroArgSpec(), CMacroArgSpec(),
                          CMacroArgSpec().SetLong(1), CMacroArgSpec(), CMacroArgSpec().SetLong(kEvenlySpacingCode),
                          CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec().SetBool(0));
            // An answer of 0 skips only the width step. The range mode, key table and history are
            // still put back below.
            if (LongAnswer(answer) != 0) RunEvenlySpacingMode(kEvenlySpacingCode);
            EndRangeMode();
            SetKeyTableMode(kNormalKeyMode);
            KeepHelpId(false);
            HideCommandHistory();
        },
        nullptr, [] { KeepHelpId(false); });
}

void ChangeEvenlySpacingWidth(std::u16string_view commandName) {
    RunCommandSteps(
        [&] {
            const plat::ComPtr<kelto::CDispatchPart> ranges = RequireGlobal(u"Ranges");
            const plat::ComPtr<kelto::CDispatchPart> document = RequireGlobal(u"Document");
            ShowCommandHistory(commandName);
            RequireMember(CallMethodByName(*ranges, u"Release", nullptr));
            KeepHelpId(true);
            // Read once, before the pointing, because the same answer decides how the place is
            // found and whether the key table is reset afterwards.
            const bool fromShortcut = IsShortcutSelected();
            // When no place results, ChangeRect is skipped but the closing steps still run.
            if (PointAtCurrentObject(*document, u"EvenlySpacing", fromShortcut)) {
                CallProcedure(u"ChangeRect", nullptr, CMacroArgSpec().SetWide(kEvenlySpacingRectKind));
            }
            if (fromShortcut) SetKeyTableMode(kNormalKeyMode);
            KeepHelpId(false);
            HideCommandHistory();
        },
        nullptr, [] { KeepHelpId(false); });
}

void CancelEvenlySpacingCommand(std::u16string_view commandName) {
    RunCommandSteps(
        [&] {
            const plat::ComPtr<kelto::CDispatchPart> ranges = RequireGlobal(u"Ranges");
            const plat::ComPtr<kelto::CDispatchPart> edit = RequireGlobal(u"Edit");
            ShowCommandHistory(commandName);
            SetKeyTableMode(kCancelKeyMode);
            const int32_t answer = AskForCancelRanges(kBlockUnit);
            // The flag is kept in a variable since it is used twice: for the refusal check and for
            // the key table after the range mode has ended.
            const bool advanced = AdvancedRangeFlag();
            if (answer == kQueryRangesMarked) {
                // The refusal check is called only for an advanced range, and there just an answer
                // of 0 lets the ranges be changed.
                if (!advanced || RefuseCancelOverRanges(*ranges) == 0) {
                    ForEachItem(*ranges, [](kelto::CDispatchPart& range) { CallPlainMethod(range, u"CancelEvenlySpacing"); });
                }
            } else if (answer == kQueryWithoutRange) {
                CallPlainMethod(*edit, u"CancelEvenlySpacing");
            }
            EndRangeMode();
            if (advanced) SetKeyTableMode(kNormalKeyMode);
            HideCommandHistory();
            if (IsRecording()) {
                // The statement has no elements, so an empty value is recorded.
                CMacroValue none;
                RecordStatement(kCancelRecord, none);
            }
        },
        nullptr, nullptr);
}

// Only the command name is read; the second argument is ignored.
void SetEvenlySpacingProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { SetEvenlySpacing(TextOf(*args.GetItem(0))); }

void ChangeEvenlySpacingWidthProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    ChangeEvenlySpacingWidth(TextOf(*args.GetItem(0)));
}

void CancelEvenlySpacingProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    CancelEvenlySpacingCommand(TextOf(*args.GetItem(0)));
}

}  // namespace klib
