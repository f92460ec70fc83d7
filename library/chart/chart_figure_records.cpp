/*
 * Holds three macro values in one set made on first use. Readers get copies, two procedures fill
 * the arrow and figure records from their arguments, and the line-style record changes only by
 * replacement or reset.
 */
#include "library/chart/chart_figure_records.h"

#include "library/drawing/execute_settings.h"

namespace klib {
namespace {

using kelto::CMacroArgs;
using kelto::CMacroValue;

constexpr int32_t kFigureArguments = 5;

struct ChartFigureRecords {
    CMacroValue arrow;
    CMacroValue figure;
    CMacroValue lineStyle;
};

// Never destroyed: the library object's end empties it.
ChartFigureRecords& Records() {
    static ChartFigureRecords* records = new ChartFigureRecords;
    return *records;
}

// `record` and `copy` must be different values, since clearing the target first would empty the
// source too.
void CopyOf(const CMacroValue& record, CMacroValue& copy) {
    copy.Clear();
    copy.Copy(record);
}

}  // namespace

void CopyChartArrowRecord(CMacroValue& copy) { CopyOf(Records().arrow, copy); }
void CopyChartFigureRecord(CMacroValue& copy) { CopyOf(Records().figure, copy); }
void CopyChartLineStyleRecord(CMacroValue& copy) { CopyOf(Records().lineStyle, copy); }

// The caller's value is empty on return, so anything still needed from it has to be read before
// the call.
void ReplaceChartLineStyleRecord(CMacroValue& record) {
    CopyOf(record, Records().lineStyle);
    record.Clear();
}

void ResetChartFigureRecords() {
    Records().arrow.Clear();
    Records().figure.Clear();
    Records().lineStyle.Clear();
}

void SetChartExecuteFigAtrProcedure(CMacroArgs& args, CMacroValue&) {
    StoreArgumentList(Records().figure, args, kFigureArguments);
}

void SetChartExecuteArrowProcedure(CMacroArgs& args, CMacroValue&) { StoreArrowRecord(Records().arrow, args); }

}  // namespace klib
