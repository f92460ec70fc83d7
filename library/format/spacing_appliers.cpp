/*
 * Turns the values saved by the spacing and line-length dialogs into changes on the selected
 * ranges. An applier reads its amounts first, builds its arguments once and passes them with a
 * recording callback to the shared walk. The ranges receive the amounts as read, while some of the
 * recorded statements carry them rounded. The callbacks capture locals by reference, which holds
 * because the walk finishes before the applier returns.
 */
#include "library/format/spacing_appliers.h"

#include <charconv>
#include <string>

#include "common/macro_args.h"
#include "library/file/macro_value_reading.h"
#include "library/format/dialogs/dialog_units.h"
#include "library/format/selected_range_walk.h"
#include "library/frame/late_bound_call.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// Compared with the unit item of the dialog; any other value there, or none, means absolute.
constexpr int32_t kRelativeSpacingUnit = 4;
constexpr int32_t kMillimetres = 0;
constexpr int32_t kPoints = 2;

// SetParaAttribute's argument positions, from 0.
constexpr int kAbsIndentHeadArg = 2;
// First of four neighbouring positions: relative indents fill 6 to 9, absolute ones 2 to 5.
constexpr int kRelIndentHeadArg = 6;
constexpr int kAbsLineSpacingArg = 11;
constexpr int kRelLineSpacingArg = 12;
constexpr int kLineLengthPosition = 21;
// SetCharAttribute's argument positions, from 0.
constexpr int kAbsCharSpaceArg = 4;
constexpr int kRelCharSpaceArg = 5;
constexpr int kAbsBaseShiftArg = 6;
constexpr int kRelBaseShiftArg = 7;
constexpr int kDecoModeArg = 28;

// Macro codes of the statements recorded.
constexpr int32_t kIndentStatement = 722;
constexpr int32_t kCharSpaceStatement = 1662;
constexpr int32_t kBaseShiftStatement = 1663;
constexpr int32_t kLineSpacingStatement = 550;
constexpr int32_t kLineLengthStatement = 1698;

// The amount rounded to one decimal by the engine, as the dialog writes it.
std::u16string RoundedText(double value) { return ConvertUnitText(kMillimetres, value, kMillimetres, 0); }

// Gets the rounded value by parsing the engine's text, so that number and text agree: if the
// engine writes 12.34 as "12.3", this returns 12.3. Parsing stops at the first character that
// cannot belong to the number, and a text that does not start with one gives the value back
// unrounded.
double RoundedNumber(double value) {
    const std::u16string text = RoundedText(value);
    const std::string narrow(text.begin(), text.end());
    double parsed = 0.0;
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), parsed);
    return error == std::errc() ? parsed : value;
}

void CallOnEveryParagraph(const StyleArguments& arguments, int32_t command,
                          const std::function<void(RecordElements&)>& record) {
    ApplyToEverySelectedRange(
        u"Paragraph", [&](kelto::CDispatchPart& paragraph) { arguments.Call(paragraph, u"SetParaAttribute"); }, command,
        record);
}

// Character spacing and base shift: one amount, relative or absolute, the decoration mode off.
void ApplyCharAmount(const CMacroValue& data, int relativeArg, int absoluteArg, int32_t command) {
    const DialogDataValues items(data);
    const double amount = items.Double(1);
    const bool relative = items.Long(2) == kRelativeSpacingUnit;
    StyleArguments arguments(kSetCharArguments);
    // One of the two positions is filled and the other stays empty, so a relative and an absolute
    // amount are never sent together.
    arguments.Double(relative ? relativeArg : absoluteArg, amount).Bool(kDecoModeArg, false);
    ApplyToEverySelectedStyle([&](kelto::CDispatchPart& style) { arguments.Call(style, u"SetCharAttribute"); }, command,
                              [&](RecordElements& record) {
                                  record.Long(1, 1);
                                  CMacroValue recorded;
                                  recorded.SetDouble(amount);
                                  record.Value(2, recorded);
                                  // The unit is recorded as 100 for relative and 1 for absolute,
                                  // not as the dialog's own code.
                                  record.Long(3, relative ? 100 : 1);
                              });
}

// RecordElements has no setter for doubles; going through Value keeps a whole amount such as 1.0 a
// double.
void RecordDouble(RecordElements& record, int32_t k, double value) {
    CMacroValue item;
    item.SetDouble(value);
    record.Value(k, item);
}

}  // namespace

void ApplyIndentValues(const CMacroValue& data) {
    const DialogDataValues items(data);
    double indents[4];
    // Items count from 1 and the array from 0. A missing item reads as 0.0 and is sent as 0.0, not
    // left out.
    for (int32_t k = 0; k < 4; ++k) indents[k] = items.Double(k + 1);
    const bool relative = items.Long(5) == kRelativeSpacingUnit;
    StyleArguments arguments(kSetParaArguments);
    const int first = relative ? kRelIndentHeadArg : kAbsIndentHeadArg;
    for (int k = 0; k < 4; ++k) arguments.Double(first + k, indents[k]);
    CallOnEveryParagraph(arguments, kIndentStatement, [&](RecordElements& record) {
        RecordDouble(record, 1, 1.0);
        // Element 1 is taken, so the indents land in elements 2 to 5: indents[0] in 2, indents[3]
        // in 5.
        for (int32_t k = 0; k < 4; ++k) RecordDouble(record, k + 2, RoundedNumber(indents[k]));
        record.Long(6, relative ? 101 : 1);
    });
}

void ApplyCharSpaceValues(const CMacroValue& data) {
    ApplyCharAmount(data, kRelCharSpaceArg, kAbsCharSpaceArg, kCharSpaceStatement);
}

void ApplyBaseShiftValues(const CMacroValue& data) {
    ApplyCharAmount(data, kRelBaseShiftArg, kAbsBaseShiftArg, kBaseShiftStatement);
}

void ApplyLineSpacingFreeValues(const CMacroValue& data) {
    const DialogDataValues items(data);
    const double amount = items.Double(1);
    const bool relative = items.Long(4) == kRelativeSpacingUnit;
    StyleArguments arguments(kSetParaArguments);
    arguments.Double(relative ? kRelLineSpacingArg : kAbsLineSpacingArg, amount);
    CallOnEveryParagraph(arguments, kLineSpacingStatement, [&](RecordElements& record) {
        record.Long(1, relative ? 9 : 8);
        record.Text(2, RoundedText(amount));
        record.Long(3, 1);
    });
}

void ApplyLineSpacingSumValues(const CMacroValue& data) {
    const double total = DialogDataValues(data).Double(1);
    ApplyToEverySelectedRange(
        nullptr,
        [&](kelto::CDispatchPart& range) {
            RequireMember(CallMethodByName(range, u"WholeLineSpacing", nullptr, CMacroArgSpec().SetDouble(total)));
        },
        kLineSpacingStatement,
        [&](RecordElements& record) {
            // The statement number is that of the free line spacing; 2 in element 3, against 1
            // there, tells the two apart, and the amount is a number where the other writes text.
            record.Long(1, 8);
            RecordDouble(record, 2, RoundedNumber(total));
            record.Long(3, 2);
        });
}

void ApplyLineLengthValues(const CMacroValue& data) {
    const DialogDataValues items(data);
    const double length = items.Double(1);
    const double size = items.Double(2);
    const bool withSize = items.Flag(4);
    StyleArguments arguments(kSetParaArguments);
    arguments.Double(kLineLengthPosition, length);
    ApplyToEverySelectedRange(
        u"Paragraph",
        [&](kelto::CDispatchPart& paragraph) {
            // The size is put before the line length, so a failure here leaves this paragraph's
            // length as it was.
            if (withSize) {
                const plat::ComPtr<kelto::CDispatchPart> style = RequireObjectProperty(paragraph, u"CharStyle");
                RequireMember(PutPropertyByName(*style, u"CharSize", CMacroArgSpec().SetDouble(size)));
            }
            arguments.Call(paragraph, u"SetParaAttribute");
        },
        kLineLengthStatement,
        [&](RecordElements& record) {
            record.Long(1, 1);
            RecordDouble(record, 2, length);
            // The size arrives in millimetres and is recorded in points: about 3.53 mm is 10
            // points at 72 to the inch. Without a size, element 3 stays unset.
            if (withSize) RecordDouble(record, 3, ConvertUnit(kMillimetres, size, kPoints));
        });
}

void ApplySpacingValues(const CMacroValue& data, int32_t kind) {
    // The enum has a fixed underlying type, so casting an unlisted number such as 3 is well
    // defined and reaches the default, where nothing is applied or recorded.
    switch (static_cast<SpacingKind>(kind)) {
        case SpacingKind::kIndent: ApplyIndentValues(data); break;
        case SpacingKind::kCharSpace: ApplyCharSpaceValues(data); break;
        case SpacingKind::kBaseShift: ApplyBaseShiftValues(data); break;
        case SpacingKind::kLineSpacingFree: ApplyLineSpacingFreeValues(data); break;
        case SpacingKind::kLineSpacingSum: ApplyLineSpacingSumValues(data); break;
        default: break;
    }
}

}  // namespace klib
