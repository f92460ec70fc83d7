/*
 * Runs the width conversion command from its dialog to the text. WidthConversionRun checks ranges
 * that are already marked, opens the dialog and, when nothing was marked, asks for ranges
 * afterwards. ConvertCodeOnRanges then passes the dialog's values to one range after another and
 * records as it goes. The range mode is ended in Steps for ranges marked beforehand and in Convert
 * for ranges asked for later, so each path ends it once. The only state kept between runs is the
 * remembered range unit.
 */
#include "library/format/width_conversion.h"

#include <array>
#include <string>

#include "library/file/macro_value_reading.h"
#include "library/format/attribute_command_frame.h"
#include "library/format/selected_range_walk.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_recording.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr const char16_t* kConversionDialog = u"全半変換";
constexpr int32_t kConversionRecorded = 846;

// The dialog value behind each of ConvertCode's parameters (Roman, Space, Numeric, Symbol, Kana,
// Kanji); the recorded statement lists them in the same order.
constexpr std::array<int32_t, 6> kDialogValueOfParameter = {1, 5, 3, 4, 2, 6};

// The range unit the range query starts from; 0 until the first command-first run.
int32_t g_conversionRangeUnit = 0;

// ConvertCode of one range with the dialog's values; an absent value is passed empty.
int32_t ConvertRange(kelto::CDispatchPart& range, const DialogDataValues& values) {
    // The list holds pointers into this array, so both must live until the call returns. As an
    // example of the mapping, the second parameter, Space, takes dialog value 5.
    std::array<CMacroArgSpec, kDialogValueOfParameter.size()> specs{};
    std::array<const CMacroArgSpec*, kDialogValueOfParameter.size()> list{};
    for (size_t i = 0; i < specs.size(); ++i) {
        if (values.Value(kDialogValueOfParameter[i])) specs[i].SetLong(values.Long(kDialogValueOfParameter[i]));
        list[i] = &specs[i];
    }
    CMacroValue answer;
    RequireMember(CallMethodByNameV(range, u"ConvertCode", &answer, ArgSpecList(list.data(), list.size())));
    return kelto::Dereferenced(answer).ToLong();
}

// Statement 846 from the dialog's values as saved now.
void RecordConversion() {
    CMacroValue saved;
    GetDialogData(kConversionDialog, saved);
    const DialogDataValues values(saved);
    RecordElements elements;
    for (size_t i = 0; i < kDialogValueOfParameter.size(); ++i) {
        // Elements count from 1 in parameter order: the fifth, Kana, gets dialog value 2.
        elements.Long(static_cast<int32_t>(i) + 1, values.Long(kDialogValueOfParameter[i]));
    }
    RecordStatement(kConversionRecorded, elements.Array());
}

// The range query with nothing marked: from the remembered unit, character and line units
// allowed, the Delete key left to the range procedures.
int32_t AskForConversionRanges(int32_t unit) {
    CMacroValue allowed;
    SetLongArray(allowed, {1, 2});
    CMacroValue result;
    // The empty arguments keep the places, so that the command type arrives as the seventh
    // argument and the false as the twelfth.
    CallProcedure(u"PluralRangeQ", &result, CMacroArgSpec().SetLong(unit), CMacroArgSpec().SetArray(allowed.GetArray()),
                  CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec(),
                  CMacroArgSpec().SetLong(kSizeKindCommandType), CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec(),
                  CMacroArgSpec(), CMacroArgSpec().SetBool(0));
    return kelto::Dereferenced(result).ToLong();
}

// The marked ranges made ranges of unit 1.
int32_t TakeMarkedRanges() {
    CMacroValue allowed;
    SetLongArray(allowed, {1});
    CMacroValue result;
    CallProcedure(u"PluralRangeQ", &result, CMacroArgSpec().SetLong(1), CMacroArgSpec().SetArray(allowed.GetArray()));
    return kelto::Dereferenced(result).ToLong();
}

// One run of the command. The flag neutral_ is set after neutral mode is switched on and cleared
// after it is switched off, so it tells whether a failure came in between.
class WidthConversionRun {
public:
    explicit WidthConversionRun(std::u16string_view commandName)
        : name_(commandName), ranges_(RequireGlobal(u"Ranges")), cursor_(RequireGlobal(u"Cursor")),
          window_(RequireGlobal(u"Window")) {}

    void Run() { RunResettingAfterFailure(*window_, *ranges_, neutral_, [&] { Steps(); }); }

private:
    void Steps() {
        // The view need not end in a null character, which the call's text pointer needs.
        const std::u16string held(name_);
        CallProcedure(u"DisplayComHistory", nullptr, CMacroArgSpec().SetWide(held.c_str()));
        const int32_t marked = MarkedRangeCount(*ranges_, *cursor_);
        int32_t result = 0;
        bool refused = false;
        if (marked > 0) {
            result = TakeMarkedRanges();
            // A single marked range skips this check. After a refusal neither neutral mode nor the
            // dialog is started, but the range mode and the history are still ended below.
            refused = marked > 1 && ShowRefusalOverRanges(*ranges_, true) != 0;
        }
        if (!refused) {
            SetNeutralMode(*window_, 1);
            neutral_ = true;
            // If the dialog is not confirmed, no ranges are asked for and nothing is converted.
            if (OpenDialog(kConversionDialog) == kDialogConfirmed) Convert(marked, result);
            SetNeutralMode(*window_, 0);
            neutral_ = false;
        }
        if (marked > 0) EndRangeMode();
        CallProcedure(u"HideComHistory", nullptr);
    }

    void Convert(int32_t marked, int32_t result) {
        if (g_conversionRangeUnit == 0) g_conversionRangeUnit = 1;
        if (marked == 0) {
            WaitForRangeKeys(kSizeKindKeyMode);
            CallProcedure(u"SetRangeUnit", nullptr, CMacroArgSpec().SetLong(g_conversionRangeUnit));
            result = AskForConversionRanges(g_conversionRangeUnit);
            // Stored whatever the query answered, so the next run with nothing marked starts from
            // the unit in force now. If it began at 1 and ended at 2, the next one asks from 2.
            g_conversionRangeUnit = CurrentRangeUnit();
        }
        // With ranges marked beforehand this tests the answer from TakeMarkedRanges, otherwise the
        // one just received.
        if (result == kRangesStand) {
            CMacroValue data;
            GetDialogData(kConversionDialog, data);
            ApplyGrouped(*window_, *ranges_, false, [&] { ConvertCodeOnRanges(data); });
        }
        if (marked == 0) EndRangeMode();
    }

    // Only a view: the caller's text must outlive the run. The temporaries in ConvertWidth and
    // ConvertWidthProcedure last until the call ends.
    std::u16string_view name_;
    plat::ComPtr<kelto::CDispatchPart> ranges_;
    plat::ComPtr<kelto::CDispatchPart> cursor_;
    plat::ComPtr<kelto::CDispatchPart> window_;
    bool neutral_ = false;
};

}  // namespace

void ConvertCodeOnRanges(const CMacroValue& data) {
    const DialogDataValues values(data);
    CallProcedure(u"DisplayWaitGuidance", nullptr, CMacroArgSpec().SetLong(1));
    try {
        const plat::ComPtr<kelto::CDispatchPart> ranges = RequireGlobal(u"Ranges");
        const int32_t count = RequireLongProperty(*ranges, u"Count");
        for (int32_t i = 1; i <= count; ++i) {
            CMacroValue range;
            RequireMember(CallMethodByName(*ranges, u"Item", &range, CMacroArgSpec().SetShort(i)));
            const int32_t code = ConvertRange(*RequireObject(range), values);
            // Recorded before the code is looked at, so a range that answers one is recorded too.
            // With three ranges and a code from the second, two statements are recorded and the
            // third range is left alone.
            if (IsRecording()) RecordConversion();
            if (code != 0) {
                CallProcedure(u"ErrorMsgBoxEx", nullptr, CMacroArgSpec().SetLong(code), CMacroArgSpec());
                break;
            }
        }
    } catch (...) {
        // The guidance is hidden here as well, because the rethrow skips the call at the end.
        CallProcedure(u"HideWaitGuidance", nullptr);
        throw;
    }
    CallProcedure(u"HideWaitGuidance", nullptr);
}

void ConvertWidth(std::u16string_view commandName) { WidthConversionRun(commandName).Run(); }

void ConvertWidthProcedure(kelto::CMacroArgs& args, CMacroValue&) { ConvertWidth(TextOf(*args.GetItem(0))); }

}  // namespace klib
