// Checks a password against a version-3 document's companion files built from the input.
// Input: one byte, whose low four bits give the length n of the password (at most 15 bytes,
// taken as code units 0-255) and whose bit 4 gives the document file the same bytes as the
// "ctl" file; then n password bytes; the rest is the "ctl" file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "control/fileio/file_results.h"
#include "control/fileio/legacy_companion_files.h"
#include "fuzz/common/fuzz_file.h"
#include "platform/util/utf16_string.h"

namespace {

using kelto::fuzz::WriteFile;

const std::string& Folder() {
    static const kelto::fuzz::RunFolder folder("fuzz-ctl-");
    return folder.Path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t passwordLength = data[0] & 0x0F;
    const bool documentToo = (data[0] & 0x10) != 0;
    if (size < 1 + passwordLength) return 0;
    std::u16string password;
    for (size_t i = 0; i < passwordLength; ++i) password += static_cast<char16_t>(data[1 + i]);
    const uint8_t* control = data + 1 + passwordLength;
    const size_t controlSize = size - 1 - passwordLength;
    WriteFile(Folder() + "/doc.ctl", control, controlSize, true);
    WriteFile(Folder() + "/doc.jx3", control, controlSize, documentToo);
    const uint16_t result = vlk::CheckCompanionPassword(plat::Utf8ToUtf16(Folder() + "/doc.jx3"), password);
    switch (result) {
        case vlk::file_result::kOk:
        case vlk::file_result::kWrongPassword:
        case vlk::file_result::kNoFileName:
        case vlk::file_result::kCompanionFileProblem34:
        case vlk::file_result::kCompanionFileProblem35:
            return 0;
        default:
            std::abort();  // the file is always there: no other answer
    }
}
