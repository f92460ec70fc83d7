/*
 * Finds messages by code through one message-file object shared by the whole library, and reports
 * to the developer when a message cannot be given. The lookups pass through EnsureErrMsgFile,
 * which makes the object on first use and adds the edition's library to it. GetCodedMessage then
 * asks that object for the code and fills in placeholders; GetCodedMessageText and the macro
 * procedure build on it. The object, the library's path and the last text lines sit in one static
 * state, so a release or a later text lookup affects what earlier callers still point to.
 */
#include "library/errors/coded_message_lookup.h"

#include <string>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/frame/global_object_access.h"
#include "library/frame/host_edition.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "platform/util/message_beep.h"

namespace klib {
namespace {

constexpr char16_t kNoMessage[] = u"エラーメッセージが取得できませんでした。";
constexpr char16_t kNoMessageLibrary[] = u"エラーメッセージＤＬＬの初期設定に失敗しました";
constexpr char16_t kWrongMessageCode[] = u"メッセージ番号がずれているまたは間違っている恐れがあります";
constexpr char16_t kPlaceholdersNeeded[] = u"プレースフォルダを埋めるために引数の設定が必要です";

struct CodedMessageLookupState {
    plat::ComPtr<kelto::CDispatchPart> errMsgFile;
    std::u16string messageFilePath;  // kept when the shared object goes
    kelto::CMacroValue lines;
};

// Created on the first call, then the same instance for every function here.
CodedMessageLookupState& LookupState() {
    static CodedMessageLookupState state;
    return state;
}

// Calls the host's "DebugMsgBox" with the lines of `report`; a host without it shows nothing.
void CallDebugMsgBox(kelto::CMacroValue& report) {
    try {
        CallProcedure(u"DebugMsgBox", nullptr, kelto::CMacroArgSpec().SetArray(report.GetArray()));
    } catch (const kelto::CMacroException&) {
        // Catching the exception is not enough: without the reset the failed report would remain
        // the runtime's current error.
        kelto::ResetMacroError();
    }
}

// The object a value holds, or null.
plat::ComPtr<kelto::CDispatchPart> LookupObjectOf(const kelto::CMacroValue& value) {
    const kelto::CMacroValue& object = kelto::Dereferenced(value);
    // A value can have the object type and still hold no object, so both are tested.
    if (object.GetType() != kelto::macro_type::kObject || !object.GetObject()) return {};
    return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(object.GetObject()));
}

void AppendReportLine(kelto::CMacroValue& report, std::u16string_view line) {
    // The next key is the count plus one, which numbers the lines from 1: after two texts the
    // third line goes under key 3.
    SetTextValue(report.GetArray()->Slot(kelto::MacroArray::Key{static_cast<int32_t>(report.GetArray()->Count() + 1)}),
                 line);
}

std::u16string LookupDecimal(int32_t value) {
    const std::string digits = std::to_string(value);
    // The digits and a minus sign are plain ASCII, so widening each char gives valid UTF-16; -5
    // becomes "-5".
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

std::u16string_view EditionMessageFileName(int32_t edition) {
    // Only values above kHome and up to kSchoolUpper get the school file; an edition out of range
    // on either side falls back to the home file.
    return edition == host_edition::kHome || edition < host_edition::kHome || edition > host_edition::kSchoolUpper
               ? u"KEH_QEM.TBL"
               : u"KES_QEM.TBL";
}

bool EnsureErrMsgFile() {
    CodedMessageLookupState& state = LookupState();
    if (state.errMsgFile) return true;
    try {
        const plat::ComPtr<kelto::CDispatchPart> engine = GetGlobalObject(u"MacroEngine");
        if (!engine) return false;
        kelto::CMacroValue made;
        if (!CallMethodByName(*engine, u"CreateObject", &made, kelto::CMacroArgSpec().SetWide(u"VL.ErrorBMessage.1"))) {
            return false;
        }
        // Stored before the library is added, so the object is kept even if one of the following
        // steps raises an error.
        state.errMsgFile = LookupObjectOf(made);
        if (!state.errMsgFile) return false;
        // Worked out once. After ReleaseSharedErrMsgFile the next object is given the same path
        // without asking the application again.
        if (state.messageFilePath.empty()) {
            kelto::CMacroValue path;
            if (kelto::CDispatchPart* const application = PeekApplication()) {
                static_cast<void>(GetPropertyByName(*application, u"Path", path));
            }
            state.messageFilePath = TextOf(path) + std::u16string(EditionMessageFileName(StoredHostEdition()));
        }
        // The answer is dropped: true from this function means that the object exists, not that
        // its library was accepted or can be loaded.
        static_cast<void>(CallMethodByName(*state.errMsgFile, u"AddFile", nullptr,
                                           kelto::CMacroArgSpec().SetWide(state.messageFilePath.c_str())));
        return true;
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
        // The error may have come before or after the object was stored. If it is there, it is
        // used, and later calls return at the first test without adding the library again.
        return static_cast<bool>(state.errMsgFile);
    }
}

int32_t AddErrMsgFile(std::u16string_view name) {
    if (!EnsureErrMsgFile()) return -1;
    kelto::CMacroValue answer;
    // SetWide takes a pointer without a length, so the view is copied to get a terminated string.
    const std::u16string text(name);
    if (!CallMethodByName(*LookupState().errMsgFile, u"AddFile", &answer, kelto::CMacroArgSpec().SetWide(text.c_str()))) {
        return -1;
    }
    // The object answers with an add_file_result value, 0 to 2, so -1 stays distinct as the sign
    // that it could not be reached.
    return kelto::Dereferenced(answer).ToLong();
}

void ReleaseSharedErrMsgFile() {
    LookupState().errMsgFile.Reset();
    // A pointer handed out earlier by GetCodedMessageText still points to this value, but finds it
    // empty from here on.
    LookupState().lines.Clear();
}

const kelto::CMacroValue* AsArrayArgument(const kelto::CMacroValue* argument) {
    if (!argument) return nullptr;
    const kelto::CMacroValue& value = kelto::Dereferenced(*argument);
    return value.GetType() == kelto::macro_type::kArray && value.GetArray() ? &value : nullptr;
}

void ReportMessageFailure(int32_t code, std::u16string_view text1, std::u16string_view text2) {
    kelto::CMacroValue report;
    report.MakeArray();
    AppendReportLine(report, text1);
    AppendReportLine(report, text2);
    AppendReportLine(report, u"表示しようとしたエラー番号は【" + LookupDecimal(code) + u"】です。");
    CallDebugMsgBox(report);
}

// Each failure gets its own report: no message-file object, no message for the code, or
// placeholders needed but not passed. A non-null placeholders argument must hold an array, as
// AsArrayArgument ensures, because its array is used without a test.
plat::ComPtr<kelto::CDispatchPart> GetCodedMessage(int32_t code, const kelto::CMacroValue* placeholders) {
    if (!EnsureErrMsgFile()) {
        ReportMessageFailure(code, kNoMessage, kNoMessageLibrary);
        return nullptr;
    }
    kelto::CMacroValue found;
    static_cast<void>(CallMethodByName(*LookupState().errMsgFile, u"GetErrorMessage", &found,
                                       kelto::CMacroArgSpec().SetLong(code)));
    plat::ComPtr<kelto::CDispatchPart> message = LookupObjectOf(found);
    if (!message) {
        ReportMessageFailure(code, kNoMessage, kWrongMessageCode);
        return nullptr;
    }
    kelto::CMacroValue count;
    // A message that needs no values, or whose count cannot be read, is given as it is and any
    // placeholders passed are ignored.
    if (!GetPropertyByName(*message, u"PlaceFolderCount", count) || count.ToLong() == 0) return message;
    if (placeholders) {
        static_cast<void>(PutPropertyByName(*message, u"PlaceFolder", kelto::CMacroArgSpec().SetArray(placeholders->GetArray())));
        return message;
    }
    kelto::CMacroValue report;
    report.MakeArray();
    AppendReportLine(report, kPlaceholdersNeeded);
    kelto::CMacroValue lines;
    // The message's own lines are added so that the developer can see which text lacks its values;
    // without them the report has only its first line.
    if (GetPropertyByName(*message, u"Message", lines) && lines.GetType() == kelto::macro_type::kArray) {
        lines.GetArray()->ForEach([&](const kelto::MacroArray::Key&, const kelto::CMacroValue& line) {
            AppendReportLine(report, TextOf(line));
        });
    }
    CallDebugMsgBox(report);
    plat::MessageBeep();
    return nullptr;
}

const kelto::CMacroValue* GetCodedMessageText(int32_t code, const kelto::CMacroValue* placeholders) {
    const plat::ComPtr<kelto::CDispatchPart> message = GetCodedMessage(code, placeholders);
    if (!message) return nullptr;
    // The lines are kept in the shared state because the message object is let go on return. A
    // caller must copy what it needs before the next lookup of a text.
    kelto::CMacroValue& lines = LookupState().lines;
    lines.Clear();
    if (!GetPropertyByName(*message, u"Message", lines)) return nullptr;
    return &lines;
}

void ErrorMessageProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t code = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    // The second argument is optional, and one that is not an array is treated like a missing one.
    const kelto::CMacroValue* placeholders = AsArrayArgument(args.GetCount() > 1 ? args.GetItem(1) : nullptr);
    const plat::ComPtr<kelto::CDispatchPart> message = GetCodedMessage(code, placeholders);
    result.Clear();
    if (message) {
        result.SetObject(message.Get(), kelto::macro_ref::kAddRef);
    } else {
        // The result has the object type on both paths, so a failed lookup gives Nothing and not
        // the empty value.
        result.SetNothing(kelto::macro_type::kObject);
    }
}

}  // namespace klib
