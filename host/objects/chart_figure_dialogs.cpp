/*
 * Plays the chart's figure and arrow dialogs without showing them, using an answer decided by the
 * caller. For answer 0 it gathers the values the dialog would show, lays the script's own entries
 * over them, and hands the outcome to the library's matching SETEXECUTE procedure. For any other
 * answer that part is skipped. In every completed run the answer is then written into the data
 * placed under the project's "Result". The values travel as macro arrays whose element numbers and
 * field names must match what the library procedures expect.
 */
#include "host/objects/chart_figure_dialogs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "host/objects/host_value.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"

namespace khost {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

constexpr char16_t kFigureDialog[] = u"G_FIGATR";
constexpr char16_t kArrowDialog[] = u"G_Arrow";
// The answer used when there is no drawing object to work on; 0 is the one that lets the values be
// handed over.
constexpr int32_t kCancelled = 1;
// The dialog data's element 7 of OPENDIALOG.
constexpr uint32_t kDataArgument = 6;
// The drawing object's transition colours the dialog shows, as many as a gradation holds.
constexpr int32_t kMaxTransitionColours = 99;

// Elements 13 and 15 are computed, not read from a member, so they are missing from kFigureFields.
// Element 16 is in that table and is named here because the number in element 15 is derived from
// it.
constexpr int32_t kTransitionCountElement = 13;
constexpr int32_t kWeightNumberElement = 15;
constexpr int32_t kWeightElement = 16;

// A member of the figure attribute array: its field name and where the drawing object keeps it
// (a part of the drawing object, then of that part, then the member).
struct FigureField {
    int32_t element;
    const char16_t* name;
    // The second part is null when the member lies directly on the first, as with the Border
    // fields; the first is always needed.
    std::array<const char16_t*, 2> parts;
    const char16_t* member;
};

// Elements are addressed by number, so the order of rows does not matter, but a number used twice
// would overwrite the earlier value. The name is the key of the script's entry and the member is
// the property read from the object.
constexpr std::array kFigureFields = {
    FigureField{1, u"PATTERNCOLOR", {u"Interior", u"PATTERN"}, u"COLOR"},
    FigureField{2, u"BACKGROUNDCOLOR", {u"Interior", u"PATTERN"}, u"BackgroundColor"},
    FigureField{3, u"PATTERNSTYLE", {u"Interior", u"PATTERN"}, u"PatternStyle"},
    FigureField{4, u"DISPLAYFRAME", {u"Interior", nullptr}, u"DisplayFrame"},
    FigureField{5, u"TRANSPARENT", {u"Interior", u"PATTERN"}, u"Transparent"},
    FigureField{6, u"ARCFILLMODE", {u"Interior", nullptr}, u"ArcFillMode"},
    FigureField{7, u"GRADATIONBORDERCOLOR", {u"Interior", u"Gradation"}, u"BorderColor"},
    FigureField{8, u"CENTERCOLOR", {u"Interior", u"Gradation"}, u"CenterColor"},
    FigureField{9, u"CENTERX", {u"Interior", u"Gradation"}, u"CenterX"},
    FigureField{10, u"CENTERY", {u"Interior", u"Gradation"}, u"CenterY"},
    FigureField{11, u"GRADATIONTYPE", {u"Interior", u"Gradation"}, u"GradationType"},
    FigureField{12, u"SLANTANGLE", {u"Interior", u"Gradation"}, u"SlantAngle"},
    FigureField{14, u"LINESTYLE", {u"Border", nullptr}, u"LineStyle"},
    FigureField{kWeightElement, u"WEIGHT", {u"Border", nullptr}, u"Weight"},
    FigureField{17, u"COLOR", {u"Border", nullptr}, u"Color"},
};
// A weight's number is its position here counted from 1, so reordering the list changes the
// numbers handed to the library.
constexpr std::array kNumberedWeights = {0.0, 0.2, 0.4, 0.8};

// HandArrow passes the values on by position, so this order must agree with the arguments of its
// call.
constexpr std::array<const char16_t*, 5> kArrowFields = {u"STYLE", u"SIDE", u"HEADLENGTH", u"ANGLE1", u"ANGLE2"};

plat::ComPtr<kelto::CDispatchPart> ChartDrawingObject() {
    CMacroValue drawing;
    klib::CallProcedure(u"TVL_GPH_GETVLDRAW", &drawing);
    return klib::ObjectOf(drawing);
}

void ReadMember(kelto::CDispatchPart& object, const char16_t* name, CMacroValue& value) {
    // A member that cannot be read is treated as an error here and is not left as an empty value.
    klib::RequireMemberFound(klib::GetPropertyByName(object, name, value));
}

// The run-only values the script entered for the dialog, or null.
const MacroArray* Entries(const char16_t* dialog, CMacroValue& data) {
    // Asks the library for the dialog's data with a one-element array holding the dialog's name,
    // then takes element 3 of the reply. The returned pointer leads into `data`, so the caller has
    // to keep that value alive and unchanged for as long as the entries are used.
    CMacroValue request;
    request.MakeArray();
    klib::SetTextValue(request.GetArray()->Slot(MacroArray::Key{1}), dialog);
    klib::CallProcedure(u"GETDIALOGDATA", &data, CMacroArgSpec().SetArray(request.GetArray()));
    const CMacroValue& held = kelto::Dereferenced(data);
    if (held.GetType() != kelto::macro_type::kArray || !held.GetArray()) return nullptr;
    const CMacroValue* runOnly = held.GetArray()->Find(MacroArray::Key{3});
    if (!runOnly) return nullptr;
    const CMacroValue& values = kelto::Dereferenced(*runOnly);
    return values.GetType() == kelto::macro_type::kArray ? values.GetArray() : nullptr;
}

// The shown value of a field: the script's entry for it, else what the drawing object holds.
void Overlay(const MacroArray* entries, const char16_t* field, CMacroValue& shown) {
    // Without entries, or without one for this field, the value stays as the caller filled it, so
    // the object's value or the default must be set beforehand.
    if (!entries) return;
    if (const CMacroValue* entered = entries->Find(MacroArray::Key{std::u16string(field)})) {
        shown.Clear();
        shown.Copy(kelto::Dereferenced(*entered));
    }
}

// Gives the position of a listed weight counted from 1, or 0 for any other: 0.4 matches index 2
// and gives 3, while 0.5 gives 0. The small tolerance absorbs floating-point rounding.
int32_t WeightNumber(double weight) {
    for (size_t i = 0; i < kNumberedWeights.size(); ++i) {
        if (std::abs(weight - kNumberedWeights[i]) < 1e-9) return static_cast<int32_t>(i) + 1;
    }
    return 0;
}

// Makes the row an array on first use and returns the existing one later, so cells written earlier
// survive. The table itself must already be an array.
MacroArray& Row(CMacroValue& table, int32_t row) {
    CMacroValue& line = table.GetArray()->Slot(MacroArray::Key{row});
    if (line.GetType() != kelto::macro_type::kArray) line.MakeArray();
    return *line.GetArray();
}

// The transition colours' table: (1, i) the position, (2, i) the colour.
int32_t ReadTransitionColours(kelto::CDispatchPart& drawing, CMacroValue& table) {
    // Done before anything is counted, so a gradation without colours still yields a valid, empty
    // array for the caller to pass on.
    table.MakeArray();
    const plat::ComPtr<kelto::CDispatchPart> colours = klib::RequireObjectProperty(
        *klib::RequireObjectProperty(*klib::RequireObjectProperty(drawing, u"Interior"), u"Gradation"),
        u"TransitionColors");
    const int32_t n = std::min(klib::RequireLongProperty(*colours, u"Count"), kMaxTransitionColours);
    for (int32_t i = 1; i <= n; ++i) {
        CMacroValue item;
        klib::CallDefaultMember(*colours, item, CMacroArgSpec().SetLong(i));
        const plat::ComPtr<kelto::CDispatchPart> colour = klib::RequireObject(item);
        CMacroValue position;
        CMacroValue value;
        ReadMember(*colour, u"Position", position);
        ReadMember(*colour, u"COLOR", value);
        // A colour at position 50 that comes second fills (1, 2) with 50 and (2, 2) with its
        // colour value.
        Row(table, 1).Slot(MacroArray::Key{i}).SetLong(position.ToLong());
        Row(table, 2).Slot(MacroArray::Key{i}).SetLong(value.ToLong());
    }
    // A negative count skips the loop, and this turns it into 0; a count of 120 was already cut to
    // 99 above, so the result matches the columns filled.
    return std::max(n, 0);
}

// Fills the figure array in three steps: the plain fields from the table, the weight number
// derived from them, and the count of transition colours with their table. The remaining three
// values go to the library as separate arguments, not as elements.
void HandFigureAttributes(kelto::CDispatchPart& drawing, const MacroArray* entries) {
    CMacroValue figure;
    figure.MakeArray();
    MacroArray& elements = *figure.GetArray();
    for (const FigureField& field : kFigureFields) {
        plat::ComPtr<kelto::CDispatchPart> holder = klib::RequireObjectProperty(drawing, field.parts[0]);
        if (field.parts[1]) holder = klib::RequireObjectProperty(*holder, field.parts[1]);
        CMacroValue& shown = elements.Slot(MacroArray::Key{field.element});
        ReadMember(*holder, field.member, shown);
        // The object is read first even when the script has an entry, so a missing member raises
        // an error in either case.
        Overlay(entries, field.name, shown);
    }
    CMacroValue& weightNumber = elements.Slot(MacroArray::Key{kWeightNumberElement});
    // Needs the loop to have finished, because it uses the weight after the script's entry was
    // applied: an entered WEIGHT of 0.8 gives number 4. A separate WEIGHT_NO entry then replaces
    // that number without changing the weight.
    weightNumber.SetLong(WeightNumber(elements.Slot(MacroArray::Key{kWeightElement}).ToDouble()));
    Overlay(entries, u"WEIGHT_NO", weightNumber);
    CMacroValue table;
    elements.Slot(MacroArray::Key{kTransitionCountElement}).SetLong(ReadTransitionColours(drawing, table));

    CMacroValue interiorType;
    ReadMember(*klib::RequireObjectProperty(drawing, u"Interior"), u"InteriorType", interiorType);
    // The library's numbering starts one higher than the object's, so 0 becomes 1. The entry is
    // laid over afterwards and is therefore taken as already in the higher numbering, with no
    // shift.
    interiorType.SetLong(interiorType.ToLong() + 1);
    Overlay(entries, u"INTERIORTYPE", interiorType);
    CMacroValue userStyle;
    // The drawing object is not asked for this value or for the pattern flag: both are 0 unless
    // the script entered them.
    userStyle.SetLong(0);
    Overlay(entries, u"USERSTYLE", userStyle);
    CMacroValue patternFlag;
    patternFlag.SetLong(0);
    Overlay(entries, u"PATTERNFLAG", patternFlag);
    klib::CallProcedure(u"TVL_GPH_SETEXECUTEFIGATR", nullptr, CMacroArgSpec().SetLong(interiorType.ToLong()),
                        CMacroArgSpec().SetArray(figure.GetArray()), CMacroArgSpec().SetArray(table.GetArray()),
                        CMacroArgSpec().SetLong(userStyle.ToLong()), CMacroArgSpec().SetLong(patternFlag.ToLong()));
}

// Starts from the library's current arrow style and not from the drawing object, which is why no
// drawing is passed in.
void HandArrow(const MacroArray* entries) {
    CMacroValue record;
    klib::CallProcedure(u"TVL_GPH_GETARROWSTYLE", &record);
    // The fields are looked up in this record, so any reply other than an array raises the
    // invalid-call error before anything is handed over.
    if (kelto::Dereferenced(record).GetType() != kelto::macro_type::kArray) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    }
    std::array<CMacroValue, kArrowFields.size()> shown;
    for (size_t i = 0; i < kArrowFields.size(); ++i) {
        // A field absent from the record leaves its value empty, and the script's entry can still
        // supply it.
        if (const CMacroValue* value = kelto::Dereferenced(record).GetArray()->Find(MacroArray::Key{std::u16string(kArrowFields[i])})) {
            shown[i].Copy(kelto::Dereferenced(*value));
        }
        Overlay(entries, kArrowFields[i], shown[i]);
    }
    // HEADLENGTH alone goes as a double, so a length of 2.5 keeps its fraction; the other four are
    // passed as longs.
    klib::CallProcedure(u"TVL_GPH_SETEXECUTEARROW", nullptr, CMacroArgSpec().SetLong(shown[0].ToLong()),
                        CMacroArgSpec().SetLong(shown[1].ToLong()), CMacroArgSpec().SetDouble(shown[2].ToDouble()),
                        CMacroArgSpec().SetLong(shown[3].ToLong()), CMacroArgSpec().SetLong(shown[4].ToLong()));
}

// The caller's data (element 7), with the answer at element 1, under the project's "Result".
void GiveBack(kelto::CMacroArgs& args, int32_t answer) {
    CMacroValue handed;
    if (args.GetCount() > kDataArgument) {
        const CMacroValue& data = kelto::Dereferenced(*args.GetItem(kDataArgument));
        if (data.GetType() == kelto::macro_type::kArray) handed.Copy(data);
    }
    // When the caller gave no data array, a fresh one is made so that the answer has a place to
    // go.
    if (handed.GetType() != kelto::macro_type::kArray) handed.MakeArray();
    handed.GetArray()->Slot(MacroArray::Key{1}).SetLong(answer);
    // The project is the second argument; without it, or when it is no array, there is nowhere to
    // store the data and the step ends quietly.
    if (args.GetCount() < 2) return;
    CMacroValue& project = kelto::Dereferenced(*args.GetItemAt(1));
    if (project.GetType() != kelto::macro_type::kArray || !project.GetArray()) return;
    CMacroValue& result = project.GetArray()->Slot(MacroArray::Key{std::u16string(u"Result")});
    result.Clear();
    result.Copy(handed);
}

}  // namespace

// The comparison is exact and depends on case: "G_Arrow" matches, "G_ARROW" does not.
bool IsChartFigureDialog(std::u16string_view name) { return name == kFigureDialog || name == kArrowDialog; }

// Callers should first ask IsChartFigureDialog, since any name other than the figure dialog's is
// handled as the arrow dialog. The returned answer may differ from the one passed in.
int32_t RunChartFigureDialog(std::u16string_view name, kelto::CMacroArgs& args, int32_t answer) {
    const plat::ComPtr<kelto::CDispatchPart> drawing = ChartDrawingObject();
    // Must come before the answer is tested: turning it into a cancel keeps the branch below from
    // dereferencing a null drawing.
    if (!drawing) answer = kCancelled;
    if (answer == 0) {
        // Declared out here because the entries point into it and must last through the whole
        // hand-over call.
        CMacroValue data;
        if (name == kFigureDialog) {
            HandFigureAttributes(*drawing, Entries(kFigureDialog, data));
        } else {
            HandArrow(Entries(kArrowDialog, data));
        }
    }
    // Runs for a cancel as well, so the project's "Result" carries the same answer that is
    // returned.
    GiveBack(args, answer);
    return answer;
}

}  // namespace khost
