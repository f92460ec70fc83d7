#pragma once
// GPH_CHECKFILE: the path typed into a dialog's text control completed from a base folder, a
// default file name and an extension, written back when its characters are sound, and opened
// once to tell the dialog whether the file can be used.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The dialog's status for what the document object's `Open` answered, and the message shown
// first (0 for none; `guidance` when it is a guidance rather than an error).
struct FileOpenStatus {
    int32_t status;
    int32_t message;
    bool guidance;
};
FileOpenStatus StatusOfFileOpen(int32_t openResult);

// GPH_CHECKFILE(text control, base folder, default file name, extension) -> {status, path}.
void CheckChartFileProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
