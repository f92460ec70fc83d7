/*
 * Builds the path of the chart project file from the folder that belongs to the host edition, and
 * asks the `ExistFile` procedure whether it is there.
 */
#include "library/chart/chart_project.h"

#include "library/frame/host_edition.h"
#include "library/frame/procedure_call.h"
#include "library/startup/folder_paths.h"

namespace klib {

std::u16string ChartProjectPath() {
    // Any edition other than kHome gets the second folder.
    const char16_t* folder = StoredHostEdition() == host_edition::kHome ? u"KeltoHwin1" : u"KeltoSclwin1";
    return SearchFolderPath(folder) + u"Zaveder.mpj";
}

bool ChartProjectExists() {
    const std::u16string path = ChartProjectPath();
    kelto::CMacroValue answer;
    CallProcedure(u"ExistFile", &answer, kelto::CMacroArgSpec().SetWide(path.c_str()));
    return kelto::Dereferenced(answer).ToBool();
}

}  // namespace klib
