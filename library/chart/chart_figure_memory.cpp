/*
 * Moves the chart drawing object's attributes to and from the saved dialog record, with one table
 * deciding which member goes in which column. Saving and restoring both walk that table, so an
 * attribute added there is handled in both directions. The drawing object's parts are fetched once
 * per call, and the gradation's transition colours are handled separately after the table. The
 * figure mode shares the record but is read and written on its own in column 1.
 */
#include "library/chart/chart_figure_memory.h"

#include "common/macro_args.h"
#include "common/runtime/macro_array.h"
#include "library/drawing/drawing_members.h"
#include "library/drawing/drawing_record.h"
#include "library/drawing/transition_columns.h"
#include "library/frame/macro_array_access.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr const char16_t* kChartDrawData = u"sdDraw";
constexpr int32_t kModeColumn = 1;
constexpr int32_t kChartColoursColumn = 24;
constexpr int32_t kChartPositionsColumn = 25;

// The enumerators index `ChartDrawingParts::parts`, so a new owner needs a larger array and a
// fetch in `ChartPartsOf`.
enum class ChartOwner { kArrow, kBorder, kInterior, kPattern, kGradation };

struct ChartColumn {
    ChartOwner owner;
    const char16_t* member;
    // The column number is the saved format: changing one makes earlier records restore into the
    // wrong member. Columns 24 and 25 belong to the transition colours and must not be used in the
    // table.
    int32_t column;
};

// In the order the groups are saved and restored.
constexpr ChartColumn kChartColumns[] = {
    {ChartOwner::kArrow, u"HeadLength", 2},         {ChartOwner::kArrow, u"HeadSide", 3},
    {ChartOwner::kArrow, u"HeadStyle", 4},          {ChartOwner::kArrow, u"HeadAngle1", 5},
    {ChartOwner::kArrow, u"HeadAngle2", 6},         {ChartOwner::kArrow, u"ArrowSide", 7},
    {ChartOwner::kBorder, u"COLOR", 8},             {ChartOwner::kBorder, u"LINESTYLE", 9},
    {ChartOwner::kBorder, u"Weight", 10},           {ChartOwner::kInterior, u"ArcFillMode", 11},
    {ChartOwner::kInterior, u"InteriorType", 12},   {ChartOwner::kInterior, u"FillStyle", 26},
    {ChartOwner::kInterior, u"DisplayFrame", 27},   {ChartOwner::kPattern, u"COLOR", 13},
    {ChartOwner::kPattern, u"BackgroundColor", 14}, {ChartOwner::kPattern, u"PatternStyle", 15},
    {ChartOwner::kPattern, u"Transparent", 16},     {ChartOwner::kGradation, u"BorderColor", 18},
    {ChartOwner::kGradation, u"CenterColor", 19},   {ChartOwner::kGradation, u"CenterX", 20},
    {ChartOwner::kGradation, u"CenterY", 21},       {ChartOwner::kGradation, u"GradationType", 22},
    {ChartOwner::kGradation, u"SlantAngle", 23},
};

struct ChartDrawingParts {
    plat::ComPtr<kelto::CDispatchPart> parts[5];
    plat::ComPtr<kelto::CDispatchPart> transitions;
    // Dereferences without a check, so a part may be asked for only after `ChartPartsOf` has
    // filled it.
    kelto::CDispatchPart& Of(ChartOwner owner) const { return *parts[static_cast<int>(owner)]; }
};

ChartDrawingParts ChartPartsOf(kelto::CDispatchPart& drawing) {
    ChartDrawingParts parts;
    parts.parts[static_cast<int>(ChartOwner::kArrow)] = DrawingPart(drawing, u"ArrowStyle");
    parts.parts[static_cast<int>(ChartOwner::kBorder)] = DrawingPart(drawing, u"Border");
    parts.parts[static_cast<int>(ChartOwner::kInterior)] = DrawingPart(drawing, u"Interior");
    // The pattern and the gradation are read from the interior, and the transition colours from
    // the gradation, so these fetches must keep their order.
    parts.parts[static_cast<int>(ChartOwner::kPattern)] = DrawingPart(parts.Of(ChartOwner::kInterior), u"PATTERN");
    parts.parts[static_cast<int>(ChartOwner::kGradation)] = DrawingPart(parts.Of(ChartOwner::kInterior), u"Gradation");
    parts.transitions = DrawingPart(parts.Of(ChartOwner::kGradation), u"TransitionColors");
    return parts;
}

void ChartColumnValue(const CMacroValue& columns, int32_t column, CMacroValue& value) {
    // Cleared first, and the result of the read ignored: a column the record lacks leaves `value`
    // empty, which the restore takes as never saved.
    value.Clear();
    static_cast<void>(GetArrayItem(columns, value, CMacroArgSpec().SetLong(column)));
}

}  // namespace

int32_t SavedChartFigureMode() {
    CMacroValue columns;
    ReadDialogColumns(kChartDrawData, columns);
    CMacroValue mode;
    ChartColumnValue(columns, kModeColumn, mode);
    return kelto::Dereferenced(mode).ToLong();
}

void StoreChartFigureMode(int32_t mode) {
    CMacroValue columns;
    // The array carries column 1 alone. The attributes saved earlier survive only because
    // `SaveDialogColumns` leaves columns that are not set as they were.
    columns.MakeArray();
    CMacroValue value;
    value.SetLong(mode);
    SetArrayItemByIndex(*columns.GetArray(), kModeColumn, value);
    SaveDialogColumns(kChartDrawData, columns);
}

void SaveChartFigureAttributes(kelto::CDispatchPart& drawing) {
    const ChartDrawingParts parts = ChartPartsOf(drawing);
    CMacroValue columns;
    columns.MakeArray();
    for (const ChartColumn& column : kChartColumns) {
        CMacroValue value;
        // The member's value goes into the record as it was read, without conversion, so the
        // restore can put the same value back.
        ReadDrawingValue(parts.Of(column.owner), column.member, value);
        SetArrayItemByIndex(*columns.GetArray(), column.column, value);
    }
    SaveTransitionColumns(*parts.transitions, *columns.GetArray(), kChartColoursColumn, kChartPositionsColumn);
    SaveDialogColumns(kChartDrawData, columns);
}

void RestoreChartFigureAttributes(kelto::CDispatchPart& drawing) {
    CMacroValue columns;
    ReadDialogColumns(kChartDrawData, columns);
    const ChartDrawingParts parts = ChartPartsOf(drawing);
    for (const ChartColumn& column : kChartColumns) {
        CMacroValue value;
        ChartColumnValue(columns, column.column, value);
        // Putting an empty value would overwrite the drawing object's own setting, for example on
        // the first use, when no attribute has been saved. The value is dereferenced first because
        // the array item may be a reference.
        if (kelto::Dereferenced(value).GetType() == kelto::macro_type::kEmpty) continue;
        PutDrawingValue(parts.Of(column.owner), column.member, value);
    }
    AddTransitionColumns(*parts.transitions, columns, kChartColoursColumn, kChartPositionsColumn);
}

}  // namespace klib
