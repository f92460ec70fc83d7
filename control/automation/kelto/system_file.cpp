#include "control/automation/kelto/system_file.h"

#include "common/macro_string.h"
#include "control/mergedata/merge_source_reads.h"

namespace vlk {

void CSystemFile::CheckPrintMergeFile(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    kelto::CMacroString fileName;
    args.GetItem(0)->ToString(fileName);
    result.SetLong(CheckMergeFile(fileName.View()));
}

}  // namespace vlk
