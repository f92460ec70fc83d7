// The IDocument dispatch handlers: each converts the call's arguments, runs the document
// operation and writes its result value.

#include "common/runtime/macro_array.h"
#include "control/automation/document/vireon_document.h"
#include "control/core/shell/automation_helpers.h"

namespace vlk {

namespace {

using kelto::CMacroArgs;
using kelto::CMacroValue;

// A save's result: the message code as a long, or the array of the code and the sub-results.
void SetSaveReply(CMacroValue& result, const DocumentSaveReply& reply) {
    // A reply marked none writes nothing, so the caller sees result as it was on entry, not a code
    // of 0.
    if (reply.none) return;
    if (!reply.subResults) {
        result.SetLong(static_cast<int32_t>(reply.code));
        return;
    }
    // MakeArray has to come first: GetArray is dereferenced unchecked on the next line and relies
    // on the value already being an array.
    result.MakeArray();
    kelto::MacroArray& elements = *result.GetArray();
    // The elements are keyed by name, not by number. A reply with code 5 and sub-results 1 and 2
    // becomes ErrorCode 5, SubResult1 1 and SubResult2 2; the same reply without sub-results is
    // just the long 5.
    elements.Slot(std::u16string(u"ErrorCode")).SetLong(static_cast<int32_t>(reply.code));
    elements.Slot(std::u16string(u"SubResult1")).SetLong((*reply.subResults)[0]);
    elements.Slot(std::u16string(u"SubResult2")).SetLong((*reply.subResults)[1]);
}

// Reads argument 0 without looking at the count, so it may serve only handlers whose call is sure
// to bring an argument.
bool BoolArgument(const CMacroArgs& args) { return args.GetItem(0)->ToBool(); }
// Under the same condition as BoolArgument, but hands on a 16-bit number, for the mode setters
// that are given the caller's number instead of a yes or no.
int16_t ShortArgument(const CMacroArgs& args) { return args.GetItem(0)->ToShort(); }

}  // namespace

// For members that are accepted but have no effect: the arguments are not read and result stays
// untouched.
void CVireonDocument::AcceptCall(CMacroArgs&, CMacroValue&) {}

void CVireonDocument::GetSaved(CMacroArgs&, CMacroValue& result) { result.SetBool(Saved()); }
void CVireonDocument::PutSaved(CMacroArgs& args, CMacroValue&) { SetSaved(BoolArgument(args)); }
void CVireonDocument::GetFieldMode(CMacroArgs&, CMacroValue& result) { result.SetBool(FieldMode()); }
// Read back as a bool but written from a short; correction mode, editing disapproval and the
// edited-after-search mark follow the same pattern.
void CVireonDocument::PutFieldMode(CMacroArgs& args, CMacroValue&) { SetFieldMode(ShortArgument(args)); }
void CVireonDocument::GetCorrectionMode(CMacroArgs&, CMacroValue& result) { result.SetBool(CorrectionMode()); }
void CVireonDocument::PutCorrectionMode(CMacroArgs& args, CMacroValue&) { SetCorrectionMode(ShortArgument(args)); }
void CVireonDocument::GetDisapproveEditing(CMacroArgs&, CMacroValue& result) { result.SetBool(DisapproveEditing()); }
void CVireonDocument::PutDisapproveEditing(CMacroArgs& args, CMacroValue&) {
    SetDisapproveEditing(ShortArgument(args));
}
void CVireonDocument::GetEditedAfterSearch(CMacroArgs&, CMacroValue& result) { result.SetBool(EditedAfterSearch()); }
void CVireonDocument::PutEditedAfterSearch(CMacroArgs& args, CMacroValue&) {
    SetEditedAfterSearch(ShortArgument(args));
}
void CVireonDocument::GetPassedTime(CMacroArgs&, CMacroValue& result) { result.SetLong(PassedTime()); }
void CVireonDocument::GetIsEmpty(CMacroArgs&, CMacroValue& result) { result.SetBool(IsEmpty()); }
void CVireonDocument::GetIsFrameHtmlFile(CMacroArgs&, CMacroValue& result) { result.SetBool(IsFrameHtmlFile()); }

void CVireonDocument::CallLoad(CMacroArgs& args, CMacroValue& result) { result.SetLong(Load(args)); }
void CVireonDocument::CallLoadCopy(CMacroArgs& args, CMacroValue& result) { result.SetLong(LoadCopy(args)); }
void CVireonDocument::CallLoadFormat(CMacroArgs& args, CMacroValue& result) { result.SetLong(LoadFormat(args)); }
// The four SaveAs forms and Save share SetSaveReply, so a caller has to expect nothing, a long or
// an array from each of them.
void CVireonDocument::CallSaveAs(CMacroArgs& args, CMacroValue& result) { SetSaveReply(result, SaveAs(args)); }
void CVireonDocument::CallSaveCopyAs(CMacroArgs& args, CMacroValue& result) {
    SetSaveReply(result, SaveCopyAs(args));
}
void CVireonDocument::CallSaveSelectionAs(CMacroArgs& args, CMacroValue& result) {
    SetSaveReply(result, SaveSelectionAs(args));
}
void CVireonDocument::CallSaveRangesAs(CMacroArgs& args, CMacroValue& result) {
    SetSaveReply(result, SaveRangesAs(args));
}
void CVireonDocument::CallSave(CMacroArgs&, CMacroValue& result) { SetSaveReply(result, Save()); }
// Unlike the other saves, a backup answers with its bare code as a long; there is no empty or
// array form.
void CVireonDocument::CallSaveBackUp(CMacroArgs&, CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(SaveBackUp()));
}
void CVireonDocument::CallClose(CMacroArgs&, CMacroValue& result) { result.SetLong(static_cast<int32_t>(Close())); }
void CVireonDocument::CallReplaceDocumentInformation(CMacroArgs& args, CMacroValue& result) {
    result.SetLong(ReplaceDocumentInformation(args));
}

void CVireonDocument::GetFullName(CMacroArgs&, CMacroValue& result) { SetStringResult(result, FullName()); }
void CVireonDocument::GetName(CMacroArgs&, CMacroValue& result) { SetStringResult(result, Name()); }
void CVireonDocument::GetPath(CMacroArgs&, CMacroValue& result) { SetStringResult(result, Path()); }
// A document without a type leaves result alone, which a caller can tell apart from an empty
// string.
void CVireonDocument::GetType(CMacroArgs&, CMacroValue& result) {
    if (const std::optional<std::u16string> type = Type()) SetStringResult(result, *type);
}
void CVireonDocument::GetTextCodeSet(CMacroArgs&, CMacroValue& result) { SetStringResult(result, TextCodeSet()); }
void CVireonDocument::GetSavedOnce(CMacroArgs&, CMacroValue& result) { result.SetBool(SavedOnce()); }
void CVireonDocument::GetIsNew(CMacroArgs&, CMacroValue& result) { result.SetBool(IsNew()); }
void CVireonDocument::GetTemplate(CMacroArgs&, CMacroValue& result) { result.SetBool(Template()); }
void CVireonDocument::GetForceEditing(CMacroArgs&, CMacroValue& result) { result.SetBool(ForceEditing()); }
void CVireonDocument::GetBackuped(CMacroArgs&, CMacroValue& result) { result.SetBool(Backuped()); }
// Three outcomes: true, false, or no value written when HasPassword has no answer. Folding the
// last into false would claim that there is no password.
void CVireonDocument::GetHasPassword(CMacroArgs&, CMacroValue& result) {
    if (const std::optional<bool> has = HasPassword()) result.SetBool(*has);
}

void CVireonDocument::GetMakeBackFile(CMacroArgs&, CMacroValue& result) {
    result.SetBool(FileFlag(document_file_flag::kMakeBackFile));
}
void CVireonDocument::PutMakeBackFile(CMacroArgs& args, CMacroValue&) {
    SetFileFlag(document_file_flag::kMakeBackFile, BoolArgument(args));
}
// The stored flag has the opposite sense: it says that backups are allowed. Reading and writing
// both negate it, and must go on doing so together. Putting True clears kBackupAllowed, and the
// next read negates the cleared flag to True again.
void CVireonDocument::GetProhibitSaveBackup(CMacroArgs&, CMacroValue& result) {
    result.SetBool(!FileFlag(document_file_flag::kBackupAllowed));
}
void CVireonDocument::PutProhibitSaveBackup(CMacroArgs& args, CMacroValue&) {
    SetFileFlag(document_file_flag::kBackupAllowed, !BoolArgument(args));
}
void CVireonDocument::GetQam(CMacroArgs&, CMacroValue& result) { result.SetBool(Qam()); }
void CVireonDocument::PutQam(CMacroArgs& args, CMacroValue&) { SetQam(BoolArgument(args)); }
void CVireonDocument::GetSpecialQam(CMacroArgs&, CMacroValue& result) { result.SetBool(SpecialQam()); }
void CVireonDocument::PutSpecialQam(CMacroArgs& args, CMacroValue&) { SetSpecialQam(BoolArgument(args)); }
// Stores the outcome the caller reports as a file flag; no password is checked here.
void CVireonDocument::PutCheckPasswordResult(CMacroArgs& args, CMacroValue&) {
    SetFileFlag(document_file_flag::kPasswordCheck, BoolArgument(args));
}
// Negated like ProhibitSaveBackup: True clears kUrlCacheAllowed, False sets it.
void CVireonDocument::PutProhibitUrlCache(CMacroArgs& args, CMacroValue&) {
    SetFileFlag(document_file_flag::kUrlCacheAllowed, !BoolArgument(args));
}
void CVireonDocument::GetHtmlReadType(CMacroArgs&, CMacroValue& result) { result.SetLong(HtmlReadType()); }
// The number goes to SetHtmlReadType as given; no range is checked at this point.
void CVireonDocument::PutHtmlReadType(CMacroArgs& args, CMacroValue&) { SetHtmlReadType(args.GetItem(0)->ToLong()); }

}  // namespace vlk
