#pragma once
// The load request that the automation members IDocument::Load and LoadCopy make from their
// arguments, the load flags built from the option arguments, and the small tests that the
// converter makes of a load's flags.
//
// The arguments, by position from 0: FullName, PassWord, LoadFileType, then either TextCodeSet,
// Form, Fast, Forced, LoadMode, ChildClose, or (the older order, recognised by a boolean in
// position 3) Form, Fast, Forced, LoadMode, ChildClose and one further short. ChildClose and the
// further short are accepted and have no effect.

#include <cstdint>
#include <string>

#include "common/macro_args.h"
#include "control/fileio/file_arguments.h"
#include "control/fileio/load_save_options.h"
#include "control/fileio/secret_text.h"

namespace vlk {

// The option arguments of a load that become load flags.
struct LoadOptionValues {
    bool form = false;    // open a template for editing
    bool fast = false;
    bool forced = false;  // forced edit
    int32_t loadMode = 1;  // 1 normal, 2 forced without asking, 3 read-only, 4 ask about locks
};

// Everything the file object's load takes, decoded from the argument frame. The password is an
// owned copy, wiped when the request goes.
struct LoadRequest {
    std::u16string fileName;
    SecretText password;           // empty: none
    FileTypeValue fileType;        // the caller's LoadFileType: the file object's load kind
    bool fileTypeRead = false;     // the decoding reached LoadFileType (fileType is the caller's)
    std::u16string converterName;  // "Auto" to detect, or the converter the type names
    int32_t loadCode = 0;          // the requested code, normalised for loading
    uint32_t loadFlags = 0;        // mode 0: a whole load
    CLoadSaveOptions options;      // text code set and the path handle of a name given as object
};

// The load flags of the option values for the caller's file type code. `fileOptionBits` are
// the file object's option bits (bit 0x4 marks every load as a template load).
uint32_t BuildLoadFlags(int32_t fileTypeCode, uint32_t fileOptionBits, const LoadOptionValues& values);

// Decodes the arguments into `request`. A failure of the file name ends at once (its result,
// nothing else read); from the file type on, `request.fileType` holds the caller's type even
// when the converter name then fails (4 for a type without a converter). A password or text
// code set of a wrong type is taken as none; option arguments that are missing or of a wrong
// type keep their defaults.
[[nodiscard]] uint16_t DecodeLoadArguments(IFileNameObjectResolver& resolver, const kelto::CMacroArgs& args,
                                           uint32_t fileOptionBits, LoadRequest& request);

// Whether the load flags make a whole load of the document: mode 0, and not a template load
// that opens a new document (template without Form).
bool IsWholeLoad(uint32_t loadFlags);

// The visual-list page a plain save writes into the version key: the options' page when the
// save flag Visual (0x10000) is set, else 0 (also without options).
int32_t VisualPageForSave(const CLoadSaveOptions* options, uint32_t saveFlags);

// The access mode the conversion library's document of the loaded file is set to after a
// successful load: 17 when the file is not to stay held for editing (an insertion, a load of
// formats only, a location that cannot keep a lock, a template opened as a new document), else 1.
// `keptOpenState` is the converter's open state of the kept file (bit 3: its location does not
// allow keeping it locked).
int32_t SourceAccessModeAfterLoad(uint32_t loadFlags, uint16_t keptOpenState);

}  // namespace vlk
