/*
 * Puts a character size or font face given by a toolbox box into the document's formatting and
 * brings the box's text back in step. The two apply functions first settle what the value means,
 * then hand ApplySetting one style write and two record fillers. ApplySetting counts the marked
 * ranges once and goes either through WriteMarkedRanges or straight to the input style. A value
 * that cannot be used stops before ApplySetting, so nothing is written or recorded and the box is
 * refreshed. With a zero apply flag nothing is written either.
 */
#include "library/format/toolbox_font_size_boxes.h"

#include <functional>
#include <string>

#include "library/file/macro_value_reading.h"
#include "library/format/attribute_command_frame.h"
#include "library/format/dialogs/dialog_units.h"
#include "library/format/dialogs/font_information.h"
#include "library/format/document_focus.h"
#include "library/format/range_items.h"
#include "library/format/selected_range_walk.h"
#include "library/format/toolbox_refresh.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_recording.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/menus/toolbox_buttons.h"
#include "library/menus/toolbox_controls.h"
#include "library/startup/required_calls.h"
#include "library/startup/service_objects.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr char16_t kStandard[] = u"標準";
constexpr char16_t kStandardMark[] = u"(標準)";
// Both limits are allowed values. At 72 points to the inch, 3 points are about 1.058 mm and 500
// points about 176.39 mm, so both just fit.
constexpr double kLeastMillimetres = 1.05;
constexpr double kMostMillimetres = 176.4;
// Recorded commands and their fixed elements.
constexpr int32_t kSizeOnRanges = 840;
constexpr int32_t kSizeOnInput = 839;
constexpr int32_t kFontOnRanges = 1668;
constexpr int32_t kFontOnInput = 650;
constexpr int32_t kRecordedPointSize = 6;
constexpr int32_t kRecordedStandardSize = 0;
constexpr int32_t kRecordedLatinFollows = 10;

using StyleWrite = std::function<void(kelto::CDispatchPart&)>;
using RecordFill = std::function<void(RecordElements&)>;

DispatchPtr BoxInputStyle() {
    return RequireObjectProperty(*RequireObjectProperty(*RequireGlobal(u"Document"), u"EditSetup"), u"InputStyle");
}

// The procedure gets a reference to a local copy, so an assignment to its argument does not reach
// the caller's value.
std::u16string CallTextProcedure(const char16_t* name, const CMacroValue& value) {
    CMacroValue copy;
    copy.Copy(kelto::Dereferenced(value));
    CMacroValue answer;
    CallProcedure(name, &answer, CMacroArgSpec().SetValueRef(&copy));
    return TextOf(kelto::Dereferenced(answer));
}

void RecordBoxCommand(int32_t command, const RecordFill& record) {
    // The filler runs only while a macro is recorded, so it must do nothing but fill elements.
    if (!IsRecording()) return;
    RecordElements elements;
    record(elements);
    RecordStatement(command, elements.Array());
}

// The write on the marked ranges: checked, then on range 1 alone or, allowed over several,
// grouped over all of them. The command is recorded also after a refusal over several ranges,
// not when the first range refuses it. The range mode has started whatever the outcome.
void WriteMarkedRanges(int32_t marked, const StyleWrite& write, int32_t command, const RecordFill& record) {
    // Fetched before the try block because the failure path needs both objects to reset the window
    // and ranges.
    const DispatchPtr window = RequireGlobal(u"Window");
    const DispatchPtr ranges = RequireGlobal(u"Ranges");
    // The answer is dropped on purpose: the two checks that follow decide whether anything is
    // written.
    static_cast<void>(CheckMarkedRanges(1, kAttributeCommandType));
    // Leaves before the wait guidance is shown, so there is nothing to hide; ApplySetting still
    // moves the focus and ends the range mode.
    if (EmptyRangeMarked()) return;
    CallProcedure(u"DisplayWaitGuidance", nullptr, CMacroArgSpec().SetLong(1));
    try {
        // Held by the try block's scope, so it is let go before the guidance is hidden, on success
        // and on failure.
        const DispatchPtr waitCursor = CreateWaitCursor();
        const auto writeRange = [&](kelto::CDispatchPart& range) { write(*RequireObjectProperty(range, u"CharStyle")); };
        // A single range is written directly, without the refusal check or the grouping that
        // several ranges need.
        if (marked <= 1) {
            CMacroValue first;
            RequireMember(CallMethodByName(*ranges, u"Item", &first, CMacroArgSpec().SetShort(1)));
            writeRange(*RequireObject(first));
        } else if (ShowRefusalOverRanges(*ranges, false) == 0) {
            ApplyGrouped(*window, *ranges, false, [&] { ForEachRangeItem(*ranges, writeRange); });
        }
        RecordBoxCommand(command, record);
    } catch (...) {
        // The exception goes on to the caller, so ApplySetting's focus change and EndRangeMode are
        // skipped; the reset here has to come before the rethrow.
        CallProcedure(u"HideWaitGuidance", nullptr);
        ResetAfterFailure(*window, *ranges, false);
        throw;
    }
    CallProcedure(u"HideWaitGuidance", nullptr);
}

// A box's setting on the marked ranges or the input style, then the focus back to the document.
void ApplySetting(const StyleWrite& write, int32_t rangeCommand, const RecordFill& rangeRecord,
                  int32_t inputCommand, const RecordFill& inputRecord) {
    // Counted once, because the same number picks the branch and later tells whether a range mode
    // has to be ended.
    const int32_t marked = MarkedRangeCount(*RequireGlobal(u"Ranges"), *RequireGlobal(u"Cursor"));
    if (marked > 0) {
        WriteMarkedRanges(marked, write, rangeCommand, rangeRecord);
    } else {
        write(*BoxInputStyle());
        RecordBoxCommand(inputCommand, inputRecord);
    }
    FocusDocumentWindow();
    if (marked > 0) EndRangeMode();
}

// Size and face go back to the standard through the same two arguments, so no standard value has
// to be looked up first.
void WriteStandardSetting(kelto::CDispatchPart& style, const char16_t* property) {
    RequireMember(PutPropertyByName(style, property, CMacroArgSpec().SetLong(2), CMacroArgSpec().SetBool(1)));
}

// Reads the input style even when ranges are marked. The size arrives in millimetres and is shown
// in points with the mark behind it; a text such as "10.5(標準)" is then taken as the standard again
// if the box is applied.
void ShowStandardSize() {
    CMacroValue size;
    RequireMember(GetPropertyByName(*BoxInputStyle(), u"CharSize", size));
    CMacroValue number;
    const std::u16string text = TextOf(kelto::Dereferenced(size));
    CallProcedure(u"Value", &number, CMacroArgSpec().SetWide(text.c_str()));
    const double millimetres = kelto::Dereferenced(number).ToDouble();
    SetToolboxControlText(kCharSizeBoxControlId, ConvertUnitText(kUnitMillimetre, millimetres, kUnitPoint, 0) + kStandardMark);
}

void ShowStandardFont() {
    CMacroValue face;
    // Asks with the same argument 3 that ApplyToolboxFontName passes when it writes a face.
    RequireMember(GetPropertyByName(*BoxInputStyle(), u"FontName", face, CMacroArgSpec().SetLong(3)));
    SetToolboxControlText(kFontNameControlId, TextOf(kelto::Dereferenced(face)) + kStandardMark);
}

// The callers take 0 as "not in this list".
int32_t FontIndex(kelto::CDispatchPart& fonts, const std::u16string& face) {
    CMacroValue index;
    RequireMember(CallMethodByName(fonts, u"GetFontIndex", &index, CMacroArgSpec().SetWide(face.c_str())));
    return kelto::Dereferenced(index).ToLong();
}

// Runs a box's application with the command history; the history stays up after a failure.
void WithHistory(const char16_t* history, const std::function<void()>& apply) {
    CallProcedure(u"DisplayComHistory", nullptr, CMacroArgSpec().SetWide(history));
    apply();
    CallProcedure(u"HideComHistory", nullptr);
}

}  // namespace

std::optional<double> ToolboxSizeMillimetres(double points) {
    const double millimetres = ConvertUnit(kUnitPoint, points, kUnitMillimetre);
    // Written as a negated range test so that a NaN, for which both comparisons are false, also
    // gives nothing. For example, 600 points are about 212 mm and are turned down.
    if (!(millimetres >= kLeastMillimetres && millimetres <= kMostMillimetres)) return std::nullopt;
    return millimetres;
}

// The number in front of the word plays no part once the word is found.
bool MeansStandardSetting(std::u16string_view text) { return text.find(kStandard) != std::u16string_view::npos; }

void ApplyToolboxFontSize(const CMacroValue& value, int32_t apply) {
    const CMacroValue& given = kelto::Dereferenced(value);
    if (apply == 0) {
        // Only a text that is exactly the word changes the display; a number or another text just
        // moves the focus.
        if (IsTextValue(given) && TextOf(given) == kStandard) ShowStandardSize();
        FocusDocumentThroughStatus();
        return;
    }
    // The body is a lambda, so its early return still comes back to WithHistory, which then hides
    // the history.
    WithHistory(u"ﾌｫﾝﾄｻｲｽﾞ", [&] {
        const bool standard = MeansStandardSetting(CallTextProcedure(u"Trim", given));
        std::optional<double> millimetres;
        std::u16string text;
        if (!standard) {
            CMacroValue number;
            // Text goes through the "Value" procedure to become a number; a value that is already
            // numeric is taken as it is.
            if (IsTextValue(given)) {
                const std::u16string typed = TextOf(given);
                CallProcedure(u"Value", &number, CMacroArgSpec().SetWide(typed.c_str()));
            } else {
                number.Copy(given);
            }
            const double points = kelto::Dereferenced(number).ToDouble();
            millimetres = ToolboxSizeMillimetres(points);
            // The recorded text is made from the parsed number, not from what was typed. It stays
            // empty for a size outside the limits, which is never recorded.
            if (millimetres) text = ConvertUnitText(kUnitPoint, points, kUnitPoint, 0);
        }
        if (!standard && !millimetres) {
            RefreshToolboxInformation({kSizeBoxFlag});
            FocusDocumentWindow();
            return;
        }
        // The style takes millimetres although the box works in points. The optional holds a value
        // here, since the branch above has left for a size that gave none.
        const auto write = [&](kelto::CDispatchPart& style) {
            if (standard) {
                WriteStandardSetting(style, u"CharSize");
            } else {
                RequireMember(PutPropertyByName(style, u"CharSize", CMacroArgSpec().SetDouble(*millimetres)));
            }
        };
        ApplySetting(
            write, kSizeOnRanges,
            [&](RecordElements& record) {
                // The standard records element 1 alone; a real size adds its text in points as
                // element 2.
                if (standard) {
                    record.Long(1, kRecordedStandardSize);
                } else {
                    record.Long(1, kRecordedPointSize);
                    record.Text(2, text);
                }
            },
            kSizeOnInput, [&](RecordElements& record) {
                // For the standard the statement is recorded with no element filled.
                if (!standard) record.Text(1, text);
            });
    });
}

void ApplyToolboxFontName(std::u16string_view name, int32_t apply) {
    if (apply == 0) {
        if (name == kStandard) ShowStandardFont();
        FocusDocumentThroughStatus();
        return;
    }
    WithHistory(u"ﾌｫﾝﾄ", [&] {
        CMacroValue typed;
        SetTextValue(typed, name);
        std::u16string face = CallTextProcedure(u"Trim", typed);
        // The whole trimmed text must be the word here, while the size box accepts it anywhere in
        // the text.
        const bool standard = face == kStandard;
        // The standard counts as Japanese so that the range record below puts the word in element
        // 1.
        bool japanese = standard;
        if (!standard) {
            // The Japanese list is asked first, so a face found in both lists is recorded as
            // Japanese. The alphabet list is asked only when the first has no such face.
            japanese = FontIndex(JapaneseFontInfo(), face) != 0;
            if (!japanese && FontIndex(AlphabetFontInfo(), face) == 0) face.clear();
        }
        // Reached for an unknown face, cleared above, and for a text that was empty after
        // trimming.
        if (face.empty()) {
            RefreshToolboxInformation({kFontBoxFlag});
            FocusDocumentWindow();
            return;
        }
        const auto write = [&](kelto::CDispatchPart& style) {
            if (standard) {
                WriteStandardSetting(style, u"FontName");
            } else {
                RequireMember(PutPropertyByName(style, u"FontName", CMacroArgSpec().SetLong(3), CMacroArgSpec().SetWide(face.c_str())));
            }
        };
        ApplySetting(
            write, kFontOnRanges,
            [&](RecordElements& record) {
                // A Japanese face fills elements 1 and 3, an alphabet face only element 3. The
                // write itself is the same for both.
                if (japanese) {
                    record.Text(1, face);
                    record.Long(3, kRecordedLatinFollows);
                } else {
                    record.Text(3, face);
                }
            },
            kFontOnInput, [&](RecordElements& record) {
                // Unlike the range record, this one puts either kind of face in element 1.
                if (!standard) record.Text(1, face);
            });
    });
}

// Box numbers are not flag numbers: box 3 sets flag 5. An unknown box still runs the display
// procedure, with every flag off, and the focus moves in each case.
void RestoreToolboxComboDisplay(int32_t box) {
    if (box == 1) RefreshToolboxInformation({kFontBoxFlag});
    if (box == 2) RefreshToolboxInformation({kSizeBoxFlag});
    if (box == 3) RefreshToolboxInformation({kStyleBoxFlag});
    if (box < 1 || box > 3) RefreshToolboxInformation({});
    FocusDocumentWindow();
}

void ApplyToolboxFontSizeProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    // The value is passed on unconverted because text and numbers are handled differently there.
    ApplyToolboxFontSize(*args.GetItem(0), args.GetItem(1)->ToLong());
}

void ApplyToolboxFontNameProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    ApplyToolboxFontName(TextOf(kelto::Dereferenced(*args.GetItem(0))), args.GetItem(1)->ToLong());
}

void RestoreToolboxComboDisplayProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    RestoreToolboxComboDisplay(args.GetItem(0)->ToLong());
}

}  // namespace klib
