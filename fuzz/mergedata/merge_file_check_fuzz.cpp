// Arbitrary bytes as a file checked as print-merge data (ISystemFile.CheckPrintMergeFile): the
// file is opened through the conversion library, its kind told and, for a document, its streams
// read. The answer is one of the check's kinds; nothing may crash, hang or leak.
#include <cstdint>
#include <string>

#include "control/mergedata/merge_source_reads.h"
#include "fuzz/common/fuzz_file.h"
#include "fuzz/common/fuzz_stream.h"
#include "platform/util/utf16_string.h"

namespace {

const std::u16string& DataPath() {
    static const kelto::fuzz::RunFolder folder("fuzz-merge-");
    static const std::u16string path = plat::Utf8ToUtf16(folder.Path() + "/data.csv");
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kelto::fuzz::WriteFile(plat::Utf16ToUtf8(DataPath()), data, size);
    const int32_t kind = vlk::CheckMergeFile(DataPath());
    kelto::fuzz::Check(kind >= vlk::merge_file_check::kUnusable && kind <= vlk::merge_file_check::kNotLoadable);
    return 0;
}
