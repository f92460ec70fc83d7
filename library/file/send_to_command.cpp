/*
 * Turns the dialog's array into a request, saves the document or the ranges the user picks as a
 * copy under a usable name in the work folder, and passes that path to the hand-over. The order
 * matters: a name is found first, the save must answer 0 before anything is renamed or sent, and
 * the entry list must be held before an entry number is looked up. The same path travels through
 * these steps, changed only when a new document's copy is renamed for its destination folder. The
 * range unit is the one thing kept here from one send to the next.
 */
#include "library/file/send_to_command.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/file/document_file_info.h"
#include "library/file/document_management.h"
#include "library/file/external_converters.h"
#include "library/file/file_save.h"
#include "library/file/load_services.h"
#include "library/file/macro_value_reading.h"
#include "library/file/save_types.h"
#include "library/file/send_to_handover.h"
#include "library/file/send_to_list.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/local_path_of_name.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "platform/util/utf16_string.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int16_t kWholeDocument = 1;
constexpr int32_t kRangeKeyTable = 533;
constexpr int32_t kFirstRangeUnit = 2;
// The only answer of PLURALRANGEQ that leads to a save; with another answer SaveRanges returns its
// starting -1.
constexpr int32_t kRangeConfirmed = 1;

// Open's answers that leave the name usable: opened, no such file, and -13.
bool AcceptsName(int32_t openAnswer) { return openAnswer == 0 || openAnswer == 1 || openAnswer == -13; }

// The range unit of the last range send; 0 before the first.
int32_t& SendToRangeUnit() {
    // A static local, so the unit read back after one range dialog is still there when the next
    // range send opens its own.
    static int32_t unit = 0;
    return unit;
}

// The defaults stand for items the dialog data lacks. An entry left at 0 becomes index -1, which
// SendToEntryAt refuses, so such a send saves the copy and then ends with the kNotSent message.
struct SendToRequest {
    int16_t what = kWholeDocument;
    int32_t entry = 0;
    CMacroValue typeName;
    std::u16string extension;
};

// Elements 2 and 3 must both be present and be arrays, or a type mismatch is raised before
// anything is saved. Single items inside them may be missing and then leave the request's
// defaults.
void ReadRequest(const CMacroValue& dialogData, SendToRequest& request) {
    const CMacroValue* kept = ArrayElement(dialogData, 2);
    const CMacroValue* run = ArrayElement(dialogData, 3);
    if (!kept || !run || kept->GetType() != kelto::macro_type::kArray || run->GetType() != kelto::macro_type::kArray) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    }
    if (const CMacroValue* what = ArrayElement(*kept, 2)) request.what = what->ToShort();
    if (const CMacroValue* entry = ArrayElement(*run, 1)) request.entry = entry->ToLong();
    // Set even when the item is missing, so the save type handed on by reference is then an empty
    // text and not an unset value.
    SetTextValue(request.typeName, ArrayElement(*run, 2) ? TextOf(*ArrayElement(*run, 2)) : std::u16string());
    if (const CMacroValue* extension = ArrayElement(*run, 3)) request.extension = TextOf(*extension);
}

// The shared file object's verdict on a name: whether the file can be written over or is not
// there. The object is closed again, so that it holds no lock on the file the save writes.
bool TemporaryNameUsable(kelto::CDispatchPart& file, const std::u16string& path) {
    CMacroValue answer;
    RequireMember(CallMethodByName(file, u"Open", &answer, CMacroArgSpec().SetWide(path.c_str()),
                                   CMacroArgSpec().SetLong(1), CMacroArgSpec().SetLong(0)));
    // The close comes before the answer is judged, so it runs for accepted and refused names
    // alike.
    CallPlainMethod(file, u"Close");
    return AcceptsName(Dereferenced(answer).ToLong());
}

// The save calls take these by reference, so the struct has to outlive the call. `empty` fills the
// argument between title and keyword.
struct DocumentTexts {
    CMacroValue title;
    CMacroValue keyword;
    CMacroValue empty;
};

// Returns what CheckFileResult makes of the reply; the caller goes on only with 0.
int32_t SaveWholeDocument(kelto::CDispatchPart& document, const std::u16string& path, DocumentTexts& texts,
                          CMacroValue& typeName) {
    ScopedFileWait wait;
    wait.Begin();
    CMacroValue reply;
    const CMacroArgSpec zero = CMacroArgSpec().SetLong(0);
    // The arguments go by position: path, title, empty text, keyword, save type, one left unset,
    // then six zeros. The SaveAs call for ranges has the same start but only three zeros.
    RequireMember(CallMethodByName(document, u"SaveCopyAs", &reply, CMacroArgSpec().SetWide(path.c_str()),
                                   CMacroArgSpec().SetValueRef(&texts.title), CMacroArgSpec().SetValueRef(&texts.empty),
                                   CMacroArgSpec().SetValueRef(&texts.keyword), CMacroArgSpec().SetValueRef(&typeName),
                                   CMacroArgSpec(), zero, zero, zero, zero, zero, zero));
    wait.End();
    return CheckFileResult(reply);
}

// Opens the question with the stored unit and afterwards stores the unit then in force. That
// happens whatever the answer was, so a unit changed in a dialog that was not confirmed is offered
// again next time.
int32_t AskedRangeAnswer() {
    CMacroValue empty;
    empty.MakeArray();
    CMacroValue answer;
    CallProcedure(u"PLURALRANGEQ", &answer, CMacroArgSpec().SetLong(SendToRangeUnit()), CMacroArgSpec().SetValueRef(&empty),
                  CMacroArgSpec().SetLong(0), CMacroArgSpec().SetLong(0), CMacroArgSpec().SetLong(1));
    CMacroValue unit;
    CallProcedure(u"GETRANGEUNIT", &unit);
    SendToRangeUnit() = Dereferenced(unit).ToLong();
    return Dereferenced(answer).ToLong();
}

// Whether the advanced range selection is on: asked before the send changes anything.
bool AdvancedRangeOn() {
    CMacroValue advanced;
    CallProcedure(u"ISADVANCEDRANGE", &advanced);
    return Dereferenced(advanced).ToBool();
}

// Gives -1 when the ranges were not confirmed, otherwise the checked result of the save.
// PLURALRANGEEND has to follow the question on each way out: confirmed, not confirmed or thrown.
int32_t SaveRanges(const std::u16string& path, bool advanced, DocumentTexts& texts, CMacroValue& typeName) {
    if (!advanced) CallProcedure(u"SETKEYTABLEASSIGN", nullptr, CMacroArgSpec().SetLong(kRangeKeyTable));
    // Zero means that no range send has stored a unit yet, so the first one starts with 2; later
    // sends start with the unit read back last.
    if (SendToRangeUnit() == 0) SendToRangeUnit() = kFirstRangeUnit;
    CallProcedure(u"SETRANGEUNIT", nullptr, CMacroArgSpec().SetLong(SendToRangeUnit()));
    int32_t code = -1;
    try {
        if (AskedRangeAnswer() == kRangeConfirmed) {
            const plat::ComPtr<kelto::CDispatchPart> ranges = RequiredGlobal(u"Ranges");
            ScopedFileWait wait;
            wait.Begin();
            CMacroValue reply;
            const CMacroArgSpec zero = CMacroArgSpec().SetLong(0);
            RequireMember(CallMethodByName(*ranges, u"SaveAs", &reply, CMacroArgSpec().SetWide(path.c_str()),
                                           CMacroArgSpec().SetValueRef(&texts.title),
                                           CMacroArgSpec().SetValueRef(&texts.empty),
                                           CMacroArgSpec().SetValueRef(&texts.keyword),
                                           CMacroArgSpec().SetValueRef(&typeName), CMacroArgSpec(), zero, zero, zero));
            wait.End();
            code = CheckFileResult(reply);
        }
    } catch (...) {
        // Ends the range selection before the error travels on; without this an exception from the
        // question or the save would skip the call below.
        CallProcedure(u"PLURALRANGEEND", nullptr, CMacroArgSpec().SetLong(1));
        throw;
    }
    CallProcedure(u"PLURALRANGEEND", nullptr, CMacroArgSpec().SetLong(1));
    return code;
}

// A path without a local form equals nothing, not even itself, so the answer is then false.
bool SameLocalFile(const std::u16string& a, const std::u16string& b) {
    const std::optional<std::string> first = LocalPathOfName(a);
    const std::optional<std::string> second = LocalPathOfName(b);
    return first && second && *first == *second;
}

// A new document bound for a folder takes, in the work folder, the first name that folder does
// not hold yet; the path it has then.
std::u16string NameFreeInDestination(int32_t entryNumber, const std::u16string& path) {
    // Entry numbers count from 1 and list indexes from 0. Widening before the subtraction keeps
    // even the lowest 32-bit number from overflowing.
    const std::optional<SendToEntry> entry = SendToEntryAt(static_cast<int64_t>(entryNumber) - 1);
    const std::u16string folder = entry ? FolderTargetOf(entry->target) : std::u16string();
    if (folder.empty()) return path;
    const std::u16string free = MakeUniqueFilePath(folder, FileNamePart(path));
    // The free name is searched in the destination but applied in the work folder. If the copy is
    // a.txt and the destination holds a.txt and a_1.txt, the copy becomes a_2.txt beside its old
    // place.
    const std::u16string moved = JoinFolderAndName(FolderPart(path), FileNamePart(free));
    if (SameLocalFile(moved, path)) return path;
    const std::optional<std::string> from = LocalPathOfName(path);
    const std::optional<std::string> to = LocalPathOfName(moved);
    std::error_code error;
    if (!from || !to) return path;
    std::filesystem::rename(*from, *to, error);
    // A failed rename does not stop the send: the copy goes on under its old name, and
    // CopyIntoFolder then asks about the file already there.
    return error ? path : moved;
}

// The path is remembered after the renaming, so that the clean-up looks for the name the file ends
// up with, and before the hand-over, so that a copy whose hand-over fails is remembered too.
int32_t SendToTarget(int32_t entryNumber, std::u16string path, bool newDocument) {
    if (newDocument) path = NameFreeInDestination(entryNumber, path);
    RememberSendToFile(path);
    if (SendFileToEntry(static_cast<int64_t>(entryNumber) - 1, path)) return 0;
    ShowErrorByCode(send_to_result::kNotSent, 1);
    return -1;
}

}  // namespace

std::u16string SendToBaseName(std::u16string_view documentName) {
    const std::u16string extension = FileExtension(documentName);
    if (extension.empty()) return std::u16string(documentName);
    // For "plan.v2.txt" the extension is "txt", so 4 characters go and "plan.v2" is left. For "a."
    // the extension is the period itself, and adding 1 for it again would cut the "a" as well.
    const size_t cut = extension == u"." ? 1 : extension.size() + 1;
    return std::u16string(documentName.substr(0, documentName.size() - cut));
}

std::optional<std::u16string> FindSendToTemporaryPath(std::u16string_view folder, std::u16string_view base,
                                                      std::u16string_view extension,
                                                      const std::function<bool(const std::u16string&)>& usable) {
    const std::u16string tail = extension.empty() ? std::u16string() : u"." + std::u16string(extension);
    // Attempt 0 is the bare name and attempts 1 to 100 carry a number, which makes the 101 tries.
    for (int32_t attempt = 0; attempt <= send_to_result::kMaxNumberedTries; ++attempt) {
        std::u16string name(base);
        if (attempt > 0) name += u"_" + plat::Utf8ToUtf16(std::to_string(attempt));
        const std::u16string path = JoinFolderAndName(folder, name + tail);
        if (usable(path)) return path;
    }
    return std::nullopt;
}

int32_t ExecuteSendTo(const CMacroValue& dialogData) {
    SendToRequest request;
    ReadRequest(dialogData, request);
    const plat::ComPtr<kelto::CDispatchPart> document = RequiredGlobal(u"Document");
    const plat::ComPtr<kelto::CDispatchPart> window = RequiredGlobal(u"Window");
    const std::u16string name = ReadTextMember(*document, u"Name");
    const bool newDocument = ReadBoolMember(*document, u"xvlIsNew");
    DocumentTexts texts;
    SetTextValue(texts.empty, u"");
    SetTextValue(texts.title, u"");
    SetTextValue(texts.keyword, u"");
    // For an embedded run or a document with xvlQAM set, title and keyword stay the empty texts
    // set above.
    if (!ReadBoolMember(*window, u"RunEmbedded") && !ReadBoolMember(*document, u"xvlQAM")) {
        const DocumentFileInfo info = ReadDocumentFileInfo(*document);
        SetTextValue(texts.title, info.title);
        SetTextValue(texts.keyword, info.keyword);
    }

    // Without a work folder there is no place for the copy: it is never written elsewhere.
    const std::u16string workFolder = FilerGetCommonWorkDirectory();
    const plat::ComPtr<kelto::CDispatchPart> file = GetVldocumentObject();
    // A missing work folder and 101 refused names both end as no path, and so share one message.
    const std::optional<std::u16string> path =
        workFolder.empty() ? std::nullopt
                           : FindSendToTemporaryPath(workFolder, SendToBaseName(name), request.extension,
                                                     [&](const std::u16string& tried) {
                                                         return TemporaryNameUsable(*file, tried);
                                                     });
    if (!path) {
        ShowErrorByCode(send_to_result::kNoTemporaryName, 1);
        return -1;
    }
    // Anything but 1 counts as ranges.
    const bool whole = request.what == kWholeDocument;
    const bool advanced = !whole && AdvancedRangeOn();
    // Switched off only once a name is found, so a send that stops for want of one leaves the
    // property untouched.
    RequireMember(PutPropertyByName(*document, u"xvlMakeBackFile", CMacroArgSpec().SetBool(0)));
    const int32_t code = whole ? SaveWholeDocument(*document, *path, texts, request.typeName)
                               : SaveRanges(*path, advanced, texts, request.typeName);
    if (code != 0) return -1;
    // No rebuild here: the entry number was counted in the list the dialog got, and reading the
    // folder anew could shift the numbers.
    EnsureSendToList(false);
    return SendToTarget(request.entry, *path, newDocument);
}

void ExecuteSendToProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    result.SetLong(ExecuteSendTo(Dereferenced(*args.GetItem(0))));
}

}  // namespace klib
