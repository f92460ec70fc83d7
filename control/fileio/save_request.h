#pragma once
// The save request that the automation members SaveAs and SaveCopyAs of the document make from
// their arguments, by position from 0: FullName, Title, PassWord, KeyWord, SaveFileType,
// TextCodeSet, Fast, ReadOnly, LinkItemNumber, Visual, VisualPage, Extract; and SaveAs of a range
// from its own: FullName, Title, PassWord, KeyWord, FileType, TextCodeSet, ReadOnly,
// LinkItemNumber, Extract (flags 8, 0x100 read-only, 0x20 for the template codes 8-10,
// 0x4000000 extract).

#include <cstdint>
#include <string>

#include "common/macro_args.h"
#include "control/fileio/file_arguments.h"
#include "control/fileio/load_save_options.h"
#include "control/fileio/secret_text.h"

namespace vlk {

enum class SaveMember {
    kSaveAs,      // the document takes the new file
    kSaveCopyAs,  // a copy; the document keeps its file
    kRangeSaveAs,  // the selection's ranges; the document keeps its file
    kRangesSaveAs,  // as kRangeSaveAs, from the range collection: the link item number is passed
};

// Everything the file object's save takes, decoded from the argument frame. The password is an
// owned copy, wiped when the request goes.
struct SaveRequest {
    std::u16string fileName;
    SecretText password;     // empty: none
    FileTypeValue fileType;  // the caller's SaveFileType (0 when missing, -1 when unusable)
    int32_t saveCode = 0;    // the internal code the save asks for (99: no handler)
    uint32_t saveFlags = 0;
    CLoadSaveOptions options;  // title, keyword, text code set, link item, visual page, path handle
};

// Decodes the arguments into `request`. Only the file name can fail the decoding (its result);
// texts of a wrong type are none, options of a wrong type or missing are off (0).
[[nodiscard]] uint16_t DecodeSaveArguments(IFileNameObjectResolver& resolver, const kelto::CMacroArgs& args,
                                           SaveMember member, SaveRequest& request);

}  // namespace vlk
