/*
 * One table ties each attribute to the sub-object that owns it and to its column, and saving and
 * restoring both walk it. Saving collects the values in a new array and hands that over in one
 * call. Restoring writes the edit settings, then the other attributes, then the transition
 * colours, and enters the remembered mode last. The transition colours stay outside the table
 * because they are a collection with two columns of its own, not single members.
 */
#include "library/drawing/drawing_defaults.h"

#include <cstdint>
#include <iterator>

#include "common/macro_args.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/drawing/drawing_members.h"
#include "library/drawing/drawing_mode_procedures.h"
#include "library/drawing/drawing_record.h"
#include "library/drawing/figure_attribute_records.h"
#include "library/drawing/transition_columns.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_array_access.h"

namespace klib {
namespace {

using kelto::CMacroArgs;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// The values index DrawingParts::parts. A new owner needs a larger array there and a line in
// PartsOf, or Of would dereference an empty pointer.
enum class Owner { kArrow, kBorder, kInterior, kPattern, kGradation, kEditSetup };

struct Column {
    Owner owner;
    const char16_t* member;
    // The key the value is stored under, independent of the row's place in the table: FillStyle
    // follows column 12 but has 26. Changing a number would hand values already saved to a
    // different member.
    int32_t column;
};

// In the order the columns are saved; restoring writes the edit settings first.
constexpr Column kColumns[] = {
    {Owner::kArrow, u"HeadLength", 2},      {Owner::kArrow, u"HeadSide", 3},
    {Owner::kArrow, u"HeadStyle", 4},       {Owner::kArrow, u"HeadAngle1", 5},
    {Owner::kArrow, u"HeadAngle2", 6},      {Owner::kArrow, u"ArrowSide", 7},
    {Owner::kBorder, u"Color", 8},          {Owner::kBorder, u"LineStyle", 9},
    {Owner::kBorder, u"Weight", 10},        {Owner::kInterior, u"ArcFillMode", 11},
    {Owner::kInterior, u"InteriorType", 12}, {Owner::kInterior, u"FillStyle", 26},
    {Owner::kInterior, u"DisplayFrame", 31}, {Owner::kPattern, u"Color", 13},
    {Owner::kPattern, u"BackgroundColor", 14}, {Owner::kPattern, u"PatternStyle", 15},
    {Owner::kPattern, u"Transparent", 16},  {Owner::kGradation, u"BorderColor", 18},
    {Owner::kGradation, u"CenterColor", 19}, {Owner::kGradation, u"CenterX", 20},
    {Owner::kGradation, u"CenterY", 21},    {Owner::kGradation, u"GradationType", 22},
    {Owner::kGradation, u"SlantAngle", 23}, {Owner::kEditSetup, u"SelectMethod", 27},
    {Owner::kEditSetup, u"RoundCorners", 28}, {Owner::kEditSetup, u"CircleShape", 29},
    {Owner::kEditSetup, u"EllipseShape", 30},
};
constexpr int32_t kColoursColumn = 24;
constexpr int32_t kPositionsColumn = 25;

struct DrawingParts {
    plat::ComPtr<kelto::CDispatchPart> parts[6];
    plat::ComPtr<kelto::CDispatchPart> transitions;
    // Valid only after PartsOf has filled the slots; Of(Owner::kPattern), for example, gives
    // parts[3].
    kelto::CDispatchPart& Of(Owner owner) const { return *parts[static_cast<int>(owner)]; }
};

// The order matters: Pattern and Gradation are fetched from the Interior already stored, and the
// transition colours from the Gradation. A sub-object that cannot be had raises here, before
// either procedure has moved a value.
DrawingParts PartsOf(kelto::CDispatchPart& drawing) {
    DrawingParts parts;
    parts.parts[static_cast<int>(Owner::kArrow)] = DrawingPart(drawing, u"ArrowStyle");
    parts.parts[static_cast<int>(Owner::kBorder)] = DrawingPart(drawing, u"Border");
    parts.parts[static_cast<int>(Owner::kInterior)] = DrawingPart(drawing, u"Interior");
    parts.parts[static_cast<int>(Owner::kPattern)] = DrawingPart(parts.Of(Owner::kInterior), u"Pattern");
    parts.parts[static_cast<int>(Owner::kGradation)] = DrawingPart(parts.Of(Owner::kInterior), u"Gradation");
    parts.parts[static_cast<int>(Owner::kEditSetup)] = DrawingPart(drawing, u"EditSetup");
    parts.transitions = DrawingPart(parts.Of(Owner::kGradation), u"TransitionColors");
    return parts;
}

void ColumnValue(const CMacroValue& columns, CMacroValue& value, int32_t column) {
    // The lookup's answer is dropped. RestoreColumns passes a new value for each column, so
    // nothing carries over from the one before.
    static_cast<void>(GetArrayItem(columns, value, CMacroArgSpec().SetLong(column)));
}

void RestoreColumns(const DrawingParts& parts, const CMacroValue& columns, bool editSetup) {
    for (const Column& column : kColumns) {
        // Keeps the rows of one pass: true takes the four edit settings, false the other 23.
        // Border Color (column 8) gives false != true in the first pass and is skipped, then is
        // written in the second.
        if ((column.owner == Owner::kEditSetup) != editSetup) continue;
        CMacroValue value;
        ColumnValue(columns, value, column.column);
        PutDrawingValue(parts.Of(column.owner), column.member, value);
    }
}

}  // namespace

void SetRegFigureDataProcedure(CMacroArgs&, CMacroValue&) {
    const DrawingParts parts = PartsOf(RequiredDrawObject());
    CMacroValue columns;
    columns.MakeArray();
    for (const Column& column : kColumns) {
        if (column.owner == Owner::kEditSetup) continue;
        CMacroValue value;
        ReadDrawingValue(parts.Of(column.owner), column.member, value);
        // Stored under the column number and in the member's own type, so restoring can put it
        // back without conversion.
        SetArrayItemByIndex(*columns.GetArray(), column.column, value);
    }
    SaveTransitionColumns(*parts.transitions, *columns.GetArray(), kColoursColumn, kPositionsColumn);
    for (const Column& column : kColumns) {
        if (column.owner != Owner::kEditSetup) continue;
        CMacroValue value;
        ReadDrawingValue(parts.Of(column.owner), column.member, value);
        SetArrayItemByIndex(*columns.GetArray(), column.column, value);
    }
    // The array has no column 1, where RememberDrawingMode puts the mode name.
    SaveDrawingColumns(columns);
}

void SetInitFigureDataProcedure(CMacroArgs&, CMacroValue&) {
    CMacroValue columns;
    ReadDrawingColumns(columns);
    const DrawingParts parts = PartsOf(RequiredDrawObject());
    RestoreColumns(parts, columns, true);
    RestoreColumns(parts, columns, false);
    // These are added, not put in place of others: colours already in the gradation stay beside
    // the restored ones.
    AddTransitionColumns(*parts.transitions, columns, kColoursColumn, kPositionsColumn);
    // Comes last so that the mode is entered with the restored attributes in place.
    ReenterRememberedMode();
}

}  // namespace klib
