// IEdit's table calculation members: each turns its arguments into the calculation's settings,
// hands the process-wide calculation the caret's text for the time of the call and answers its
// code; the format-file members read and write the registered expressions.

#include <algorithm>
#include <string>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "control/core/shell/argument_write_back.h"
#include "control/core/shell/automation_helpers.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_public.h"
#include "control/editing/table_calc_edit_text.h"
#include "control/keisen/calc_format_file.h"
#include "control/keisen/table_calc.h"
#include "platform/text/code_page_932.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

// Counted in UTF-16 units, not bytes. The limit holds for the expression of a calculation and for
// each one written to the format file; a longer text loses its tail without an error.
constexpr size_t kCalcExpressionUnits = 60;

// An empty value gives an empty string without being converted. The index must lie within the
// member's argument list, since the item is dereferenced at once.
std::u16string CalcTextArg(const CMacroArgs& args, uint32_t index) {
    const CMacroValue& value = *args.GetItem(index);
    if (kelto::IsEmptyValue(value)) return {};
    kelto::CMacroString text;
    value.ToString(text);
    return std::u16string(text.View());
}

int32_t CalcLongArg(const CMacroArgs& args, uint32_t index) {
    const CMacroValue& value = *args.GetItem(index);
    return kelto::IsEmptyValue(value) ? 0 : value.ToLong();
}

// A nonzero number of either sign gives the bit, so -1 and 1 both count as true; 0 or an empty
// value gives 0, which leaves a flag word unchanged when or-ed in.
uint32_t CalcFlagArg(const CMacroArgs& args, uint32_t index, uint32_t bit) { return CalcLongArg(args, index) != 0 ? bit : 0; }

// Clamped before the cast, which would otherwise wrap: 300 becomes 255 instead of 44, and -1
// becomes 0 instead of 255.
uint8_t CalcByteArg(const CMacroArgs& args, uint32_t index) {
    return static_cast<uint8_t>(std::clamp<int32_t>(CalcLongArg(args, index), 0, 255));
}

// The cut comes before the conversion. A character may take two bytes in code page 932, so the
// unit limit alone does not bound the byte length; kExpressionBytes is passed along for that.
std::string CalcExpressionOf(std::u16string_view text) {
    return plat::Utf16ToCp932Lossy(text.substr(0, kCalcExpressionUnits), CTableCalc::kExpressionBytes);
}

// The settings from Expression and the seven arguments of the format that follow `first`:
// Decimal (keep), Space (decimals), MathInsert (blanks), Regulation, NumberType, InsertComma,
// CommaType.
CalcSettings CalcFormatSettings(const CMacroArgs& args, uint32_t first) {
    CalcSettings settings;
    settings.expression = CalcExpressionOf(CalcTextArg(args, 0));
    // Assigns the flag word, so it must stay ahead of the lines that or their bits into it.
    // Indexes count from first: with 3, this reads argument 3 and the last flag argument 9; with
    // 1, arguments 1 to 7.
    settings.flags = CalcFlagArg(args, first, CalcSettings::kKeep);
    settings.decimals = CalcByteArg(args, first + 1);
    settings.trailingBlanks = CalcByteArg(args, first + 2);
    // The mask keeps a stray number in this argument from setting flags outside the rounding bits.
    settings.flags |= static_cast<uint32_t>(CalcLongArg(args, first + 3)) & CalcSettings::kRoundingMask;
    settings.flags |= CalcFlagArg(args, first + 4, CalcSettings::kFullWidthDigits);
    settings.flags |= CalcFlagArg(args, first + 5, CalcSettings::kGrouping);
    settings.flags |= CalcFlagArg(args, first + 6, CalcSettings::kFullWidthComma);
    return settings;
}

// Runs a calculation command over the caret's text; without a text, the caret is in no cell.
template <class Command>
int32_t RunCalcOnCaretText(CEditPublic& edit, Command command) {
    // Lives only for this call, while the calculation object is shared by the whole process. The
    // pointer is therefore taken back after the command, before this local goes.
    CTableCalcEditText text(edit);
    if (!text.IsReady()) return CTableCalc::kNotInCell;
    CTableCalc& calc = CTableCalc::Instance();
    calc.SetText(&text);
    const int32_t code = command(calc);
    calc.SetText(nullptr);
    return code;
}

// Makes the result an array even when there are no texts, so a caller always receives an array.
// Each text goes into the slot numbered by the current count, which keeps their order.
void SetCalcStringArray(CMacroValue& result, const std::vector<std::u16string>& texts) {
    result.MakeArray();
    kelto::MacroArray& elements = *result.GetArray();
    for (const std::u16string& text : texts) SetStringResult(elements.Slot(static_cast<int32_t>(elements.Count())), text);
}

}  // namespace

// Only stores the settings in the shared calculation; Calculate and the pointing members are
// separate calls. Without a caret text nothing is stored, and the code is dropped.
void CEditPublic::SetCalculate(CMacroArgs& args, CMacroValue&) {
    // Expression, MathVec, MathLoop, then the format from Decimal, and AddLoop last.
    CalcSettings settings = CalcFormatSettings(args, 3);
    settings.flags |= CalcFlagArg(args, 1, CalcSettings::kDown);
    settings.repeatCount = CalcLongArg(args, 2);
    settings.rangeLength = CalcLongArg(args, 10);
    static_cast<void>(RunCalcOnCaretText(*this, [&](CTableCalc& calc) {
        calc.SetCalculate(settings);
        return 0;
    }));
}

// The prompts are copied out while the text is attached; without a text the answer is an empty
// array.
void CEditPublic::CalculateMode(CMacroArgs& args, CMacroValue& result) {
    const CalcSettings settings = CalcFormatSettings(args, 1);
    std::vector<std::u16string> prompts;
    static_cast<void>(RunCalcOnCaretText(*this, [&](CTableCalc& calc) {
        prompts = calc.PreparePrompts(settings);
        return 0;
    }));
    SetCalcStringArray(result, prompts);
}

void CEditPublic::CalculatePointing(CMacroArgs&, CMacroValue& result) {
    result.SetLong(RunCalcOnCaretText(*this, [](CTableCalc& calc) { return calc.Point(); }));
}

void CEditPublic::CalculatePointingBack(CMacroArgs&, CMacroValue&) {
    static_cast<void>(RunCalcOnCaretText(*this, [](CTableCalc& calc) {
        calc.PointBack();
        return 0;
    }));
}

void CEditPublic::Calculate(CMacroArgs&, CMacroValue&) {
    static_cast<void>(RunCalcOnCaretText(*this, [](CTableCalc& calc) {
        calc.Calculate();
        return 0;
    }));
}

// Shares its routine with DeleteReCalculate and ReCalculateNumber; the three differ in the mode
// number passed, and only the last hands the count back.
void CEditPublic::ReCalculate(CMacroArgs&, CMacroValue& result) {
    int32_t count = 0;
    result.SetLong(RunCalcOnCaretText(*this, [&](CTableCalc& calc) { return calc.Recalculate(1, count); }));
}

void CEditPublic::DeleteReCalculate(CMacroArgs&, CMacroValue& result) {
    int32_t count = 0;
    result.SetLong(RunCalcOnCaretText(*this, [&](CTableCalc& calc) { return calc.Recalculate(0, count); }));
}

void CEditPublic::ReCalculateNumber(CMacroArgs& args, CMacroValue& result) {
    int32_t count = 0;
    result.SetLong(RunCalcOnCaretText(*this, [&](CTableCalc& calc) { return calc.Recalculate(2, count); }));
    CMacroValue number;
    // The count goes back as a 16-bit value, so 40000 is reported as 32767 instead of turning
    // negative. It stays 0 when the command never ran.
    number.SetShort(static_cast<int16_t>(std::min(count, 0x7FFF)));
    WriteBackArgument(args, 0, number);
}

void CEditPublic::SetCalculateFileName(CMacroArgs& args, CMacroValue& result) {
    result.SetLong(CCalcFormatFile::Instance().SetCalcFileName(CalcTextArg(args, 0)));
}

void CEditPublic::ReadCalculateExpression(CMacroArgs&, CMacroValue& result) {
    SetCalcStringArray(result, CCalcFormatFile::Instance().ReadExpressions());
}

void CEditPublic::WriteCalculateExpression(CMacroArgs& args, CMacroValue&) {
    std::vector<std::u16string> expressions;
    const CMacroValue& list = *args.GetItem(0);
    // Takes an array of expressions or a single value. An empty value leaves the list empty, and
    // that empty list is still passed to the format file.
    if (list.GetType() == kelto::macro_type::kArray && list.GetArray() != nullptr) {
        list.GetArray()->ForEach([&](const kelto::MacroArray::Key&, const CMacroValue& element) {
            kelto::CMacroString text;
            element.ToString(text);
            expressions.emplace_back(text.View().substr(0, kCalcExpressionUnits));
        });
    } else if (!kelto::IsEmptyValue(list)) {
        expressions.push_back(CalcTextArg(args, 0).substr(0, kCalcExpressionUnits));
    }
    // The result is left untouched, so a failed write shows only in the control's last error.
    if (!CCalcFormatFile::Instance().WriteExpressions(expressions)) GetControl().SetLastError(CCalcFormatFile::kFileError);
}

}  // namespace vlk
