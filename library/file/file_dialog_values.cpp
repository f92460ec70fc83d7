/*
 * Answers small questions of the file dialogs about paths, periods and editing times. The
 * procedures only unpack the first argument and pack the answer; the work lies in the functions
 * above them, except for the removable disk, which is asked of the host's document utility.
 * Nothing is stored between calls.
 */
#include "library/file/file_dialog_values.h"

#include <string>

#include "library/file/document_information_text.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// Compared by length alone: "C:\" has three characters and counts as a system place, "C:\a" has
// four and does not.
constexpr size_t kLongestDriveRoot = 3;  // "C:\"
constexpr int32_t kRemovableDrive = 1;
constexpr int32_t kIntervalMinutes = 3;

bool IsOrdinaryEntryState(int32_t state) { return state == 1 || state == 2 || state == 4; }

}  // namespace

// An object is judged by its `State`, anything else by the length of its text. The object test has
// to come first, as an entry is not judged by text.
bool IsSystemPath(const CMacroValue& given) {
    const CMacroValue& value = kelto::Dereferenced(given);
    if (const auto entry = ObjectOf(value)) {
        CMacroValue state;
        // A missing member answers with the empty value: state 0.
        (void)GetPropertyByName(*entry, u"State", state);
        return !IsOrdinaryEntryState(kelto::Dereferenced(state).ToLong());
    }
    return TextOf(value).size() <= kLongestDriveRoot;
}

int32_t TrailingPeriodCount(std::u16string_view text) {
    int32_t count = 0;
    // Counts from the back up to the first other character: "a.." gives 2, "a.b" gives 0, and a
    // text of periods only gives its length.
    for (auto at = text.rbegin(); at != text.rend() && *at == u'.'; ++at) ++count;
    return count;
}

int32_t MinutesOfTimeValue(const CMacroValue& given) {
    const CMacroValue& value = kelto::Dereferenced(given);
    // A text that does not parse as a duration counts as 0 minutes.
    if (IsTextValue(value)) return MinutesOfDurationText(TextOf(value)).value_or(0);
    if (value.GetType() == kelto::macro_type::kCode12) {
        // The byte holds the minutes plus one: a `first` of 0x00060000 gives 6 and so 5 minutes. A
        // byte of 0 answers 0 and not -1.
        const uint32_t third = (value.ToCode12().first >> 16) & 0xFF;
        return third == 0 ? 0 : static_cast<int32_t>(third) - 1;
    }
    if (value.GetType() == kelto::macro_type::kCode13) {
        // IntervalValue takes its argument by reference, while `value` is const, so a copy is
        // passed.
        CMacroValue interval;
        interval.Copy(value);
        CMacroValue minutes;
        CallProcedure(u"IntervalValue", &minutes, CMacroArgSpec().SetValueRef(&interval),
                      CMacroArgSpec().SetLong(kIntervalMinutes));
        // Read as a signed byte: 30 adds a minute to the 5 of IntervalValue and gives 6, whereas
        // 0xF0 is -16 and leaves it at 5.
        const auto second = static_cast<int8_t>((value.ToCode13().first >> 8) & 0xFF);
        return kelto::Dereferenced(minutes).ToLong() + (second > 0 ? 1 : 0);
    }
    return 0;
}

void IsSystemPathProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    result.SetBool(IsSystemPath(*args.GetItem(0)) ? 1 : 0);
}

void FilerIsRemovableDiskProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const std::u16string path = TextOf(kelto::Dereferenced(*args.GetItem(0)));
    // Stays false when there is no utility object or its DriveType call fails.
    bool removable = false;
    CMacroValue utility;
    CallProcedure(u"GETVLDOCUTILITY", &utility);
    if (const auto part = ObjectOf(utility)) {
        CMacroValue type;
        removable = CallMethodByName(*part, u"DriveType", &type, CMacroArgSpec().SetWide(path.c_str())) &&
                    kelto::Dereferenced(type).ToLong() == kRemovableDrive;
    }
    result.SetBool(removable ? 1 : 0);
}

void FilerGetPeriodCountFromLastProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    result.SetLong(TrailingPeriodCount(TextOf(kelto::Dereferenced(*args.GetItem(0)))));
}

void FilerGetMinuteProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    result.SetLong(MinutesOfTimeValue(*args.GetItem(0)));
}

}  // namespace klib
