/*
 * Brings a file into the host's current document and turns the control's raw answer into one load
 * result. The request is read first, then a file object is obtained or taken over, checked for its
 * converter and its password, and a load mode is chosen before the document is touched. The
 * document's own method does the reading; the steps after it set the caption, the recent file list
 * and the tool boxes from what was loaded. The file object is shared by all these steps, and a
 * scope guard closes it when an error passes out midway.
 */
#include "library/file/file_load.h"

#include <string>
#include <utility>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/macro_object.h"
#include "library/file/load_record.h"
#include "library/file/load_services.h"
#include "library/file/macro_value_reading.h"
#include "library/file/save_type_list.h"
#include "library/file/save_types.h"
#include "library/file/url_box.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/messages/coded_message_box.h"
#include "library/startup/start_flags.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

// Bit tested in xvlFileSystemInfo. When it is set, the load mode of the request is overwritten
// with 1 before the final mode is decided.
constexpr int32_t kFileSystemKeptCopy = 0x10;
// Key asked of GetGrayoutQueue; a non-zero answer forces the HTML read type to 2.
constexpr int32_t kGrayoutHtmlAsText = 0xe5;
constexpr int32_t kHtmlReadAsText = 2;
// Apart from being handed to the control, this mode makes the window caption numbered after a
// plain load.
constexpr int32_t kLoadModeAsCopy = 3;
constexpr int32_t kLoadModeNormal = 4;
constexpr int32_t kFormatInitialized = 7;
constexpr int32_t kAutoMacroOnLoad = 5;

// The property readers below go through here, so a failed read raises at once and no caller works
// on an empty value.
void GetProperty(kelto::CDispatchPart& object, const char16_t* name, CMacroValue& result) {
    RequireMember(GetPropertyByName(object, name, result));
}

int32_t LongProperty(kelto::CDispatchPart& object, const char16_t* name) {
    CMacroValue held;
    GetProperty(object, name, held);
    return held.ToLong();
}

std::u16string TextProperty(kelto::CDispatchPart& object, const char16_t* name) {
    CMacroValue held;
    GetProperty(object, name, held);
    return TextOf(held);
}

void CallMethod(kelto::CDispatchPart& object, const char16_t* name) {
    RequireMember(CallMethodByName(object, name, nullptr));
}

// A file of a later version of the word processor: its converter reports the application and
// a major version above 8.
bool IsLaterVersion(kelto::CDispatchPart& fileObject) {
    // The property may hold a reference to the array, hence the dereference. Anything but an array
    // counts as not later, and so does an array lacking one of the two keys. A major version of 8
    // gives false, 9 gives true.
    CMacroValue info;
    GetProperty(fileObject, u"xvlBeforeConvertType", info);
    const CMacroValue& array = Dereferenced(info);
    if (array.GetType() != kelto::macro_type::kArray || !array.GetArray()) return false;
    const CMacroValue* application = array.GetArray()->Find(kelto::MacroArray::Key{std::u16string(u"APPLICATION")});
    const CMacroValue* major = array.GetArray()->Find(kelto::MacroArray::Key{std::u16string(u"MAJOR")});
    return application && major && TextOf(*application) == u"VL Kelto" && Dereferenced(*major).ToLong() > 8;
}

bool IsNewerOrBackupDocument(kelto::CDispatchPart& fileObject) {
    // The name is tested first, so the converter's information is not read for a file already
    // known as a backup.
    return IsBackupFileName(TextProperty(fileObject, u"FullName")) || IsLaterVersion(fileObject);
}

// True when the converter that the opened file needs is switched off.
bool ConverterDisabled(kelto::CDispatchPart& fileObject) {
    // The procedure takes its argument by reference, so the object is wrapped in a value that adds
    // a reference of its own; the caller's pointer stays valid afterwards.
    CMacroValue object;
    object.SetObject(&fileObject, kelto::macro_ref::kAddRef);
    CMacroValue disabled;
    CallProcedure(u"FILERCONVERTERDISABLED", &disabled, CMacroArgSpec().SetValueRef(&object));
    return Dereferenced(disabled).ToBool();
}

// Closes the file object on a way out that raised before the load closed it itself.
class FileObjectCloser {
public:
    // Shares ownership with the caller: the load goes on using its own pointer while the guard
    // keeps another.
    void Hold(DispatchPtr object) { object_ = std::move(object); }
    // Drops the reference without calling Close, for an object that something else has closed
    // already.
    void Release() { object_ = nullptr; }
    void Close() {
        // The member is emptied before the call, so if Close raises here the destructor finds
        // nothing and does not close a second time. With nothing held this does nothing.
        if (DispatchPtr object = std::move(object_)) CallMethod(*object, u"Close");
    }
    // Only an error that passes out of the load leaves the object held: the error passing on
    // is the one to report, so a failing Close here is dropped.
    ~FileObjectCloser() {
        if (!object_) return;
        try {
            (void)CallMethodByName(*object_, u"Close", nullptr);
        } catch (const kelto::CMacroException&) {
        }
    }

private:
    DispatchPtr object_;
};

// A code goes either to the caller's output or to a message box, not to both, so a caller that
// passes an output stays in charge of what the user sees.
void Report(int32_t code, int32_t* messageOutput) {
    if (messageOutput) {
        *messageOutput = code;
    } else {
        ShowErrorByCode(code, 1);
    }
}

}  // namespace

// Exits taken before the closer holds the file object leave it as it is; later ones must close it,
// release it or let the guard do so. Keep that in mind when adding a return.
int32_t FilerNewLoad(const CMacroValue& value, int32_t* messageOutput, int32_t mode, int32_t fromNetwork,
                     int16_t htmlReadType) {
    const bool network = fromNetwork != 0;
    const DispatchPtr window = GetGlobalObject(u"Window");
    const DispatchPtr document = GetGlobalObject(u"Document");
    if (!window || !document) return load_result::kNoWindow;
    CMacroValue flag;
    GetProperty(*window, u"RunEmbedded", flag);
    const bool runEmbedded = flag.ToBool();
    GetProperty(*document, u"xvlQAM", flag);
    const bool companion = flag.ToBool();
    // Either state selects LoadCopy instead of Load further down, while the second alone also
    // keeps the caption from being changed. Both are read before the load, so a later change to
    // xvlQAM does not affect this run.
    const bool embedded = runEmbedded || companion;

    const uint16_t editToolMode = TakeEditToolMode();
    // In this case no file object is created here, and the document's information is replaced from
    // the path alone.
    const bool replace = (editToolMode & edit_tool::kNewWindow) != 0;

    LoadRequest request;
    ReadLoadRequest(value, request);
    DispatchPtr fileObject = ObjectOf(request.fileObject);
    CMacroValue recentCopy;
    // A record's entry for the recent list is prepared now from the record itself; a plain path
    // gets its entry after the load, when the path and code set have been completed.
    if (request.fromRecord) {
        const std::u16string fullName = fileObject ? TextProperty(*fileObject, u"FullName") : std::u16string();
        RecentCopyOfRecord(value, fullName, recentCopy);
    }
    bool recentFromPath = !request.fromRecord;

    FileObjectCloser closer;
    // A file object supplied by the record is used as it is. Otherwise one is fetched and the
    // check procedure is run on it with the path; a non-zero answer ends the load and is returned
    // unchanged.
    if (!fileObject && !replace) {
        CMacroValue shared;
        CallProcedure(u"GETVLDOCUMENT", &shared);
        CMacroValue check;
        CMacroValue path;
        SetTextValue(path, request.path);
        CallProcedure(u"FILERMANAGEVLDOCUMENT", &check, CMacroArgSpec().SetValueRef(&shared),
                      CMacroArgSpec().SetValueRef(&path), CMacroArgSpec().SetLong(3), CMacroArgSpec(),
                      CMacroArgSpec().SetBool(network));
        const int32_t checked = Dereferenced(check).ToLong();
        if (checked != 0) return checked;
        fileObject = ObjectOf(shared);
        RequireMember(static_cast<bool>(fileObject));
        // For example, 0x12 contains the bit 0x10 and sets mode 1, while 0x02 leaves the requested
        // mode alone.
        if ((LongProperty(*fileObject, u"xvlFileSystemInfo") & kFileSystemKeptCopy) != 0) request.loadMode = 1;
        recentFromPath = true;
    }
    // The pointer may be null here when the information is being replaced, which makes the later
    // Close a no-op.
    closer.Hold(fileObject);
    // Set before the template tests below, which treat a template with form 0 differently from one
    // with form 1.
    if (editToolMode != 0) request.form = 1;
    // A record may bring an object without a path, yet the recent list and the replacing call need
    // one.
    if (request.path.empty() && fileObject) request.path = TextProperty(*fileObject, u"FullName");

    // A network load skips this check. The refusal code goes to the output when there is one, and
    // the result alone tells the other callers.
    if (!network && fileObject && ConverterDisabled(*fileObject)) {
        closer.Close();
        if (messageOutput) *messageOutput = load_message::kConverterOff;
        return load_result::kNotConverted;
    }
    // Stays false for a network load or without a file object. The word is searched with its exact
    // case anywhere in the type name.
    bool isTemplate = false;
    if (fileObject && !network) {
        const std::u16string type = TextProperty(*fileObject, u"TYPE");
        isTemplate = type.size() >= 8 && type.find(u"Template") != std::u16string::npos;
    }

    std::u16string password;
    if (!network && fileObject) {
        // A password in the request is used as it stands, even an empty one, and the query is then
        // skipped.
        if (request.password) {
            password = *request.password;
        } else {
            CMacroValue answer;
            CMacroValue object;
            object.SetObject(fileObject.Get(), kelto::macro_ref::kAddRef);
            CallProcedure(u"FILERMANAGEPASSWORD", &answer, CMacroArgSpec().SetValueRef(&object));
            // The query answers with text when a password was settled, so an empty text still goes
            // on to the load; another kind of value ends it.
            if (!IsTextValue(answer)) {
                closer.Release();  // the password query closed it
                return load_result::kNoPassword;
            }
            password = TextOf(answer);
        }
    }

    // The decision is made from plain values gathered here, so everything that can change the
    // mode, including the kept-copy bit above, must be settled before this point.
    LoadModeInputs inputs;
    inputs.loadMode = request.loadMode;
    inputs.modeArgument = mode;
    inputs.editTool = editToolMode != 0;
    inputs.messageOutput = messageOutput != nullptr;
    inputs.fromNetwork = network;
    inputs.hasFileObject = static_cast<bool>(fileObject);
    // The null test comes first because the check reads properties of the object.
    inputs.newerOrBackup = fileObject && IsNewerOrBackupDocument(*fileObject);
    const LoadModeDecision decision = DecideLoadMode(inputs);
    // Shown even when the caller takes the error code, since guidance is not an error.
    if (decision.backupGuidance) ShowGuidanceByCode(load_message::kLoadedAsCopy, nullptr);
    const int32_t loadMode = decision.mode;

    // Must be written before the load, which reads the document under this setting.
    if (htmlReadType != -1) {
        RequireMember(PutPropertyByName(*document, u"xvlHtmlReadType", CMacroArgSpec().SetLong(htmlReadType)));
    }
    if (const DispatchPtr status = GetGlobalObject(u"KeltoStatus")) {
        CMacroValue grayout;
        RequireMember(
            CallMethodByName(*status, u"GetGrayoutQueue", &grayout, CMacroArgSpec().SetLong(kGrayoutHtmlAsText)));
        // Written after the caller's own value, so it wins: with htmlReadType 1 and a non-zero
        // answer the property ends up as 2.
        if (grayout.ToLong() != 0) {
            RequireMember(PutPropertyByName(*document, u"xvlHtmlReadType", CMacroArgSpec().SetLong(kHtmlReadAsText)));
        }
    }
    // A forced load of a read-only file in normal mode tells the user so. A template with form 0
    // is left out, but the same template with form 1 gets the guidance.
    if (!network && fileObject && loadMode == kLoadModeNormal && LongProperty(*fileObject, u"ReadOnly") != 0 &&
        request.forced != 0 && (!isTemplate || request.form != 0)) {
        ShowGuidanceByCode(load_message::kReadOnlyForced, nullptr);
    }

    // Declared outside the condition so that it spans the load; a network load leaves it unbegun.
    ScopedFileWait wait;
    if (!network) wait.Begin();
    // This is not the final Close: the object still serves as the source of the load below and is
    // closed after it.
    if (fileObject) CallMethod(*fileObject, u"xvlDocClose");
    // Filled in after the request is read and before both the load and the recent list entry,
    // which therefore see the same code set.
    if (request.textCodeSet.empty()) request.textCodeSet = GetDefaultLoadCodeName();
    if (fileObject) {
        const DispatchPtr application = GetApplication();
        RequireMember(static_cast<bool>(application));
        CMacroValue workPlace;
        GetProperty(*application, u"WorkPlace", workPlace);
        const DispatchPtr place = ObjectOf(workPlace);
        RequireMember(static_cast<bool>(place));
        CallMethod(*place, u"Dispel");
    }

    CMacroValue loaded;
    CMacroValue path;
    SetTextValue(path, request.path);
    // This way takes the path and the mode; password, load type and code set play no part in it.
    if (replace) {
        RequireMember(CallMethodByName(*document, u"xvlReplaceDocumentInformation", &loaded,
                                       CMacroArgSpec().SetValueRef(&path), CMacroArgSpec(),
                                       CMacroArgSpec().SetLong(loadMode)));
    } else {
        CMacroValue source;
        // The opened object is preferred, since it has passed the checks above. The path is the
        // source when there is none.
        if (fileObject) {
            source.SetObject(fileObject.Get(), kelto::macro_ref::kAddRef);
        } else {
            source.Copy(path);
        }
        CMacroValue loadType;
        // A non-empty type name wins over the numeric code; a missing or empty name falls back to
        // the code.
        if (request.loadTypeName && !request.loadTypeName->empty()) {
            SetTextValue(loadType, *request.loadTypeName);
        } else {
            loadType.SetLong(request.loadTypeCode);
        }
        CMacroValue passwordText;
        SetTextValue(passwordText, password);
        CMacroValue codeSet;
        SetTextValue(codeSet, request.textCodeSet);
        // Both methods take the same nine arguments in the same order, so only the method name
        // depends on the embedded state.
        RequireMember(CallMethodByName(*document, embedded ? u"LoadCopy" : u"Load", &loaded,
                                       CMacroArgSpec().SetValueRef(&source), CMacroArgSpec().SetValueRef(&passwordText),
                                       CMacroArgSpec().SetValueRef(&loadType), CMacroArgSpec().SetValueRef(&codeSet),
                                       CMacroArgSpec().SetLong(request.form), CMacroArgSpec().SetLong(request.fast),
                                       CMacroArgSpec().SetLong(request.forced), CMacroArgSpec().SetLong(loadMode),
                                       CMacroArgSpec().SetBool(0)));
    }
    int32_t r = Dereferenced(loaded).ToLong();
    // The raw answer is stored first; the branches below replace it where a more telling message
    // code exists.
    if (messageOutput) *messageOutput = r;
    wait.End();

    // Example: 0x8003 becomes 3 with the partly-read message reported, and 3 then counts as
    // loaded. The upper limit keeps a larger code such as 0x18003 whole, although it has the same
    // bit.
    if ((r & load_result::kPartlyReadBit) != 0 && r < 0xFFFF) {
        r &= ~load_result::kPartlyReadBit;
        Report(load_message::kPartlyRead, messageOutput);
    }
    // Answers 0 to 19 all mean that the document is in the window, with or without a notice.
    if (r >= 0 && r <= 19) {
        if (editToolMode != 0) RequireMember(PutPropertyByName(*document, u"xvlQAM", CMacroArgSpec().SetBool(1)));
        // An answer such as 3 gives a numbered caption at once. With 0 or 10 the mode decides:
        // mode 3 gives true and mode 4 false, except that a template with form 0 stays unnumbered
        // in either mode.
        bool numbered = r != 0 && r != 10;
        if (!numbered) numbered = (isTemplate && request.form == 0) ? false : loadMode == kLoadModeAsCopy;
        std::u16string name;
        // The name is taken from the full name in the document's information, split by the utility
        // object; its last part is the file name.
        if (network) {
            CMacroValue information;
            GetProperty(*document, u"Information", information);
            const DispatchPtr info = ObjectOf(information);
            RequireMember(static_cast<bool>(info));
            CMacroValue utility;
            CallProcedure(u"GETVLDOCUTILITY", &utility);
            const DispatchPtr utilityObject = ObjectOf(utility);
            RequireMember(static_cast<bool>(utilityObject));
            CMacroValue fullName;
            SetTextValue(fullName, TextProperty(*info, u"FullName"));
            CMacroValue parts;
            RequireMember(
                CallMethodByName(*utilityObject, u"GetPathArray", &parts, CMacroArgSpec().SetValueRef(&fullName)));
            const CMacroValue& array = Dereferenced(parts);
            if (array.GetType() == kelto::macro_type::kArray && array.GetArray()) {
                const kelto::CMacroValue* last = nullptr;
                // Visiting all items leaves the pointer on the last one. It points into the array
                // held by parts, so the text is copied out before that value goes away; an empty
                // array leaves the name empty.
                array.GetArray()->ForEach(
                    [&](const kelto::MacroArray::Key&, const CMacroValue& item) { last = &item; });
                if (last) name = TextOf(*last);
            }
        } else {
            name = TextProperty(*document, u"Name");
        }
        if (editToolMode == 0 && !companion) SetWindowCaption(name, numbered, false);
        // Answers 10 to 19 carry a notice. A caller with an output gets the code there instead of
        // this message.
        if (r >= 10 && !messageOutput) ShowErrorByCode(load_message::kLoadedWithNotice, 1);
        // The success answers are folded into 0, which the steps below and the callers test for.
        r = load_result::kLoaded;
    } else if (r == 20) {
        // The control's 20 shares its result with the switched-off converter; the message code in
        // the output tells the two apart.
        r = load_result::kNotConverted;
        if (messageOutput) *messageOutput = load_message::kNotConverted;
    } else if (!messageOutput) {
        // Other codes are returned unchanged, and a caller with an output already has them from
        // the assignment after the load.
        ShowErrorByCode(r, 1);
    }

    // Unlike the destructor, this lets an error from Close pass on, as no earlier error is under
    // way.
    closer.Close();
    if (network) CallProcedure(u"KELTO_KILLDIALUPCONNECT", nullptr);

    if (r == load_result::kLoaded) {
        if (editToolMode == 0) {
            // The entry is built from the completed request, so a path filled in from the object
            // is included.
            if (recentFromPath) RecentCopyOfPath(request, recentCopy);
            CallProcedure(u"KELTOINSERTFILELIST", nullptr, CMacroArgSpec().SetValueRef(&recentCopy));
        }
        // The screen and tool box updates are skipped for a network load.
        if (!network) {
            CallProcedure(u"CHANGETBX_SCREENMODE", nullptr);
            CallProcedure(u"CHANGETBX_SCREENTYPE", nullptr);
            CallProcedure(u"SETTBXCTRLTABLE_PARASTYLE", nullptr);
            UpdateUrlBox();
            CallProcedure(u"DIZEZ_HLINKCHECKGRAYOUT", nullptr);
            // Asked of the document after the load, so it is the type actually loaded and not the
            // one requested.
            const int32_t type = TypeCodeFromName(TextProperty(*document, u"TYPE"));
            if (type != type_code::kText) {
                // The automatic macro runs for native documents from version 5 on.
                if (IsNativeType(type) && type != 30 && type != 40 && editToolMode == 0) {
                    CallProcedure(u"KELTO_EXECUTEAUTOMACRO", nullptr, CMacroArgSpec().SetLong(kAutoMacroOnLoad));
                }
                // Set for the other non-text types too, whether or not the automatic macro ran.
                RequireMember(
                    PutPropertyByName(*window, u"FormatInitialized", CMacroArgSpec().SetLong(kFormatInitialized)));
            }
        }
    }
    // These two run after a failed load as well; the early returns above do not reach them.
    CallProcedure(u"SUMMARIZEPRESEARCH", nullptr, CMacroArgSpec().SetLong(1), CMacroArgSpec().SetLong(0));
    CallProcedure(u"SGMLPRESEARCH", nullptr, CMacroArgSpec().SetLong(1));
    return r;
}

void FilerNewLoadProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    // Without an output the load shows its own error messages, and the macro receives just the
    // result.
    result.SetLong(FilerNewLoad(*args.GetItem(0), nullptr, -1, 0, -1));
}

}  // namespace klib
