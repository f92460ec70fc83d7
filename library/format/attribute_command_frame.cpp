/*
 * Holds the common steps that attribute commands string together: count the marked ranges, check
 * or ask for ranges, open a dialog and fetch its data, apply, and clean up. Answers are
 * dereferenced before they are read, since they may come back as references. ApplyGrouped and
 * ResetAfterFailure belong together: the first switches window and range settings and restores
 * them only on success, the second restores them after an exception.
 */
#include "library/format/attribute_command_frame.h"

#include "common/macro_args.h"
#include "common/runtime/macro_array.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/function_key_row.h"
#include "library/startup/required_calls.h"

namespace klib {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

constexpr int32_t kGroupedLump = 2;

int32_t MarkedRangeCount(kelto::CDispatchPart& ranges, kelto::CDispatchPart& cursor) {
    int32_t marked = RequireLongProperty(ranges, u"Count");
    CMacroValue selection;
    RequireMember(GetPropertyByName(cursor, u"AsSelectRange", selection));
    // An empty collection with a plain selection gives 1, which matches the count once the
    // selection has been turned into a range.
    if (kelto::Dereferenced(selection).ToBool()) ++marked;
    return marked;
}

int32_t OpenDialog(const char16_t* dialogName) {
    CMacroValue result;
    CallProcedure(u"OpenDialog", &result, CMacroArgSpec().SetWide(dialogName), CMacroArgSpec());
    return kelto::Dereferenced(result).ToLong();
}

void GetDialogData(std::u16string_view dataName, CMacroValue& data) {
    CMacroValue request;
    request.MakeArray();
    SetTextValue(request.GetArray()->Slot(MacroArray::Key{1}), dataName);
    CallProcedure(u"GetDialogData", &data, CMacroArgSpec().SetArray(request.GetArray()));
}

void SetLongArray(CMacroValue& array, std::initializer_list<int32_t> items) {
    array.MakeArray();
    int32_t k = 1;
    // Keys count from 1 in the order given: {1, 2, 5} is stored as 1: 1, 2: 2, 3: 5.
    for (const int32_t item : items) array.GetArray()->Slot(MacroArray::Key{k++}).SetLong(item);
}

int32_t AskForRanges(int32_t unit, std::initializer_list<int32_t> units, int32_t continuation, int32_t commandType,
                     bool ruledLine) {
    CMacroValue allowed;
    SetLongArray(allowed, units);
    CMacroValue result;
    // Arguments go by position: the command type is the seventh, the next four are omitted, and
    // the ruled-line switch is the twelfth.
    CallProcedure(u"PluralRangeQ", &result, CMacroArgSpec().SetLong(unit), CMacroArgSpec().SetArray(allowed.GetArray()),
                  CMacroArgSpec().SetLong(0), CMacroArgSpec().SetLong(0), CMacroArgSpec().SetLong(continuation),
                  CMacroArgSpec().SetLong(1), CMacroArgSpec().SetLong(commandType), CMacroArgSpec(), CMacroArgSpec(),
                  CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec().SetBool(ruledLine ? 1 : 0));
    return kelto::Dereferenced(result).ToLong();
}

int32_t CheckMarkedRanges(int32_t unit, int32_t commandType) {
    CMacroValue units;
    SetLongArray(units, {unit});
    CMacroArgSpec type;
    if (commandType != 0) type.SetLong(commandType);
    CMacroValue result;
    CallProcedure(u"PluralRange?", &result, CMacroArgSpec().SetLong(unit), CMacroArgSpec().SetArray(units.GetArray()),
                  CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec(), type);
    return kelto::Dereferenced(result).ToLong();
}

bool EmptyRangeMarked(int32_t kind) {
    CMacroValue result;
    if (kind == 0) {
        CallProcedure(u"Exist_ENPTYRANGE?", &result);
    } else {
        CallProcedure(u"Exist_ENPTYRANGE?", &result, CMacroArgSpec().SetLong(kind));
    }
    return kelto::Dereferenced(result).ToBool();
}

void EndRangeMode() { CallProcedure(u"PluralRangeEnd", nullptr, CMacroArgSpec().SetLong(1)); }

int32_t ShowRefusalOverRanges(kelto::CDispatchPart& ranges, bool withSecondArgument) {
    CMacroValue result;
    if (withSecondArgument) {
        RequireMember(CallMethodByName(ranges, u"IsExecutable", &result, CMacroArgSpec().SetLong(kAttributeOperation),
                                       CMacroArgSpec().SetLong(1)));
    } else {
        RequireMember(CallMethodByName(ranges, u"IsExecutable", &result, CMacroArgSpec().SetLong(kAttributeOperation)));
    }
    const int32_t refusal = kelto::Dereferenced(result).ToLong();
    // The answer serves as the message number too, so the message shown and the caller's test for
    // 0 rest on the same value.
    if (refusal != 0) CallProcedure(u"ErrorMsgBoxEx", nullptr, CMacroArgSpec().SetLong(refusal), CMacroArgSpec());
    return refusal;
}

void ApplyGrouped(kelto::CDispatchPart& window, kelto::CDispatchPart& ranges, bool redrawOffAlways,
                  const std::function<void()>& apply) {
    // Counted once before `apply`, so the settings put back are the ones that were changed, even
    // if the number of ranges changes meanwhile. One range with `redrawOffAlways` switches redraw
    // alone; three ranges switch redraw and the lump.
    const bool grouped = RequireLongProperty(ranges, u"Count") >= 2;
    const bool redrawOff = grouped || redrawOffAlways;
    if (redrawOff) RequireMember(PutPropertyByName(window, u"AutoRedraw", CMacroArgSpec().SetBool(0)));
    if (grouped) RequireMember(PutPropertyByName(ranges, u"Lump", CMacroArgSpec().SetShort(kGroupedLump)));
    // An exception from here skips both lines that put the settings back, so callers need
    // ResetAfterFailure on their failure path.
    apply();
    if (grouped) RequireMember(PutPropertyByName(ranges, u"Lump", CMacroArgSpec().SetShort(0)));
    if (redrawOff) RequireMember(PutPropertyByName(window, u"AutoRedraw", CMacroArgSpec().SetBool(1)));
}

void ResetAfterFailure(kelto::CDispatchPart& window, kelto::CDispatchPart& ranges, bool neutralSet) {
    // Each step is caught on its own, so one failing put does not keep the later ones from
    // running.
    const auto quietly = [](auto step) {
        try {
            step();
        } catch (...) {
        }
    };
    // The results are dropped instead of being checked with RequireMember, and the values are
    // written even when ApplyGrouped never changed them.
    quietly([&] { static_cast<void>(PutPropertyByName(ranges, u"Lump", CMacroArgSpec().SetShort(0))); });
    quietly([&] { static_cast<void>(PutPropertyByName(window, u"AutoRedraw", CMacroArgSpec().SetBool(1))); });
    if (neutralSet) {
        quietly([&] { static_cast<void>(PutPropertyByName(window, u"NeutralMode", CMacroArgSpec().SetLong(0))); });
    }
}

// `neutralSet` is a reference so that its value is read when the failure happens; a copy would
// keep the value from before `steps` ran.
void RunResettingAfterFailure(kelto::CDispatchPart& window, kelto::CDispatchPart& ranges, const bool& neutralSet,
                              const std::function<void()>& steps) {
    try {
        steps();
    } catch (...) {
        ResetAfterFailure(window, ranges, neutralSet);
        throw;
    }
}

void SetNeutralMode(kelto::CDispatchPart& window, int32_t mode) {
    RequireMember(PutPropertyByName(window, u"NeutralMode", CMacroArgSpec().SetLong(mode)));
}

int32_t CurrentRangeUnit() {
    CMacroValue unit;
    CallProcedure(u"GetRangeUnit", &unit);
    return kelto::Dereferenced(unit).ToLong();
}

void StoreRepeatRecord(std::u16string_view commandName, const char16_t* repeatName) {
    CMacroValue record;
    record.MakeArray();
    // Fetching the slot already puts the command name into the record, so a null repeat name
    // leaves it with an empty value.
    CMacroValue& slot = record.GetArray()->Slot(MacroArray::Key{std::u16string(commandName)});
    if (repeatName) {
        slot.MakeArray();
        SetTextValue(slot.GetArray()->Slot(MacroArray::Key{1}), repeatName);
    }
    CallProcedure(u"SetRepeatCommand", nullptr, CMacroArgSpec().SetArray(record.GetArray()));
}

void WaitForRangeKeys(int32_t mode) {
    CallProcedure(u"SetKeyTableAssignEx", nullptr, CMacroArgSpec().SetLong(mode), CMacroArgSpec().SetWide(u""));
    // The captions stay in `texts` through the call, because the arguments below are given
    // pointers into its strings. The first caption is replaced by an empty text.
    const std::array<std::u16string, 4> texts = FunctionKeyCaptions(kCaptionlessFunctionKey);
    RequireMember(CallMethodByName(*RequireGlobal(u"StatusBar"), u"SetFunctionKeyCaption", nullptr,
                                   CMacroArgSpec().SetWide(u""), CMacroArgSpec().SetWide(texts[1].c_str()),
                                   CMacroArgSpec().SetWide(texts[2].c_str()), CMacroArgSpec().SetWide(texts[3].c_str()),
                                   CMacroArgSpec().SetLong(kCaptionlessFunctionKey),
                                   CMacroArgSpec().SetLong(kCaptionlessFunctionKey)));
}

void SetCancelFlag(CMacroValue& data, int32_t element) {
    // Follows a reference to the value it stands for, so the flag is written into the caller's
    // data and not into a copy.
    CMacroValue& resolved = const_cast<CMacroValue&>(kelto::Dereferenced(data));
    if (resolved.GetType() != kelto::macro_type::kArray || !resolved.GetArray()) return;
    CMacroValue& values = resolved.GetArray()->Slot(MacroArray::Key{2});
    if (values.GetType() != kelto::macro_type::kArray || !values.GetArray()) values.MakeArray();
    // Element 5, for instance, ends up as true under key 2, then key 5.
    values.GetArray()->Slot(MacroArray::Key{element}).SetBool(1);
}

}  // namespace klib
