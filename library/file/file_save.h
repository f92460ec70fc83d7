#pragma once
// The overwrite save of the current document (EXECUTEDOCUMENTSAVE): from the document's state,
// its type and the file options it saves in place, in the native format under the native name,
// in its own foreign format, or through the save-as dialog. Also what the save-as road and
// the close confirmation share: the file options, the check of a save's result and the dialog.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/file/document_file_info.h"

namespace klib {

// The values of the profile's "\File\Option" that a save reads.
struct FileOptions {
    bool backup = false;        // the control keeps a backup of the file it overwrites
    bool autoTitle = false;     // an untitled document is given the automatic title
    bool originalSave = false;  // a foreign document the save types offer stays in its format
};
FileOptions ReadFileOptions();

// Save results and messages.
namespace save_result {
inline constexpr int32_t kNoWindow = 1;
inline constexpr int32_t kCancelled = -1;
inline constexpr int32_t kNotEditable = 0x1030874;
inline constexpr int32_t kDialogCancelled = 0x1052722;
inline constexpr int32_t kReadOnlyQuestion = 0x1030866;
}  // namespace save_result

inline constexpr std::u16string_view kSaveAsDialogName = u"別名で保存";

// The check of a save's reply: a result record shows its "ErrorCode" with the placeholders PAGE
// and LINE ("SubResult1", "SubResult2"), a non-zero code its message; answers the code.
int32_t CheckFileResult(const kelto::CMacroValue& reply);

// The overwrite save. `errorOutput`, when given, receives the code of a save that stopped (the
// quit road); answers 0 saved, 1 no window, -1 cancelled, else the code of the save.
int32_t SaveCurrentDocument(int32_t* errorOutput);
// The document's Save with its backup flag set to `makeBackup`; answers the save's code, which
// also goes into `errorOutput` when given.
int32_t SaveDocumentInPlace(bool makeBackup, int32_t* errorOutput, bool record);
// The same for a given document.
int32_t SaveDocumentInPlace(kelto::CDispatchPart& document, bool makeBackup, int32_t* errorOutput, bool record);
// The save-as dialog of that type ("別名で保存" or "強制VER7保存"): -1 when cancelled, else the
// save with the dialog's values.
int32_t ShowSaveAsDialog(std::u16string_view dialogType, bool record);

// EXECUTEDOCUMENTSAVE(ignored): during a quit of type 2 without messages of the warning mode
// and with the reason of a stop left as the close result.
void ExecuteDocumentSaveProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
