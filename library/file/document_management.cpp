/*
 * Checks whether a file can be used for a given purpose, the mode, and answers questions about its
 * type. FilerManageVldocument opens the file object, StateOutcome turns the open state and the
 * mode into a result or a pending message, and the first function then reports that message and
 * closes the file where needed. Trying other extensions calls FilerManageVldocument again, so the
 * silent flag and the message latch live in shared state. The document and utility objects are
 * created on first use and kept until released. The procedures at the end unpack macro arguments
 * and translate results.
 */
#include "library/file/document_file_info.h"
#include "library/file/document_management.h"
#include "library/file/path_split.h"

#include <optional>

#include "common/runtime/macro_array.h"
#include "library/file/load_services.h"
#include "library/file/macro_value_reading.h"
#include "library/file/save_types.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/messages/coded_message_box.h"
#include "platform/util/ascii_case.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

// Messages of the check.
constexpr int32_t kMessageNoName = 0x10307d5;
// Used instead of kMessageNoName for modes 5 and 23.
constexpr int32_t kMessageNoNameToCreate = 0x10307e5;
constexpr int32_t kMessageCannotLoad = 0x1030848;
// Treated apart when messages are shown: outside two modes it becomes result 2 with no message
// box.
constexpr int32_t kMessageDriveNotReady = 0x10307d2;
constexpr int32_t kMessageNotFoundByExtension = 0x1030834;
constexpr int32_t kMessageOtherUser = 0x103083f;
constexpr int32_t kMessageReadOnlyOpen = 0x1030840;
// The CheckPathType answer for which the file is not opened at all; the open state is then taken
// as -1.
constexpr int32_t kPathTypeUnreachable = 3;
// The answer to the read-only question of mode 32 (message 0x10307e6) that gives 22; any other
// gives 23.
constexpr int32_t kReadOnlyAnswerFor22 = 4;

// Both are empty until first asked for. Users of `document` work on one and the same object, so a
// file left open in it is seen by the next user.
struct SharedFileObjects {
    DispatchPtr document;
    DispatchPtr utility;
};

SharedFileObjects& Shared() {
    static SharedFileObjects objects;
    return objects;
}

// Module state of the check: a silent mode in force, and a message already reported in this
// chain of tries.
struct CheckState {
    // Set anew by each outer check; the nested tries in modes 11 and 121 leave it as it is and so
    // inherit it.
    bool silent = false;
    // Once set, later messages of the same chain are dropped, so a failed extension try is not
    // followed by a second message from the outer check.
    bool messageLatched = false;
};

CheckState& State() {
    static CheckState state;
    return state;
}

int32_t LongMember(kelto::CDispatchPart& object, const char16_t* name) {
    CMacroValue value;
    RequireMember(GetPropertyByName(object, name, value));
    return Dereferenced(value).ToLong();
}

std::u16string TextMember(kelto::CDispatchPart& object, const char16_t* name) {
    CMacroValue value;
    RequireMember(GetPropertyByName(object, name, value));
    return TextOf(value);
}

void Close(kelto::CDispatchPart& file) { RequireMember(CallMethodByName(file, u"Close", nullptr)); }

// Without `b` the call is made with two arguments; no default value is put in its place. The
// return value is the open state that StateOutcome interprets.
int32_t Open(kelto::CDispatchPart& file, std::u16string_view path, int32_t a, std::optional<int32_t> b) {
    CMacroValue pathValue;
    SetTextValue(pathValue, path);
    CMacroValue opened;
    if (b) {
        RequireMember(CallMethodByName(file, u"Open", &opened, CMacroArgSpec().SetValueRef(&pathValue),
                                       CMacroArgSpec().SetLong(a), CMacroArgSpec().SetLong(*b)));
    } else {
        RequireMember(CallMethodByName(file, u"Open", &opened, CMacroArgSpec().SetValueRef(&pathValue),
                                       CMacroArgSpec().SetLong(a)));
    }
    return Dereferenced(opened).ToLong();
}

// The key `key` of the file's `xvlBeforeConvertType`: the application that made it ("APPLICATION")
// and its major version ("MAJOR").
void BeforeConvertItem(kelto::CDispatchPart& file, const char16_t* key, CMacroValue& item) {
    // If the property is no array or lacks the key, `item` stays as the caller passed it, so
    // callers pass an empty one.
    CMacroValue info;
    RequireMember(GetPropertyByName(file, u"xvlBeforeConvertType", info));
    const CMacroValue& array = Dereferenced(info);
    if (array.GetType() != kelto::macro_type::kArray || !array.GetArray()) return;
    if (const CMacroValue* found = array.GetArray()->Find(kelto::MacroArray::Key{std::u16string(key)})) {
        item.Copy(Dereferenced(*found));
    }
}

std::u16string ConvertedApplication(kelto::CDispatchPart& file) {
    CMacroValue application;
    BeforeConvertItem(file, u"APPLICATION", application);
    return TextOf(application);
}

bool IsPasswordProtectedConversion(kelto::CDispatchPart& file) {
    // HasPassword is read only when the application matches.
    return ConvertedApplication(file) == u"VL Skelda" && LongMember(file, u"HasPassword") != 0;
}

// Only the answer 1 counts as readable; any other number means no.
bool IsEnableReadNative(kelto::CDispatchPart& file) {
    CMacroValue answer;
    RequireMember(CallMethodByName(file, u"xvlIsEnableRead", &answer, CMacroArgSpec().SetWide(u"VL Kelto"),
                                   CMacroArgSpec().SetLong(8), CMacroArgSpec().SetLong(0)));
    return Dereferenced(answer).ToLong() == 1;
}

// Decides by the application that made the file, and `level` sets how strict the test is. A "VL
// Kelto" file of major version 4 passes at level 1, where 3 <= 4 <= 8, but at level 3 the lowest
// is 5, so the file itself is asked. The file must already be open.
bool CanLoadOpenFile(kelto::CDispatchPart& file, int32_t level) {
    const int32_t lowest = level == 3 ? 5 : 3;
    const std::u16string application = ConvertedApplication(file);
    if (application == u"VL Kelto") {
        CMacroValue majorValue;
        BeforeConvertItem(file, u"MAJOR", majorValue);
        // A missing version counts as 0, which is below both lower limits, so the file itself is
        // asked.
        const int32_t major = kelto::IsEmptyValue(majorValue) ? 0 : majorValue.ToLong();
        if (lowest <= major && major <= 8) return true;
        return IsEnableReadNative(file);
    }
    if (application == u"Text") {
        // At level 4 the extension must be TXT in any letter case; at other levels except 5 the
        // extension does not matter.
        if (level == 4) return plat::EqualsNoCaseAscii<char16_t>(FileExtension(TextMember(file, u"FullName")), u"TXT");
        return level != 5;
    }
    if (application == u"VL Orvin") return level == 1 || level == 2;
    if (plat::EqualsNoCaseAscii<char16_t>(application, u"HTML")) return level != 5;
    // Reached for every other application, and for a file that names none. Levels 1, 2 and 4 ask
    // the file, level 3 accepts it, and the rest refuse it.
    if (level == 1 || level == 2 || level == 4) return IsEnableReadNative(file);
    return level == 3;
}

struct CurrentDocumentState {
    bool embeddedOrCompanion = false;
    bool sameFile = false;
    bool editable = false;
};

// The current window's document as the save checks see it against the file object `file`.
CurrentDocumentState ReadCurrentDocument(kelto::CDispatchPart& file) {
    CurrentDocumentState state;
    const DispatchPtr window = GetGlobalObject(u"Window");
    const DispatchPtr document = GetGlobalObject(u"Document");
    // Without a window or a document all three flags stay false, so for mode 2 the file counts
    // neither as the document's own nor as embedded.
    if (!window || !document) return state;
    state.embeddedOrCompanion = LongMember(*window, u"RunEmbedded") != 0 || LongMember(*document, u"xvlQAM") != 0;
    state.sameFile = IsDocumentsOwnFile(*document, file);
    state.editable = ReadDocumentFileInfo(*document).editable;
    return state;
}

// The version of a native type name ("KeltoV8.0Template" gives 8, a name without a digit 0), or
// -1 for a name that is no native type.
int32_t NativeVersionOfType(std::u16string_view type) {
    // "Kelto" may stand anywhere in the name. The version is the first run of digits, so
    // "KeltoV12.1" gives 12.
    if (type.find(u"Kelto") == std::u16string_view::npos) return -1;
    size_t at = 0;
    while (at < type.size() && (type[at] < u'0' || type[at] > u'9')) ++at;
    int32_t version = 0;
    // The bound stops the number before it can overflow: a step starts from 99999 at most, so no
    // more than six digits after leading zeros are taken.
    for (; at < type.size() && type[at] >= u'0' && type[at] <= u'9' && version < 100000; ++at) {
        version = version * 10 + (type[at] - u'0');
    }
    return version;
}

bool IsModeIn(int32_t mode, std::initializer_list<int32_t> modes) {
    for (const int32_t m : modes) {
        if (m == mode) return true;
    }
    return false;
}

// The element `index` of a 1-based name record, or null.
const CMacroValue* RecordElement(const CMacroValue& record, int32_t index) {
    // In these records element 1 is the folder, 2 the file name and 3 the list of extensions. An
    // empty value, as the nested tries pass, gives null for each index.
    const CMacroValue& array = Dereferenced(record);
    if (array.GetType() != kelto::macro_type::kArray || !array.GetArray()) return nullptr;
    return array.GetArray()->Find(kelto::MacroArray::Key{index});
}

// One check of the file under a name with each of the record's extensions in turn.
int32_t TryDocumentExtensions(kelto::CDispatchPart& file, std::u16string_view path, int32_t tryMode,
                              std::u16string& nameOutput, const CMacroValue& record, int32_t* messageOutput,
                              bool fromNetwork) {
    // An empty output tells StateOutcome that no extension led to a usable file, so a name left
    // from before must not survive.
    nameOutput.clear();
    const CMacroValue* extensions = RecordElement(record, 3);
    if (!extensions) return -1;
    const CMacroValue& list = Dereferenced(*extensions);
    if (list.GetType() != kelto::macro_type::kArray || !list.GetArray()) return -1;
    // The names are built before the first try, so no check runs while the list is being walked.
    std::vector<std::u16string> names;
    list.GetArray()->ForEach([&](const kelto::MacroArray::Key&, const CMacroValue& extension) {
        names.push_back(std::u16string(path) + u"." + TextOf(extension));
    });
    int32_t result = -1;
    for (const std::u16string& name : names) {
        // The object may still hold the previous name's file, or the one from the outer check.
        Close(file);
        std::u16string unused;
        // Called with mode 11 or 121, which answer a missing file with -10 rather than trying
        // extensions, so the nesting goes one level deep.
        result = FilerManageVldocument(file, name, tryMode, unused, CMacroValue(), messageOutput, fromNetwork);
        // -10 means nothing under this name, so the next extension is tried. Any other answer ends
        // the search, even a failure: a file that exists but cannot be used is not passed over for
        // a later extension.
        if (result == -10) continue;
        if (result == 0 || (result >= 11 && result <= 13)) nameOutput = name;
        return result;
    }
    // Gives -10 when every name was missing, and -1 when the list was empty.
    return result;
}

// What the file state `r` means for mode `mode`: a result or a pending message, and whether
// the file is closed afterwards.
struct Outcome {
    int32_t result = -1;
    // Nonzero is a message still to be reported; FilerManageVldocument decides whether it is
    // shown, handed out or dropped.
    int32_t message = 0;
    bool close = false;
};

// The result -1 stands when the message is shown; in silent mode the code takes its place. Closing
// is left to the reporting step.
Outcome Message(int32_t code) { return Outcome{-1, code, false}; }
Outcome Result(int32_t result) { return Outcome{result, 0, false}; }

// Opens again with 0 and no third argument, whatever the mode used at first.
int32_t Reopen(kelto::CDispatchPart& file, std::u16string_view path) {
    Close(file);
    return Open(file, path, 0, std::nullopt);
}

// `r` is what Open returned, or -1 for a path whose type ruled out opening. Each case holds the
// states that are treated alike and then splits by mode. Some branches close or reopen the file
// themselves, because the result they give tells the caller whether it is still open.
Outcome StateOutcome(kelto::CDispatchPart& file, std::u16string_view path, int32_t mode, int32_t r, bool noCheck,
                     bool fromNetwork, std::u16string& nameOutput, const CMacroValue& record,
                     int32_t* messageOutput) {
    const bool silent = State().silent;
    switch (r) {
    case 0:
        if (IsModeIn(mode, {1, 3, 11, 121})) {
            // The reading test is skipped for mode 7, which arrives as mode 1 with noCheck set,
            // and for files from the network.
            if (!noCheck && !fromNetwork) {
                CMacroValue object;
                // Passing the object rather than the path makes IsKeltoCanLoadFile judge the file
                // already open, without opening or closing it.
                object.SetObject(&file, kelto::macro_ref::kAddRef);
                if (IsPasswordProtectedConversion(file) || !IsKeltoCanLoadFile(object, 1)) {
                    return Message(kMessageCannotLoad);
                }
            }
            return Result(0);
        }
        if (mode == 2) {
            const CurrentDocumentState current = ReadCurrentDocument(file);
            if (current.embeddedOrCompanion) return Result(21);
            // 22 is given only when the target is the document's own file and that file is not
            // editable; any other existing file gives 21.
            return Result(current.sameFile && !current.editable ? 22 : 21);
        }
        if (mode == 5) return Message(0x10307dd);
        if (mode == 6) return Result(LongMember(file, u"HasPassword") != 0 ? 61 : 0);
        if (IsModeIn(mode, {22, 23, 32, 42})) return Result(21);
        return Result(0);
    case 1:
    case -13:
        if (mode == 1 || mode == 4 || mode == 21) {
            // Mode 21 tries its names in mode 121 and the others in mode 11, so the nested check
            // keeps the matching open arguments and results.
            const int32_t result = TryDocumentExtensions(file, path, mode == 21 ? 121 : 11, nameOutput, record,
                                                         messageOutput, fromNetwork);
            // Mode 21 reports 14 without a message. The others leave one pending, but if a try has
            // already reported its own, the latch drops this one, and `result` carries the try's
            // answer on.
            if (nameOutput.empty()) return mode == 21 ? Result(14) : Outcome{result, kMessageNotFoundByExtension};
            return Result(result);
        }
        if (mode == 24) return Result(14);
        // Read by TryDocumentExtensions as the sign to go on to the next name.
        if (mode == 11 || mode == 121) return Result(-10);
        // These modes accept a file that is not there yet.
        if (IsModeIn(mode, {2, 5, 22, 32, 42})) return Result(0);
        if (mode == 6) return Result(63);
        if (mode == 23) return Message(0x10307de);
        return Message(0x10307d8);
    case -1:
    case -20:
    case -21:
        if (mode == 5 || mode == 23) return Message(0x10307d4);
        if (mode == 6) return Result(63);
        return Message(0x10307d0);
    case -2:
        return mode == 6 ? Result(64) : Message(0x10307d3);
    case -3:
        return mode == 6 ? Result(64) : Message(0x1032af8);
    case -4:
        return mode == 6 ? Result(64) : Message(0x10307de);
    case -5:
        if (mode == 3) return Message(0x10307cf);
        if (mode == 5 || mode == 32) return Message(0x10307d6);
        if (mode == 6) return Result(62);
        if (mode == 23) return Result(0);
        // Result 2 makes FilerManageVldocument close the file.
        return Result(2);
    case -6:
        return Message(0x103000a);
    case -11:
        return Message(0x1030958);
    case -14:
    case -17:
        if (IsModeIn(mode, {1, 3, 11})) return Message(0x103084f);
        if (mode == 2 || mode == 42) {
            // The document can be compared only with a file that is open. If reopening fails the
            // answer is 22; otherwise 23 needs both the document's own file and that it is
            // editable.
            if (Reopen(file, path) != 0) return Result(22);
            const CurrentDocumentState current = ReadCurrentDocument(file);
            if (current.embeddedOrCompanion) return Result(22);
            return Result(current.editable && current.sameFile ? 23 : 22);
        }
        if (mode == 4) return Result(0);
        if (mode == 5) {
            CMacroValue folder;
            CMacroValue pathValue;
            SetTextValue(pathValue, path);
            // The same state arises for a folder and for a file, so the path is looked up again to
            // choose between the two messages.
            CallProcedure(u"FILEREXISTASFOLDER", &folder, CMacroArgSpec().SetValueRef(&pathValue));
            return Message(Dereferenced(folder).ToBool() ? 0x10307d6 : 0x10307e3);
        }
        if (mode == 6) return Result(-1);
        // 11 means the second open worked and the file stays open; 16 means it failed.
        if (mode == 21 || mode == 121) return Result(Reopen(file, path) != 0 ? 16 : 11);
        if (mode == 22) {
            Close(file);
            // A silent check returns the code with the file closed. Otherwise the file is opened
            // again before the message, and the caller, told by 51, has to close it.
            if (silent) return Result(kMessageOtherUser);
            static_cast<void>(Open(file, path, 0, std::nullopt));  // the file stays open for the caller
            ShowGuidanceByCode(kMessageOtherUser, nullptr);
            return Result(51);
        }
        if (mode == 24) return Result(16);
        if (mode == 32) {
            ShowGuidanceByCode(kMessageOtherUser, nullptr);
            Close(file);
            return Result(-1);
        }
        return Result(-1);
    case -15:
        if (IsModeIn(mode, {1, 3, 11, 21, 121})) {
            static_cast<void>(Reopen(file, path));  // 12 tells the caller how it stands
            return Result(12);
        }
        if (IsModeIn(mode, {2, 22, 32, 42})) return Message(0x10307e2);
        if (mode == 4 || mode == 23) return Result(0);
        if (mode == 5) return Message(0x10307e3);
        if (mode == 6) return Result(62);
        return Result(-1);
    case -16:
        if (IsModeIn(mode, {1, 3, 11, 21, 121})) {
            static_cast<void>(Reopen(file, path));  // 13 tells the caller how it stands
            return Result(13);
        }
        if (mode == 2) {
            static_cast<void>(Reopen(file, path));  // 24 tells the caller how it stands
            return Result(24);
        }
        if (IsModeIn(mode, {4, 6, 24})) return Result(0);
        if (mode == 5) return Message(0x10307dd);
        if (mode == 22 || mode == 42) {
            Close(file);
            // The same two ways as for mode 22 above: silent returns the code with the file
            // closed, otherwise 52 tells the caller to close it.
            if (silent) return Result(kMessageReadOnlyOpen);
            static_cast<void>(Open(file, path, 0, std::nullopt));  // the file stays open for the caller
            ShowGuidanceByCode(kMessageReadOnlyOpen, nullptr);
            return Result(52);
        }
        if (mode == 23) return Result(21);
        if (mode == 32) return Result(ShowErrorByCode(0x10307e6, 1) == kReadOnlyAnswerFor22 ? 22 : 23);
        return Result(-1);
    case -22:
        if (IsModeIn(mode, {3, 11, 121})) return Message(0x10307d0);
        if (mode == 5 || mode == 23) return Message(0x10307d4);
        // FilerManageVldocument closes the file for result 1, and VlDocManagementProcedure turns
        // it into a message.
        return Result(1);
    case -23:
        if (mode == 21 || mode == 121) {
            static_cast<void>(Reopen(file, path));  // 15 tells the caller how it stands
            return Result(15);
        }
        return Message(0x1030874);
    case -24:
        if (mode == 3) return Message(0x10307d8);
        if (mode == 5) return Message(0x103080d);
        return Message(0x10307d1);
    case -25:
        return Message(kMessageDriveNotReady);
    case -27:
        return Message(0x1030954);
    case -28:
        return Message(0x1030953);
    case -29:
        // No message is pending here, so the close must be asked for explicitly; the caller just
        // gets -1.
        return Outcome{-1, 0, true};
    case -33:
        return Message(0x1030955);
    default:
        // Open states without a case of their own end here, so a new state would get these general
        // messages until it is given a case.
        if (IsModeIn(mode, {1, 3, 21})) return Message(0x1030849);
        if (IsModeIn(mode, {2, 22, 42})) return Message(0x1030870);
        if (mode == 5) return Message(0x103080c);
        if (mode == 6) return Result(63);
        if (mode == 23) return Message(0x10307de);
        if (mode == 32) return Result(-1);
        return Message(0x10307ee);
    }
}

// An omitted or empty argument counts as 0.
int32_t OptionalLong(const kelto::CMacroArgs& args, uint32_t index) {
    const CMacroValue& value = Dereferenced(*args.GetItem(index));
    return kelto::IsEmptyValue(value) ? 0 : value.ToLong();
}

}  // namespace

// Creation goes through the global MacroEngine object's CreateObject. The engine and the created
// object must both exist, so callers need not test the returned pointer.
plat::ComPtr<kelto::CDispatchPart> CreateThroughMacroEngine(const char16_t* progId) {
    const plat::ComPtr<kelto::CDispatchPart> engine = GetGlobalObject(u"MacroEngine");
    RequireMember(static_cast<bool>(engine));
    CMacroValue created;
    RequireMember(CallMethodByName(*engine, u"CreateObject", &created, CMacroArgSpec().SetWide(progId)));
    plat::ComPtr<kelto::CDispatchPart> object = ObjectOf(created);
    RequireMember(static_cast<bool>(object));
    return object;
}

DispatchPtr GetVldocumentObject() {
    if (!Shared().document) Shared().document = CreateThroughMacroEngine(u"VL.Document.1");
    return Shared().document;
}

DispatchPtr GetDocumentUtility() {
    if (!Shared().utility) Shared().utility = CreateThroughMacroEngine(u"VL.DocumentUtility.1");
    return Shared().utility;
}

// The next request creates new objects; pointers already handed out keep the old ones alive until
// they are dropped.
void ReleaseSharedFileObjects() {
    Shared().document = nullptr;
    Shared().utility = nullptr;
}

// Runs one check: settles silent mode and latch, refuses an empty name, opens the file, evaluates
// the state, then reports. The file stays open unless the outcome asks for closing, so on results
// such as 0 or 21 closing is up to the caller. `nameOutput` is filled only when an extension from
// the record led to the file.
int32_t FilerManageVldocument(kelto::CDispatchPart& file, std::u16string_view path, int32_t mode,
                              std::u16string& nameOutput, const CMacroValue& nameRecord, int32_t* messageOutput,
                              bool fromNetwork) {
    CheckState& state = State();
    // A silent mode becomes its plain form here, so the code below needs to know only plain modes.
    // Modes 11 and 121 change nothing, since they run inside an outer check.
    if (mode == 1001 || mode == 1002 || (mode >= 1021 && mode <= 1024)) {
        mode -= check_mode::kSilentOffset;
        state.silent = true;
    } else if (mode != 11 && mode != 121) {
        state.silent = false;
    }
    bool noCheck = false;
    if (mode == 7) {
        mode = 1;
        noCheck = true;
    }
    // A new outer check starts a new chain; clearing the latch in the nested modes would let the
    // outer message appear as well.
    if (mode != 11 && mode != 121) state.messageLatched = false;

    const bool nameCheck = IsModeIn(mode, {1, 2, 4, 21, 22, 24, 42});
    if (nameCheck || mode == 5 || mode == 23) {
        const CMacroValue* fileName = RecordElement(nameRecord, 2);
        // Only a name that is given as text and empty is refused. A record without element 2, or
        // no record, skips this test. The file has not been touched yet, so nothing needs closing.
        if (fileName && IsTextValue(*fileName) && TextOf(*fileName).empty()) {
            const int32_t code = nameCheck ? kMessageNoName : kMessageNoNameToCreate;
            if (state.silent) return code;
            ShowGuidanceByCode(code, nullptr);
            return -1;
        }
    }

    // Open gets 0 and 1 by default, 1 and 0 for modes 2, 5, 22, 32 and 42, and 1 and 1 for modes
    // 21 and 121. For a network file the first number is replaced by 42.
    int32_t a = 0;
    int32_t b = 1;
    if (IsModeIn(mode, {2, 5, 22, 32, 42})) {
        a = 1;
        b = 0;
    } else if (mode == 21 || mode == 121) {
        a = 1;
    }
    int32_t r = 0;
    if (fromNetwork) {
        r = Open(file, path, 42, b);
    } else {
        const DispatchPtr utility = GetDocumentUtility();
        CMacroValue pathValue;
        SetTextValue(pathValue, path);
        CMacroValue pathType;
        RequireMember(
            CallMethodByName(*utility, u"CheckPathType", &pathType, CMacroArgSpec().SetValueRef(&pathValue)));
        // The path type is asked first, so an unreachable path never gets to Open. Network files
        // skip this question.
        r = Dereferenced(pathType).ToLong() == kPathTypeUnreachable ? -1 : Open(file, path, a, b);
    }

    Outcome outcome =
        StateOutcome(file, path, mode, r, noCheck, fromNetwork, nameOutput, nameRecord, messageOutput);
    // Only the first message of a chain gets through. A caller's pointer receives the code and
    // suppresses the message box; silent mode returns the code as the result; with neither, the
    // message is shown and the result stays.
    if (outcome.message != 0 && !state.messageLatched) {
        state.messageLatched = true;
        outcome.close = true;
        if (messageOutput) *messageOutput = outcome.message;
        if (state.silent) {
            outcome.result = outcome.message;
        } else if (!messageOutput) {
            // The drive message is shown only before a load and in mode 32; in other modes the
            // caller gets 2 and can choose its own message.
            if (outcome.message == kMessageDriveNotReady) {
                if (mode == check_mode::kBeforeLoad || mode == 32) ShowErrorByCode(outcome.message, 1);
                else outcome.result = 2;
            } else {
                ShowErrorByCode(outcome.message, 1);
            }
        }
    }
    // Set after the reporting, because the drive case above can still turn the result into 2.
    if (outcome.result == 1 || outcome.result == 2) outcome.close = true;
    if (outcome.close) Close(file);
    return outcome.result;
}

// Takes a file object, used as it stands, or a path, opened in the shared object if that holds
// nothing. `lowest` is the lower limit of the version, and `version` is either the exact one or
// the upper limit.
bool IsKeltoFile(const CMacroValue& value, int32_t version, bool exact, int32_t lowest) {
    const CMacroValue& given = Dereferenced(value);
    if (kelto::IsEmptyValue(given)) return false;
    DispatchPtr file = ObjectOf(given);
    bool opened = false;
    if (!file) {
        file = GetVldocumentObject();
        const std::u16string path = TextOf(given);
        const std::u16string openName = TextMember(*file, u"FullName");
        // If the shared object already has a file open, it is not disturbed: the answer comes from
        // that file when the names match and is false otherwise. `opened` stays false, so the file
        // is not closed at the end.
        if (!openName.empty()) {
            CMacroValue first;
            SetTextValue(first, openName);
            CMacroValue second;
            SetTextValue(second, path);
            CMacroValue same;
            CallProcedure(u"Exact", &same, CMacroArgSpec().SetValueRef(&first), CMacroArgSpec().SetValueRef(&second),
                          CMacroArgSpec().SetLong(2));
            if (!Dereferenced(same).ToBool()) return false;
        } else {
            opened = true;
            if (Open(*file, path, 0, 0) != 0) {
                Close(*file);
                return false;
            }
        }
    }
    const int32_t fileVersion = NativeVersionOfType(TextMember(*file, u"TYPE"));
    bool answer = fileVersion >= 0 && fileVersion >= lowest;
    // An upper limit of -1 stands for 8. With version -1 and lowest 5, a file of version 8 passes
    // and one of version 9 does not; with `exact` set, the version must be equal.
    if (answer) answer = exact ? fileVersion == version : fileVersion <= (version == -1 ? 8 : version);
    if (opened) Close(*file);
    return answer;
}

// A file object is judged as it stands and left open. A path is opened in the shared object, which
// is closed again on every way out.
bool IsKeltoCanLoadFile(const CMacroValue& value, int32_t level) {
    const CMacroValue& given = Dereferenced(value);
    if (kelto::IsEmptyValue(given)) return false;
    DispatchPtr file = ObjectOf(given);
    const bool opened = !file;
    if (opened) {
        file = GetVldocumentObject();
        if (Open(*file, TextOf(given), 0, 0) != 0) {
            Close(*file);
            return false;
        }
    }
    const bool answer = CanLoadOpenFile(*file, level);
    if (opened) Close(*file);
    return answer;
}

bool IsHtmlOriginalFile(std::u16string_view path) {
    const DispatchPtr file = GetVldocumentObject();
    bool html = false;
    if (Open(*file, path, 0, 0) == 0) {
        html = plat::EqualsNoCaseAscii<char16_t>(ConvertedApplication(*file), u"HTML");
    }
    // Closed after a failed open too, so the shared object is not left in use; a file that cannot
    // be opened counts as not HTML.
    Close(*file);
    return html;
}

void GetVlDocumentProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    result.SetObject(GetVldocumentObject().Get(), kelto::macro_ref::kAddRef);
}

void GetVlDocUtilityProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    result.SetObject(GetDocumentUtility().Get(), kelto::macro_ref::kAddRef);
}

void FilerManageVlDocumentProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const DispatchPtr file = ObjectOf(*args.GetItem(0));
    RequireMember(static_cast<bool>(file));
    const CMacroValue& given = Dereferenced(*args.GetItem(3));
    const CMacroValue none;
    // Anything other than an array counts as no record, so neither the empty-name test nor the
    // extensions apply.
    const CMacroValue& record = given.GetType() == kelto::macro_type::kArray ? given : none;
    std::u16string found;
    const int32_t checked = FilerManageVldocument(*file, TextOf(*args.GetItem(1)), OptionalLong(args, 2), found,
                                                  record, nullptr, OptionalLong(args, 4) != 0);
    // The result has two forms: a plain number, or, when an extension was added, an array with the
    // full name at 1 and the number at 2.
    if (found.empty()) {
        result.SetLong(checked);
        return;
    }
    result.MakeArray();
    kelto::MacroArray& array = *result.GetArray();
    SetTextValue(array.Slot(kelto::MacroArray::Key{1}), found);
    array.Slot(kelto::MacroArray::Key{2}).SetLong(checked);
}

// Maps operations 1, 2, 3 and 4 to modes 21, 22, 23 and 24 on the shared file object and turns the
// check's results into a few answers. Any other operation gives -1. An operation above the silent
// offset is the same one run silently.
void VlDocManagementProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    // Taken as a changeable reference, because a name found by extension is written back into the
    // caller's argument.
    CMacroValue& pathArgument = Dereferenced(*args.GetItemAt(0));
    const std::u16string path = TextOf(pathArgument);
    int32_t operation = OptionalLong(args, 1);
    const bool silent = operation > check_mode::kSilentOffset;
    if (silent) operation -= check_mode::kSilentOffset;
    const bool fromNetwork = OptionalLong(args, 3) != 0;
    const DispatchPtr shared = GetVldocumentObject();
    const int32_t silentOffset = silent ? check_mode::kSilentOffset : 0;
    std::u16string found;
    if (operation == 3) {
        const int32_t checked = FilerManageVldocument(*shared, path, 23 + silentOffset, found, CMacroValue(), nullptr,
                                                      fromNetwork);
        // Operation 3 only asks, so the file is closed whatever the answer; the check's 21 is
        // reported as 1.
        Close(*shared);
        result.SetLong(checked == 21 ? 1 : checked);
        return;
    }
    int32_t mode = 0;
    if (operation == 1) mode = 21;
    if (operation == 2) mode = 22;
    if (operation == 4) mode = 24;
    if (mode == 0) {
        result.SetLong(-1);
        return;
    }
    CMacroValue record;
    const CMacroValue& list = Dereferenced(*args.GetItem(2));
    // The caller's list becomes element 3 of a record in the form the check expects. Element 2,
    // the file part of the path, also makes the empty-name test apply.
    if ((operation == 1 || operation == 4) && list.GetType() == kelto::macro_type::kArray) {
        const FolderAndFile split = SplitFolderAndFile(path);
        record.MakeArray();
        SetTextValue(record.GetArray()->Slot(kelto::MacroArray::Key{1}), split.folder);
        SetTextValue(record.GetArray()->Slot(kelto::MacroArray::Key{2}), split.file);
        record.GetArray()->Slot(kelto::MacroArray::Key{3}).Copy(list);
    }
    const int32_t checked =
        FilerManageVldocument(*shared, path, mode + silentOffset, found, record, nullptr, fromNetwork);
    if (!found.empty()) {
        // The caller goes on with the name that exists, such as "report.ext" where it passed
        // "report".
        pathArgument.Clear();
        SetTextValue(pathArgument, found);
    }
    int32_t answer = checked;
    // Silent callers get the code itself; others see the message and get -1.
    const auto failure = [&](int32_t code) {
        if (silent) return code;
        static_cast<void>(ShowErrorByCode(code, 1));  // an information message: its answer is not asked
        return -1;
    };
    switch (checked) {
    case -1:
        break;
    case 0:
    case 11:
    case 12:
    case 13:
    case 15:
        Close(*shared);
        answer = 0;
        break;
    case 1:
        // For results 1 and 2 the check has already closed the file, so only the message is left
        // to do.
        answer = failure(0x10307d0);
        break;
    case 2:
        answer = failure(0x10307d6);
        break;
    case 14:
        // A missing file is an ordinary answer, 2, for operation 4 but a failure for operation 1.
        answer = operation == 4 ? 2 : failure(kMessageNotFoundByExtension);
        Close(*shared);
        break;
    case 16:
        Close(*shared);
        answer = 3;
        break;
    case 21:
        Close(*shared);
        answer = 1;
        break;
    case 51:
    case 52:
        // The check left the file open after its message; it is closed here, and 51 or 52 goes
        // back unchanged.
        Close(*shared);
        break;
    // Message codes from a silent check pass through unchanged.
    default:
        break;
    }
    result.SetLong(answer);
}

void IsKeltoFileProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    // Omitted numbers arrive as 0, so the upper limit of 8 applies only when -1 is passed
    // explicitly.
    result.SetBool(IsKeltoFile(*args.GetItem(0), OptionalLong(args, 1), OptionalLong(args, 2) != 0,
                               OptionalLong(args, 3)));
}

void IsKeltoCanLoadFileProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    // An omitted level arrives as 0, at which text and HTML files pass and "VL Orvin" files do
    // not.
    result.SetBool(IsKeltoCanLoadFile(*args.GetItem(0), OptionalLong(args, 1)));
}

}  // namespace klib
