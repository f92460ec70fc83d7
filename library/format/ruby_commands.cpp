/*
 * Puts ruby on marked ranges, changes the ruby at a pointed place and removes ruby, each as steps
 * handed to RunCommandSteps. Setting asks for ranges, then opens the dialog range by range and
 * lets SetRubyFromDialog read the confirmed values back from the dialog's saved data. Changing
 * uses the same dialog under a different command status, compares its values with the settings
 * read beforehand and writes only the differences. While a recording runs, the commands also write
 * statements that describe what was asked for.
 */
#include "library/format/ruby_commands.h"

#include "common/macro_args.h"
#include "library/file/macro_value_reading.h"
#include "library/format/attribute_command_frame.h"
#include "library/format/pointed_place_steps.h"
#include "library/format/range_command_hooks.h"
#include "library/format/selected_range_walk.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_recording.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"

namespace klib {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

namespace {

constexpr int32_t kCharacterUnit = 1;
constexpr int32_t kRubyCode = 2;
constexpr int32_t kRubyRecord = 753;
constexpr int32_t kChangedRubyRecord = 750;
constexpr int32_t kSettingRubyStatus = 1;
constexpr int32_t kChangingRubyStatus = 2;
constexpr const char16_t* kRubyDialog = u"Ruby01";

// Zero means that the range may take ruby; the callers pass over a range with any other answer.
int32_t CheckRubyRange(int32_t index) {
    CMacroValue refusal;
    CallProcedure(u"CheckRange", &refusal, CMacroArgSpec().SetLong(kRubyCode), CMacroArgSpec().SetLong(index),
                  CMacroArgSpec().SetLong(1));
    return kelto::Dereferenced(refusal).ToLong();
}

void SetCommandStatus(int32_t status) { CallProcedure(u"SetCommandStatus", nullptr, CMacroArgSpec().SetLong(status)); }

// The settings of "Ruby01" as it was last confirmed: element 4 the text, 1 evenly spacing, 2 the
// position.
RubySettings RubyDialogSettings() {
    CMacroValue data;
    GetDialogData(kRubyDialog, data);
    const DialogDataValues values(data);
    // Any nonzero element 1 becomes 1, so later comparisons and the test made when recording meet
    // only 0 or 1.
    return {values.Text(4), values.Long(1) != 0 ? 1 : 0, values.Long(2)};
}

// Brings evenly spacing to 0 or 1 just as RubyDialogSettings does, so that ChangeRubyProperties
// can compare the two results field by field.
RubySettings RubyObjectSettings(kelto::CDispatchPart& ruby) {
    return {ReadTextMember(ruby, u"String"), ReadBoolMember(ruby, u"EvenlySpacing") ? 1 : 0,
            ReadLongMember(ruby, u"Position")};
}

int32_t AskForRubyRanges() {
    CMacroValue units;
    SetLongArray(units, {kCharacterUnit});
    CMacroArgSpec recording;
    // Without a recording this argument stays empty, though it keeps its place in the call.
    if (IsRecording()) recording.SetLong(1);
    CMacroValue answer;
    // Arguments count by place: the empty specs hold places open so that the ruby code comes
    // seventh and the boolean twelfth.
    CallProcedure(u"PluralRangeQ", &answer, CMacroArgSpec().SetLong(kCharacterUnit),
                  CMacroArgSpec().SetArray(units.GetArray()), CMacroArgSpec(), CMacroArgSpec(), recording,
                  CMacroArgSpec(), CMacroArgSpec().SetLong(kRubyCode), CMacroArgSpec(), CMacroArgSpec(),
                  CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec().SetBool(0));
    return kelto::Dereferenced(answer).ToLong();
}

// Ruby01 once per marked range; while a recording runs only the first range, after which the
// ranges are released, so that one recorded statement covers one range.
void SetRubyRangeByRange(kelto::CDispatchPart& ranges) {
    const bool advanced = AdvancedRangeFlag();
    SetCommandStatus(kSettingRubyStatus);
    const int32_t count = RequireLongProperty(ranges, u"Count");
    // With the advanced flag the ranges are first checked as a whole, and a refusal ends the work
    // before any dialog. Without it, neither this check nor the one in the loop is made, and only
    // the check in SetRubyFromDialog remains.
    if (advanced) {
        CMacroValue answer;
        RequireMember(CallMethodByName(ranges, u"IsExecutable", &answer, CMacroArgSpec().SetShort(kRubyCode)));
        if (const int32_t refusal = kelto::Dereferenced(answer).ToLong(); refusal != 0) {
            ShowRefusal(refusal);
            return;
        }
    }
    for (int32_t index = 1; index <= count; ++index) {
        // Keeps the dialog from opening for a range that SetRubyFromDialog would turn down
        // afterwards.
        if (advanced && CheckRubyRange(index) != 0) continue;
        SetCurrentRangeNumber(index);
        if (OpenDialog(kRubyDialog) == kDialogConfirmed) SetRubyFromDialog(index);
        // Reached also when the dialog was cancelled, so during a recording the second range is
        // not offered in that case either.
        if (IsRecording()) {
            RequireMember(CallMethodByName(ranges, u"Release", nullptr));
            break;
        }
    }
}

}  // namespace

void SetRubyFromDialog(int32_t index) {
    const plat::ComPtr<kelto::CDispatchPart> ranges = RequireGlobal(u"Ranges");
    CMacroValue item;
    CallDefaultMember(*ranges, item, CMacroArgSpec().SetLong(index));
    const plat::ComPtr<kelto::CDispatchPart> range = RequireObject(item);
    // Checked here as well, because the loop's own check depends on the advanced flag and the
    // dialog has been open since.
    if (CheckRubyRange(index) != 0) return;
    const RubySettings ruby = RubyDialogSettings();
    RequireMember(CallMethodByName(*range, u"SetRuby", nullptr, CMacroArgSpec().SetWide(ruby.text.c_str()),
                                   CMacroArgSpec().SetLong(ruby.evenlySpacing), CMacroArgSpec().SetLong(ruby.position)));
    if (!IsRecording()) return;
    RecordElements elements;
    elements.Text(2, ruby.text);
    elements.Long(3, ruby.evenlySpacing);
    // The position is recorded only when the ruby is not spread: spacing 0 with position 2 gives
    // elements 2, 3 and 4, while spacing 1 gives only 2 and 3.
    if (ruby.evenlySpacing != 1) elements.Long(4, ruby.position);
    RecordStatement(kRubyRecord, elements.Array());
}

void SetRubyOnRanges(std::u16string_view commandName) {
    RunCommandSteps(
        [&] {
            const plat::ComPtr<kelto::CDispatchPart> ranges = RequireGlobal(u"Ranges");
            ShowCommandHistory(commandName);
            SetKeyTableMode(kRangeQueryKeyMode);
            // Any other answer sets nothing, but the steps below still run to end the range mode
            // and restore the keys.
            if (AskForRubyRanges() == kQueryRangesMarked) SetRubyRangeByRange(*ranges);
            EndRangeMode();
            SetKeyTableMode(kNormalKeyMode);
            HideCommandHistory();
        },
        nullptr, nullptr);
}

void ChangeRubyProperties(kelto::CDispatchPart& ruby, const RubySettings& old, const RubySettings& changed) {
    const plat::ComPtr<kelto::CDispatchPart> document = RequireGlobal(u"Document");
    RequireMember(CallMethodByName(*document, u"GroupUndoStorage", nullptr, CMacroArgSpec().SetBool(1)));
    // The undo group is open from here on, so both ways out have to close it.
    try {
        // Each property is compared by itself: if only the position went from 0 to 1, the text and
        // the spacing are not written.
        if (changed.text != old.text) {
            RequireMember(PutPropertyByName(ruby, u"String", CMacroArgSpec().SetWide(changed.text.c_str())));
        }
        if (changed.evenlySpacing != old.evenlySpacing) {
            RequireMember(PutPropertyByName(ruby, u"EvenlySpacing", CMacroArgSpec().SetBool(changed.evenlySpacing)));
        }
        if (changed.position != old.position) {
            RequireMember(PutPropertyByName(ruby, u"Position", CMacroArgSpec().SetShort(changed.position)));
        }
    } catch (...) {
        // The result is dropped because the exception to pass on is the one from the property
        // writes.
        static_cast<void>(RunReportingHostErrors(
            [&] { RequireMember(CallMethodByName(*document, u"GroupUndoStorage", nullptr, CMacroArgSpec().SetBool(0))); }));
        throw;
    }
    RequireMember(CallMethodByName(*document, u"GroupUndoStorage", nullptr, CMacroArgSpec().SetBool(0)));
    // From here on it no longer matters what differed: all three new settings are recorded, even
    // when none of them changed.
    if (!IsRecording()) return;
    RecordElements elements;
    elements.Text(1, changed.text);
    elements.Long(2, changed.evenlySpacing);
    elements.Long(3, changed.position);
    RecordStatement(kChangedRubyRecord, elements.Array());
}

void ChangeRuby(std::u16string_view commandName) {
    RunCommandSteps(
        [&] {
            const plat::ComPtr<kelto::CDispatchPart> ranges = RequireGlobal(u"Ranges");
            const plat::ComPtr<kelto::CDispatchPart> document = RequireGlobal(u"Document");
            ShowCommandHistory(commandName);
            RequireMember(CallMethodByName(*ranges, u"Release", nullptr));
            const bool fromShortcut = IsShortcutSelected();
            // A null result means there is no ruby to change, so the dialog stays closed and only
            // the closing steps follow.
            if (const plat::ComPtr<kelto::CDispatchPart> ruby = PointAtCurrentObject(*document, u"Ruby", fromShortcut)) {
                // Taken before the dialog opens, as the base for finding what the user changed.
                const RubySettings old = RubyObjectSettings(*ruby);
                SetCommandStatus(kChangingRubyStatus);
                if (OpenDialog(kRubyDialog) == kDialogConfirmed) ChangeRubyProperties(*ruby, old, RubyDialogSettings());
            }
            if (fromShortcut) SetKeyTableMode(kNormalKeyMode);
            HideCommandHistory();
        },
        [] { SetKeyTableMode(kNormalKeyMode); }, nullptr);
}

void CancelRubyCommand(std::u16string_view commandName) {
    RunCommandSteps(
        [&] {
            const plat::ComPtr<kelto::CDispatchPart> ranges = RequireGlobal(u"Ranges");
            const plat::ComPtr<kelto::CDispatchPart> edit = RequireGlobal(u"Edit");
            ShowCommandHistory(commandName);
            SetKeyTableMode(kCancelKeyMode);
            const int32_t answer = AskForCancelRanges(kCharacterUnit);
            // Read before EndRangeMode and kept, since the choice of key mode at the end depends
            // on it too.
            const bool advanced = AdvancedRangeFlag();
            if (answer == kQueryRangesMarked) {
                // Without the advanced flag the ranges are not checked; with it, one nonzero
                // answer leaves all of them untouched.
                if (!advanced || RefuseCancelOverRanges(*ranges) == 0) {
                    const int32_t count = RequireLongProperty(*ranges, u"Count");
                    const HeldWaitCursor waiting(true);
                    for (int32_t index = 1; index <= count; ++index) {
                        CMacroValue item;
                        CallDefaultMember(*ranges, item, CMacroArgSpec().SetLong(index));
                        CallPlainMethod(*RequireObject(item), u"CancelRuby");
                    }
                }
            } else if (answer == kQueryWithoutRange) {
                // No range was marked, so the removal is left to the Edit object instead of a
                // range.
                CallPlainMethod(*edit, u"CancelRuby");
            }
            // Recorded whatever the query answered, also when the user cancelled it.
            if (IsRecording()) RecordLongs(kRubyRecord, {0});
            EndRangeMode();
            if (advanced) SetKeyTableMode(kNormalKeyMode);
            HideCommandHistory();
        },
        nullptr, nullptr);
}

void SetRubyProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { SetRubyOnRanges(TextOf(*args.GetItem(0))); }

void ChangeRubyProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { ChangeRuby(TextOf(*args.GetItem(0))); }

void CancelRubyProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { CancelRubyCommand(TextOf(*args.GetItem(0))); }

}  // namespace klib
