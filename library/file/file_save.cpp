/*
 * Saves the current document, choosing between its own format, the native format and the save-as
 * dialog. The choice is made from the document's type, its earlier saves and the user's file
 * options. Both format routes check the target through a shared file object and close it before
 * the document's own Save runs. The reply of that Save is turned into one code, shown to the user
 * when it is not 0, and a success is recorded as a macro statement when recording is on.
 */
#include "library/file/file_save.h"

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/file/document_management.h"
#include "library/file/file_save_as.h"
#include "library/file/load_services.h"
#include "library/frame/macro_recording.h"
#include "library/file/macro_value_reading.h"
#include "library/file/quit_state.h"
#include "library/file/save_dialog_options.h"
#include "library/file/save_type_list.h"
#include "library/file/save_types.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr int32_t kSavedStatement = 1458;
// The answer of CheckPathType that the save treats as a file on the internet.
constexpr int32_t kPathUnreachable = 3;
// Dialog type used when the name reformed for the native format is not the document's own file.
constexpr std::u16string_view kForcedVersionDialogName = u"強制VER7保存";

// These codes are saved natively as type 1, the others as type 0.
bool IsTemplateType(int32_t code) { return code == 1 || code == 51 || code == 61 || code == 71; }

bool KeyedBool(const CMacroValue& array, const char16_t* key) {
    // A key that is absent counts as false, so an option never stored is off.
    const CMacroValue* element = KeyedElement(array, key);
    return element && element->ToBool();
}

// The save-as dialog's result for a caller that keeps its messages: a cancel becomes the
// cancelled-dialog code, any other failure its own code.
int32_t ReportDialogResult(int32_t result, int32_t* errorOutput) {
    // A result of 0 leaves the output untouched. The return value stays the dialog's own, so a
    // caller must look at the output for the translated code.
    if (errorOutput && result != 0) *errorOutput = result == save_result::kCancelled ? save_result::kDialogCancelled : result;
    return result;
}

void RecordSaved() {
    // The statement takes no arguments, which the recorder is told by an empty array.
    CMacroValue empty;
    empty.MakeArray();
    RecordStatement(kSavedStatement, empty);
}

// The native save: under the name reformed for the native type, in place when that is the
// document's own file, else through the dialog that asks for the new name.
int32_t SaveDocumentAsNative(kelto::CDispatchPart& document, const std::u16string& fullName, int32_t typeCode,
                             const FileOptions& options, int32_t* errorOutput) {
    const DocumentFileInfo info = ReadDocumentFileInfo(document);
    // Both separators are accepted and the folder part is kept as it is. In "C:\docs\a.txt" the
    // last separator is at 7, so the name starts at 8 and "a.txt" alone is reformed. Without a
    // separator the whole text is the name.
    const size_t separator = fullName.find_last_of(u"\\/");
    const size_t fileStart = separator == std::u16string::npos ? 0 : separator + 1;
    const std::u16string nativeName =
        fullName.substr(0, fileStart) + ReformBySaveType(SaveTypes(), fullName.substr(fileStart), typeCode, false);

    const DispatchPtr shared = GetVldocumentObject();
    std::u16string found;
    const CMacroValue noRecord;
    // The check runs on the reformed name, not on the present one, because that is the file the
    // save would write.
    const int32_t checked = FilerManageVldocument(*shared, nativeName, check_mode::kBeforeSave, found, noRecord,
                                                  errorOutput, false);
    // Tested before the negative answer: a caller that takes error codes gets the code back and no
    // dialog is opened for it.
    if (errorOutput && *errorOutput != 0) return *errorOutput;
    if (checked < 0) return ShowSaveAsDialog(kSaveAsDialogName, false);
    // The reformed name can differ from the present one, for instance by its extension. Saving in
    // place would then write to another file than the name says, so the user is asked for a name.
    if (!IsDocumentsOwnFile(document, *shared)) {
        // The shared object is closed before the dialog, whose own save may need the file.
        CallPlainMethod(*shared, u"Close");
        return ReportDialogResult(ShowSaveAsDialog(kForcedVersionDialogName, false), errorOutput);
    }
    if (options.autoTitle && info.title.empty()) {
        CallPlainMethod(*shared, u"Close");
        kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);  // the automatic title
    }
    // Closed before the save, as the document now writes to the file that was being checked.
    CallPlainMethod(*shared, u"Close");
    return SaveDocumentInPlace(options.backup, errorOutput, true);
}

// The save in the document's own foreign format.
int32_t SaveInOwnFormat(const DocumentFileInfo& info, bool native, const FileOptions& options, int32_t* errorOutput) {
    // The full name is used unchanged, so unlike the native save there is no reforming and no test
    // for the document's own file.
    const DispatchPtr shared = GetVldocumentObject();
    std::u16string found;
    const CMacroValue noRecord;
    const int32_t checked = FilerManageVldocument(*shared, info.fullName, check_mode::kBeforeSave, found, noRecord,
                                                  errorOutput, false);
    if (errorOutput && *errorOutput != 0) return *errorOutput;
    // A dialog opened from here passes the record flag on as true, while the native save passes
    // false.
    if (checked < 0) return ShowSaveAsDialog(kSaveAsDialogName, true);
    CallPlainMethod(*shared, u"Close");
    if (native && options.autoTitle && info.title.empty()) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);  // the automatic title
    }
    return SaveDocumentInPlace(options.backup, errorOutput, true);
}

}  // namespace

FileOptions ReadFileOptions() {
    CMacroValue key;
    // The options are fetched anew on each call, so a changed setting applies to the next save.
    CallProcedure(u"GETREGFILEOPTION", &key);
    FileOptions options;
    options.backup = KeyedBool(key, u"Backup");
    options.autoTitle = KeyedBool(key, u"AutoTitle");
    options.originalSave = KeyedBool(key, u"OriginalSave");
    return options;
}

int32_t CheckFileResult(const CMacroValue& reply) {
    // The reply has two shapes: an array with an error code and details, or a plain number. In
    // both a code of 0 means success and shows nothing.
    const CMacroValue& value = Dereferenced(reply);
    if (value.GetType() == kelto::macro_type::kArray) {
        const CMacroValue* code = KeyedElement(value, u"ErrorCode");
        // An array without the key counts as success.
        const int32_t result = code ? code->ToLong() : 0;
        if (result == 0) return 0;
        CMacroValue placeholders;
        placeholders.MakeArray();
        // The message text takes its page from SubResult1 and its line from SubResult2. Both slots
        // are made even when a sub result is absent, then with an empty value.
        for (const auto& [name, key] : {std::pair{u"PAGE", u"SubResult1"}, std::pair{u"LINE", u"SubResult2"}}) {
            CMacroValue item;
            if (const CMacroValue* sub = KeyedElement(value, key)) item.Copy(*sub);
            placeholders.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(name)}).Copy(item);
        }
        static_cast<void>(ShowErrorByCode(result, &placeholders, 1));  // an information: its answer is not asked
        return result;
    }
    const int32_t result = value.ToLong();
    if (result != 0) static_cast<void>(ShowErrorByCode(result, 1));
    return result;
}

int32_t SaveDocumentInPlace(bool makeBackup, int32_t* errorOutput, bool record) {
    const DispatchPtr document = GetGlobalObject(u"Document");
    // Raises when there is no current document, so the overload below can take a reference.
    RequireMember(static_cast<bool>(document));
    return SaveDocumentInPlace(*document, makeBackup, errorOutput, record);
}

int32_t SaveDocumentInPlace(kelto::CDispatchPart& document, bool makeBackup, int32_t* errorOutput, bool record) {
    ScopedFileWait wait;
    wait.Begin();
    // Save is called without arguments, so the backup choice has to be on the document beforehand.
    // It is written both ways, which keeps an earlier true from lingering.
    RequireMember(PutPropertyByName(document, u"xvlMakeBackFile", CMacroArgSpec().SetBool(makeBackup)));
    CMacroValue reply;
    RequireMember(CallMethodByName(document, u"Save", &reply));
    // Ended before the reply is checked, because that check may open a message box.
    wait.End();
    const int32_t code = CheckFileResult(reply);
    if (errorOutput) *errorOutput = code;
    // A failed save is not recorded, nor is one whose caller passed record as false.
    if (record && code == 0 && IsRecording()) RecordSaved();
    return code;
}

int32_t ShowSaveAsDialog(std::u16string_view dialogType, bool record) {
    // The dialog is opened by the fixed name "filesave", so its variant has to be set first.
    SetFileDialogType(dialogType);
    CMacroValue answer;
    CallProcedure(u"OpenDialog", &answer, CMacroArgSpec().SetWide(u"filesave"), CMacroArgSpec());
    // A non-zero answer ends here as a cancel, before any dialog values are read.
    if (Dereferenced(answer).ToLong() != 0) return save_result::kCancelled;
    CMacroValue request;
    request.MakeArray();
    // The values are asked for under the common save-as name whatever dialogType was, so both
    // variants end in the same save.
    SetTextValue(request.GetArray()->Slot(kelto::MacroArray::Key{1}), kSaveAsDialogName);
    CMacroValue values;
    CallProcedure(u"GETDIALOGDATA", &values, CMacroArgSpec().SetValueRef(&request));
    return ExecuteDocumentSaveAs(values, record);
}

int32_t SaveCurrentDocument(int32_t* errorOutput) {
    const DispatchPtr windows = GetGlobalObject(u"Windows");
    const DispatchPtr window = GetGlobalObject(u"Window");
    const DispatchPtr document = GetGlobalObject(u"Document");
    // The pointers are tested before the count, which is read from the first of them.
    if (!windows || !window || !document || ReadLongMember(*windows, u"Count") <= 0) return save_result::kNoWindow;
    // An embedded or companion document is saved in place without a backup; options, type and path
    // are not looked at.
    if (ReadBoolMember(*window, u"RunEmbedded") || ReadBoolMember(*document, u"xvlQAM")) {
        return SaveDocumentInPlace(false, errorOutput, true);
    }

    const bool isNew = ReadBoolMember(*document, u"xvlIsNew");
    const std::u16string fullName = ReadTextMember(*document, u"FullName");
    const FileOptions options = ReadFileOptions();
    CMacroValue type;
    ReadMember(*document, u"Type", type);
    const int32_t typeCode = TypeCodeOf(type);
    const bool savedOnce = ReadBoolMember(*document, u"xvlSavedOnce");

    // A new document has no file yet, so its path is not classified.
    if (!isNew) {
        const DispatchPtr utility = GetDocumentUtility();
        CMacroValue pathType;
        RequireMember(CallMethodByName(*utility, u"CheckPathType", &pathType, CMacroArgSpec().SetWide(fullName.c_str())));
        // A file on the internet is saved through the address save dialog, which is not built.
        if (Dereferenced(pathType).ToLong() == kPathUnreachable) {
            kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
        }
    }
    const DocumentFileInfo info = ReadDocumentFileInfo(*document);
    // A new document goes to the dialog. One that is not editable does so too, unless the caller
    // takes error codes: then no dialog appears, the output gets the reason and the result is the
    // cancelled one.
    if (isNew || !info.editable) {
        if (!info.editable && errorOutput) {
            *errorOutput = save_result::kNotEditable;
            return save_result::kCancelled;
        }
        return ReportDialogResult(ShowSaveAsDialog(kSaveAsDialogName, true), errorOutput);
    }

    // Types 20 and 15 are offered only after an earlier save of this document; the other types
    // depend on the save type list.
    const bool offered = (typeCode == 20 || typeCode == 15) ? savedOnce : IsSaveType(SaveTypes(), typeCode) != 0;
    const bool native = IsNativeType(typeCode);
    // Either the user's option or an earlier save is enough to keep the present format.
    const bool keepFormat = options.originalSave || savedOnce;
    // An offered foreign type keeps its format whatever the options say. An offered native type
    // with both flags false goes on to the native save below, as does type 20 before its first
    // save.
    if (offered && (keepFormat || !native)) return SaveInOwnFormat(info, native, options, errorOutput);
    return SaveDocumentAsNative(*document, fullName, IsTemplateType(typeCode) ? 1 : 0, options, errorOutput);
}

void ExecuteDocumentSaveProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    // A quit of type 2 saves with the warning mode off and hands a stop's reason to the close
    // result; the warning mode is not built.
    if (CurrentQuitState().quitType == 2) kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
    // With no error output, a refused save leads to the save-as dialog instead of a silent code.
    result.SetLong(SaveCurrentDocument(nullptr));
}

}  // namespace klib
