#pragma once
// The host the chart commands reach, on the scripted objects (tests/library/macros/
// scripted_host.h): the dialog-data store ("GetDialogData" and "SetDialogData" over
// `dialogData`, one entry per dialog name), the registry service over `registry` (a key path
// not stored asks "TVL_QuerySystemRegData", which stores `initialRecord`), the clock procedures
// ("ThisDate" answers `today`), and "Projects" whose system project logs its library loads.

#include <map>
#include <string>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"
#include "tests/library/macros/scripted_host.h"

namespace klib::test {

class ChartHost {
public:
    ChartHost();
    ~ChartHost();

    // The stored element 2 of a dialog's data (created empty).
    kelto::CMacroValue& Kept(const std::u16string& dialog);
    // A record of the registry (created empty).
    kelto::CMacroValue& Record(const std::u16string& path);

    double today = 45000;
    kelto::CMacroValue initialRecord;

private:
    std::map<std::u16string, kelto::CMacroValue> dialogData_;
    std::map<std::u16string, kelto::CMacroValue> registry_;
    plat::ComPtr<kelto::CDispatchPart> procedures_;
    plat::ComPtr<kelto::CDispatchPart> projects_;
    plat::ComPtr<kelto::CDispatchPart> system_;
};

// A chart command run with no arguments, its result dropped.
using Procedure = void (*)(kelto::CMacroArgs&, kelto::CMacroValue&);
void RunCommand(Procedure procedure);

// The dialog runtime ("OpenDialog"): notes each opening as "name/argument count", keeps the data
// a seven-argument opening showed and hands back `answer` (when it is an array) under the
// project array's "Result".
class ChartDialogRuntime {
public:
    ChartDialogRuntime();

    std::vector<std::u16string> opened;
    std::u16string project;  // the project array's "PROJECT" at the last opening
    kelto::CMacroValue shown;
    kelto::CMacroValue answer;

private:
    plat::ComPtr<kelto::CDispatchPart> procedures_;
};

}  // namespace klib::test
