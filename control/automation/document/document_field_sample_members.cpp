// The field samples of IDocument: the text that a numeral, date or time field would show for a
// format text under the given settings, as the field dialogs preview it. The settings arrive
// 1-based, as the field properties read them, except the switches and digit counts.

#include <cstdint>
#include <string>

#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "control/automation/document/vireon_document.h"
#include "control/fields/date_formatter.h"
#include "control/fields/numeral_formatter.h"
#include "control/fields/time_formatter.h"

namespace vlk {

namespace {

using kelto::CMacroArgs;
using kelto::CMacroValue;

// A sample setting read as a 16-bit number; 0 when not given.
uint16_t SampleSetting(const CMacroArgs& args, uint32_t index) {
    if (index >= args.GetCount() || kelto::IsEmptyValue(*args.GetItem(index))) return 0;
    return static_cast<uint16_t>(args.GetItem(index)->ToShort());
}

// A 1-based sample setting made 0-based (0 wraps to a value every formatter takes as bad).
uint16_t LoweredSampleSetting(const CMacroArgs& args, uint32_t index) {
    return static_cast<uint16_t>(SampleSetting(args, index) - 1u);
}

// The format text; an empty text when not given.
std::u16string SampleText(const CMacroArgs& args) {
    if (args.GetCount() == 0 || kelto::IsEmptyValue(*args.GetItem(0))) return {};
    kelto::CMacroString holder;
    args.GetItem(0)->ToString(holder);
    return std::u16string(holder.View());
}

void AnswerSample(const std::u16string& text, CMacroValue& result) {
    result.SetString(kelto::CMacroString::ConstructFromWide(text.c_str()));
}

}  // namespace

void CVireonDocument::CallGetNumeralFieldSample(CMacroArgs& args, CMacroValue& result) {
    NumeralFormat format;
    format.Format = LoweredSampleSetting(args, 1);
    format.NumeralType = LoweredSampleSetting(args, 2);
    format.CommaInsertion = SampleSetting(args, 3);
    format.CommaPeriodSize = LoweredSampleSetting(args, 4);
    format.SymbolSize = LoweredSampleSetting(args, 5);
    format.PositiveSign = SampleSetting(args, 6);
    format.NativeSign = SampleSetting(args, 7);
    format.ZeroSuppress = LoweredSampleSetting(args, 8);
    format.IntegerDigit = SampleSetting(args, 9);
    format.DecimalDigit = SampleSetting(args, 10);
    CNumeralFormatter formatter;
    AnswerSample(formatter.FormatText(format, SampleText(args)), result);
}

void CVireonDocument::CallGetDateFieldSample(CMacroArgs& args, CMacroValue& result) {
    DateFormat format;
    format.Format = LoweredSampleSetting(args, 1);
    format.YearType = LoweredSampleSetting(args, 2);
    format.WaRekiType = LoweredSampleSetting(args, 3);
    format.MonthType = LoweredSampleSetting(args, 4);
    format.PunctualMarkType = LoweredSampleSetting(args, 5);
    format.PunctualMarkSize = LoweredSampleSetting(args, 6);
    format.NumeralType = LoweredSampleSetting(args, 7);
    format.NumeralSize = LoweredSampleSetting(args, 8);
    CDateFormatter formatter;
    AnswerSample(formatter.FormatText(format, SampleText(args)), result);
}

void CVireonDocument::CallGetTimeFieldSample(CMacroArgs& args, CMacroValue& result) {
    TimeFormat format;
    format.Format = LoweredSampleSetting(args, 1);
    format.PunctualMarkType = LoweredSampleSetting(args, 2);
    format.PunctualMarkSize = LoweredSampleSetting(args, 3);
    format.NumeralType = LoweredSampleSetting(args, 4);
    format.NumeralSize = LoweredSampleSetting(args, 5);
    format.MaxDigit = SampleSetting(args, 6);
    CTimeFormatter formatter;
    AnswerSample(formatter.FormatText(format, SampleText(args)), result);
}

}  // namespace vlk
