/*
 * Switches the system macros to another macro file in a fixed sequence: make the file if needed,
 * save the current macros, check the new file, load it, store its name. Each step relies on the
 * one before, and a non-zero code from the saving or the check ends the procedure with that code
 * as its result. The other host calls go through RequireMember or similar helpers and give no code
 * of their own.
 */
#include "library/menus/macro_file_setting.h"

#include <string>

#include "library/file/document_management.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/menus/grayout_startup.h"
#include "library/startup/app_properties.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr char16_t kMacroFile[] = u"MACRO";
// The document-information object's answer for a file that does not exist.
constexpr int32_t kNoSuchFile = 1;

// The shared document-information object's answer for the file; the object is closed again.
int32_t FileState(const std::u16string& file) {
    const plat::ComPtr<kelto::CDispatchPart> info = GetVldocumentObject();
    CMacroValue answer;
    RequireMember(CallMethodByName(*info, u"Open", &answer, CMacroArgSpec().SetWide(file.c_str())));
    CallPlainMethod(*info, u"Close");
    return kelto::Dereferenced(answer).ToLong();
}

// A new, empty macro collection saved under the file's name.
void SaveEmptyMacroFileAs(const std::u16string& file) {
    const plat::ComPtr<kelto::CDispatchPart> made = CreateThroughMacroEngine(u"VL.Macros.1");
    RequireMember(CallMethodByName(*made, u"SaveAs", nullptr, CMacroArgSpec().SetWide(file.c_str())));
}

}  // namespace

void SetMacroFileNameProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const std::u16string file = TextOf(*args.GetItem(0));
    CMacroValue collection;
    CallProcedure(u"GETSYSTEMMACROS", &collection);
    const plat::ComPtr<kelto::CDispatchPart> macros = RequireObject(collection);
    // The file has to exist before CheckMacroFileList looks at it. One made here stays on disk
    // when a later step stops the change.
    if (FileState(file) == kNoSuchFile) SaveEmptyMacroFileAs(file);
    CMacroValue saved;
    // Saving comes before Load, because Load works on the same system collection that still holds
    // the current macros.
    CallProcedure(u"KELTO_SAVESYSTEMMACRO", &saved, CMacroArgSpec().SetLong(0));
    if (const int32_t code = kelto::Dereferenced(saved).ToLong(); code != 0) {
        result.SetLong(code);
        return;
    }
    if (const int32_t code = CheckMacroFileList(file); code != 0) {
        result.SetLong(code);
        return;
    }
    RequireMember(CallMethodByName(*macros, u"Load", nullptr, CMacroArgSpec().SetWide(file.c_str())));
    // The name is stored last, so the setting changes only after Load has succeeded.
    StoreGeneralFileName(kMacroFile, file);
    result.SetLong(0);
}

}  // namespace klib
