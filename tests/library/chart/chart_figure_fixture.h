#pragma once
// A chart of the chart server made active, with the host the chart's figure mode reaches: the
// dialog-data store of the library (over "GetDialogData" and "ArraySrcOR"), "KeltoStatus"
// (the registry keeps arrays by key path; names as they are, every command enabled, tool hints "hint:" + name), the application's
// command set (its runs in the log as "commands.RUN(name)"), "Window" (`LastError` 0) and the
// engine procedures the status texts ask.

#include <cstdint>
#include <string>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_value.h"
#include "platform/chart/chart_figures.h"
#include "platform/com/unknown.h"

namespace klib::test {

class ChartFigureHost {
public:
    ChartFigureHost();
    ~ChartFigureHost();

    kelto::CDispatchPart& Chart() { return *chart_; }
    // The chart's drawing object (FIGURE), null outside figure mode.
    plat::ComPtr<kelto::CDispatchPart> Drawing();
    // A member reached by a path of properties ("Border", "Weight"), as a number.
    double Read(kelto::CDispatchPart& object, std::vector<const char16_t*> path);
    // Column `column` of the kept values of "sdDraw", as a number and as the log writes it.
    double Kept(int32_t column);
    std::string KeptText(int32_t column);
    // The chart's figures as its model keeps them; figure `index` alone selected.
    const std::vector<plat::chart::ChartFigure>& Figures();
    void SelectFigure(size_t index);
    // The commands run, in order.
    std::vector<std::string> CommandsRun() const;

private:
    kelto::CMacroValue registry_;  // what the registry was given, by key path
    std::vector<plat::ComPtr<kelto::CDispatchPart>> objects_;
    plat::ComPtr<kelto::CDispatchPart> chart_;
};

}  // namespace klib::test
