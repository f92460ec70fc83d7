/*
 * Shows a coded message and turns the pressed button into an answer and a query result. GetMsgArg
 * fetches the message object and fills one shared dictionary with title, text, help and buttons.
 * ShowCodedMessage then either answers silently while a macro runs or hands a copy of that
 * dictionary to the dialog, and maps the button position back to an identifier through the message
 * object. The procedures at the end only unpack macro arguments for these two functions and for
 * the guidance text. Host failures along the way are caught as macro exceptions and mostly become
 * "not shown".
 */
#include "library/messages/coded_message_box.h"

#include <string>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/errors/coded_message_lookup.h"
#include "library/frame/document_object_call.h"
#include "library/frame/global_object_access.h"
#include "library/frame/host_edition.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_execution.h"
#include "library/frame/macro_text_value.h"
#include "library/messages/fixed_answer_codes.h"
#include "library/messages/message_box_state.h"
#include "library/messages/message_dialog.h"
#include "library/messages/message_dialog_hooks.h"

namespace klib {
namespace {

using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

// Answered with 6 in the silent branch of ShowCodedMessage, whatever its default button is, and
// without touching the query result.
constexpr uint32_t kAlwaysSixCode = 0x01030872;
// Button identifiers that StoreAnswerQueryResult tells apart.
constexpr int32_t kAnswerCancel = 4;
constexpr int32_t kAnswerGoOn = 5;
constexpr int32_t kAnswerNo = 6;

// Both members describe the message last built by GetMsgArg. The count is kept beside the
// dictionary because ShowCodedMessage needs it to know whether a third button exists.
struct CodedMessageState {
    CMacroValue dictionary;
    int32_t buttonCount = 0;
};

CodedMessageState& TheCodedMessageState() {
    static CodedMessageState state;
    return state;
}

// The dictionary must already have been made an array; the reference points into that array, so it
// must not be kept past a Clear.
CMacroValue& DictionarySlot(CMacroValue& dictionary, const char16_t* key) {
    return dictionary.GetArray()->Slot(MacroArray::Key{std::u16string(key)});
}

// The long a member of the message gives, or nullopt when it gives the empty value.
std::optional<int32_t> MessageLong(kelto::CDispatchPart& message, const char16_t* name, std::initializer_list<int32_t> arguments) {
    // The number of arguments picks the kind of access: none reads a plain property, one an
    // indexed property, and two call a method. A member that is not found counts like an empty
    // value, so callers can supply their own default.
    CMacroValue value;
    bool found = false;
    if (arguments.size() == 0) {
        found = GetPropertyByName(message, name, value);
    } else if (arguments.size() == 1) {
        found = GetPropertyByName(message, name, value, CMacroArgSpec().SetLong(*arguments.begin()));
    } else {
        found = CallMethodByName(message, name, &value, CMacroArgSpec().SetLong(*arguments.begin()),
                                 CMacroArgSpec().SetLong(*(arguments.begin() + 1)));
    }
    const CMacroValue& plain = kelto::Dereferenced(value);
    if (!found || plain.GetType() == kelto::macro_type::kEmpty) return std::nullopt;
    return plain.ToLong();
}

// Buttons count from 1 within their set; 0 stands for a button without an identifier.
int32_t ButtonIdOf(kelto::CDispatchPart& message, int32_t button, int32_t set) {
    return MessageLong(message, u"GetButtonID", {button, set}).value_or(0);
}

// One visible control of the two is enough. Each has its own try, so a failure on "F1_5" is reset
// and "F1_10" is still asked.
bool FunctionKeysVisible() {
    const DispatchPtr statusBar = GetGlobalObject(u"StatusBar");
    if (!statusBar) return false;
    for (const char16_t* name : {u"F1_5", u"F1_10"}) {
        try {
            CMacroValue control;
            if (!CallMethodByName(*statusBar, u"Controls", &control, CMacroArgSpec().SetWide(name))) continue;
            const CMacroValue& object = kelto::Dereferenced(control);
            if (object.GetType() != kelto::macro_type::kObject || !object.GetObject()) continue;
            const DispatchPtr part = kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(object.GetObject()));
            CMacroValue visible;
            if (part && GetPropertyByName(*part, u"Visible", visible) && visible.ToBool()) return true;
        } catch (const kelto::CMacroException&) {
            kelto::ResetMacroError();
        }
    }
    return false;
}

// A host without the macro count runs no macro.
bool MessageExecuting() {
    // Asked first, so that inside a document object's member the host's macro count is not needed.
    if (IsInDocumentObjectCall()) return true;
    try {
        return MacroExecuting();
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
        return false;
    }
}

void ReportCodedMessageException(int32_t code) {
    kelto::ResetMacroError();
    ReportMessageFailure(code, u"GetMsgArg()内で例外が発生したため", u"エラーメッセージが取得できませんでした。");
}

// The query result an answer leaves.
void StoreAnswerQueryResult(int32_t answer, int32_t defaultId, int32_t thirdId) {
    // Maps 5 to 0, 4 to 5 and "not shown" to 1. An answer of 6 normally gives 5, but gives 0 when
    // the first button is 5 and the third is 4, because there 4 is the button that stands for 5.
    // Any other answer, such as 1, leaves the stored result as it was.
    if (answer == kAnswerGoOn) {
        SetQueryResult(0);
    } else if (answer == kAnswerNo) {
        SetQueryResult(defaultId == kAnswerGoOn && thirdId == kAnswerCancel ? 0 : 5);
    } else if (answer == kAnswerCancel) {
        SetQueryResult(5);
    } else if (answer == kMessageNotShown) {
        SetQueryResult(1);
    }
}

// A missing argument is passed on as null, so GetItem is not called beyond the count.
const CMacroValue* PlaceholderArgument(const kelto::CMacroArgs& args, uint32_t k) {
    return AsArrayArgument(k < args.GetCount() ? args.GetItem(k) : nullptr);
}

// A missing argument and an empty one both read as 0; for the button set, that 0 is then passed on
// as the set asked for.
int32_t OptionalLongArgument(const kelto::CMacroArgs& args, uint32_t k) {
    if (k >= args.GetCount()) return 0;
    const CMacroValue& value = kelto::Dereferenced(*args.GetItem(k));
    return value.GetType() == kelto::macro_type::kEmpty ? 0 : value.ToLong();
}

using CodedShow = int32_t (*)(int32_t, const CMacroValue*, int32_t, int32_t);

void MsgBoxProcedure(kelto::CMacroArgs& args, CMacroValue& result, CodedShow show) {
    const int32_t code = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    // The last argument is reduced to 0 or 1 by the comparison; only zero or non-zero matters to
    // the callee.
    result.SetLong(show(code, PlaceholderArgument(args, 1), OptionalLongArgument(args, 2), OptionalLongArgument(args, 3) != 0));
}

void TvlMsgBoxProcedure(kelto::CMacroArgs& args, CMacroValue& result, CodedShow show) {
    const int32_t code = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    // Here the button set comes second and the placeholders third, the reverse of MsgBoxProcedure,
    // and closing the dialog without a button is always allowed.
    result.SetLong(show(code, PlaceholderArgument(args, 2), OptionalLongArgument(args, 1), 0));
}

}  // namespace

// On success the result points into the shared state and `message` stays set, since the caller
// needs it to look up button identifiers. On null, `message` is null too. `usedSet` may differ
// from `buttonSet`, and identifiers must be asked for with `usedSet`, or they would belong to
// other buttons than those shown.
const CMacroValue* GetMsgArg(int32_t code, const CMacroValue* placeholders, int32_t buttonSet, DispatchPtr& message,
                             int32_t& usedSet) {
    message = GetCodedMessage(code, placeholders);
    if (!message) return nullptr;
    CodedMessageState& state = TheCodedMessageState();
    CMacroValue& dictionary = state.dictionary;
    try {
        // Cleared before being filled, so optional entries such as "helpfile" do not linger from
        // the message before.
        dictionary.Clear();
        dictionary.MakeArray();
        const bool home = StoredHostEdition() == host_edition::kHome;
        SetTextValue(DictionarySlot(dictionary, u"title"), home ? u"KeltoZove" : u"KeltoGlimt");
        DictionarySlot(dictionary, u"type").SetLong(MessageLong(*message, u"Type", {}).value_or(0));
        CMacroValue lines;
        static_cast<void>(GetPropertyByName(*message, u"Message", lines));
        DictionarySlot(dictionary, u"message").Copy(lines);
        const int32_t helpId = MessageLong(*message, u"HelpContextID", {}).value_or(0);
        // Without a help context the three help entries are left out altogether.
        if (helpId != 0) {
            CMacroValue file;
            CMacroValue window;
            static_cast<void>(GetPropertyByName(*message, u"HelpFileName", file));
            static_cast<void>(GetPropertyByName(*message, u"HelpWindowName", window));
            std::u16string help = TextOf(file);
            // The window name is joined to the file with ">": file "a" and window "b" give "a>b".
            // An absent or empty window leaves the file name alone.
            if (IsTextValue(window) && !TextOf(window).empty()) help += u">" + TextOf(window);
            SetTextValue(DictionarySlot(dictionary, u"helpfile"), help);
            DictionarySlot(dictionary, u"helpID").SetLong(helpId);
            DictionarySlot(dictionary, u"helpCmd").SetLong(1);
        }
        CMacroValue& buttons = DictionarySlot(dictionary, u"button");
        buttons.MakeArray();
        // This set is made up here and not read from the message: one button whose caption and key
        // depend on the edition. It returns early because the message has no captions, focus or
        // identifiers to ask for under this set.
        if (buttonSet == kConfirmButtonSet) {
            CMacroValue& only = buttons.GetArray()->Slot(MacroArray::Key{1});
            only.MakeArray();
            SetTextValue(only.GetArray()->Slot(MacroArray::Key{1}), home ? u"確認" : u"OK");
            SetTextValue(only.GetArray()->Slot(MacroArray::Key{2}), home ? u"C" : u"");
            state.buttonCount = 1;
            usedSet = kConfirmButtonSet;
            DictionarySlot(dictionary, u"default").SetLong(1);
            return &dictionary;
        }
        usedSet = buttonSet;
        CMacroValue captions;
        static_cast<void>(GetPropertyByName(*message, u"Buttons", captions, CMacroArgSpec().SetLong(buttonSet)));
        // A set without captions falls back to set 1. An omitted set arrives as 0, so it also ends
        // here when the message has no captions for 0. `usedSet` is changed before the second
        // read, so focus and identifiers follow the same set.
        if (kelto::Dereferenced(captions).GetType() != kelto::macro_type::kArray) {
            usedSet = 1;
            captions.Clear();
            static_cast<void>(GetPropertyByName(*message, u"Buttons", captions, CMacroArgSpec().SetLong(1)));
        }
        int32_t count = 0;
        const CMacroValue& list = kelto::Dereferenced(captions);
        if (list.GetType() == kelto::macro_type::kArray && list.GetArray()) {
            list.GetArray()->ForEach([&](const MacroArray::Key&, const CMacroValue& caption) {
                // The first character of a caption is its key and the rest its label: "YYes" gives
                // label "Yes" in slot 1 and key "Y" in slot 2. An empty caption gives two empty
                // texts; the check is needed because substr(1) on an empty text throws. It still
                // takes a position, so the numbering matches the message's own buttons.
                const std::u16string text = TextOf(caption);
                CMacroValue& entry = buttons.GetArray()->Slot(MacroArray::Key{++count});
                entry.MakeArray();
                SetTextValue(entry.GetArray()->Slot(MacroArray::Key{1}), text.empty() ? u"" : std::u16string_view(text).substr(1));
                SetTextValue(entry.GetArray()->Slot(MacroArray::Key{2}), std::u16string_view(text).substr(0, text.empty() ? 0 : 1));
            });
        }
        state.buttonCount = count;
        // The focus is asked for the set really used; without a value it is 0, meaning no position
        // from 1 upward.
        DictionarySlot(dictionary, u"default").SetLong(MessageLong(*message, u"Focus", {usedSet}).value_or(0));
        return &dictionary;
    } catch (const kelto::CMacroException&) {
        ReportCodedMessageException(code);
        // Released so that the caller does not hold a message without its dictionary.
        message.Reset();
        return nullptr;
    }
}

int32_t ShowCodedMessage(int32_t code, const CMacroValue* placeholders, int32_t buttonSet, int32_t noClose) {
    // Read before the dialog hides the keys, because afterwards their earlier state could not be
    // told.
    const bool keysVisible = FunctionKeysVisible();
    DispatchPtr message;
    int32_t usedSet = 1;
    const CMacroValue* dictionary = GetMsgArg(code, placeholders, buttonSet, message, usedSet);
    if (!dictionary) {
        SetQueryResult(1);
        return kMessageNotShown;
    }
    // Codes are compared as unsigned numbers, so one with its top bit set still matches, though it
    // is negative as int32_t.
    const uint32_t unsignedCode = static_cast<uint32_t>(code);
    const bool executing = MessageExecuting();
    const FixedCodeKind kind = ClassifyMessageCode(unsignedCode);
    // Fixed answers come before the default-button rule and do not look at the warning mode. Each
    // carries its own query result, so StoreAnswerQueryResult is bypassed.
    if (!IsForceShowMessages() && executing) {
        if (const std::optional<FixedAnswer> fixed = FixedAnswerFor(unsignedCode)) {
            SetQueryResult(fixed->queryResult);
            return fixed->result;
        }
    }
    // The confirming set has no identifiers in the message, so its button counts as 1. The third
    // identifier is looked up only when three buttons were listed; 0 matches none of the answers
    // compared later.
    const int32_t defaultId = usedSet == kConfirmButtonSet ? 1 : ButtonIdOf(*message, 1, usedSet);
    const int32_t thirdId = usedSet != kConfirmButtonSet && TheCodedMessageState().buttonCount >= 3 ? ButtonIdOf(*message, 3, usedSet) : 0;
    // All conditions must hold. With default 5, a running macro, warning mode 0 and a normal code,
    // the result is 5 and the query result 0. With default 4 or 6, the dialog appears even during
    // a macro.
    if (!IsForceShowMessages() && (defaultId == 1 || defaultId == 3 || defaultId == 5) && executing && GetWarningMode() == 0 &&
        kind == FixedCodeKind::kNormal) {
        // Returns before the query result is set, so macros still read the earlier one.
        if (unsignedCode == kAlwaysSixCode) return kAnswerNo;
        SetQueryResult(0);
        return defaultId;
    }
    int32_t answer = kMessageNotShown;
    try {
        CMacroValue shown;
        // A copy is shown because the shared dictionary is overwritten by the next GetMsgArg, and
        // because "canclose" must not be added to the shared one.
        shown.Copy(*dictionary);
        if (noClose != 0) DictionarySlot(shown, u"canclose").SetBool(0);
        int32_t pressed = 0;
        {
            // Lives for this block only, so it ends before the answer is worked out, on an
            // exception as well.
            const MessageOperation operation;
            const MessageDialogHooks& hooks = TheMessageDialogHooks();
            if (hooks.hideFunctionKey) hooks.hideFunctionKey();
            SetMessageDialogUp(true);
            pressed = AlertMessage(shown);
            SetMessageDialogUp(false);
            // The keys come back only if they were visible at the start; otherwise showing the
            // message would turn them on.
            if (keysVisible && hooks.showFunctionKey) hooks.showFunctionKey(0);
        }
        // `pressed` is a position from 1. In a set whose second button has identifier 6, pressing
        // it gives 2 here and 6 as the answer. Anything below 1 means closed without a button, and
        // becomes -1.
        if (pressed < 1) {
            answer = kMessageNotShown;
        } else if (usedSet == kConfirmButtonSet) {
            answer = 1;
        } else {
            answer = ButtonIdOf(*message, pressed, usedSet);
        }
    } catch (const kelto::CMacroException&) {
        // An exception from the dialog skips the lowering above, so the flag is lowered here;
        // otherwise it would stay up with no dialog showing.
        SetMessageDialogUp(false);
        ReportCodedMessageException(code);
        SetQueryResult(1);
        return kMessageNotShown;
    }
    StoreAnswerQueryResult(answer, defaultId, thirdId);
    return answer;
}

// The five named forms below behave alike; the kind is in the name only. Those with a message
// procedure are passed to it as a CodedShow, so their signatures have to stay the same.
int32_t ShowMessageByCode(int32_t code, const CMacroValue* placeholders, int32_t buttonSet, int32_t noClose) {
    return ShowCodedMessage(code, placeholders, buttonSet, noClose);
}
int32_t ShowQueryByCode(int32_t code, const CMacroValue* placeholders, int32_t buttonSet, int32_t noClose) {
    return ShowCodedMessage(code, placeholders, buttonSet, noClose);
}
int32_t ShowErrorByCode(int32_t code, const CMacroValue* placeholders, int32_t buttonSet, int32_t noClose) {
    return ShowCodedMessage(code, placeholders, buttonSet, noClose);
}
int32_t ShowWarningByCode(int32_t code, const CMacroValue* placeholders, int32_t buttonSet, int32_t noClose) {
    return ShowCodedMessage(code, placeholders, buttonSet, noClose);
}
int32_t ShowReportByCode(int32_t code, const CMacroValue* placeholders, int32_t buttonSet, int32_t noClose) {
    return ShowCodedMessage(code, placeholders, buttonSet, noClose);
}

// Goes around GetMsgArg and ShowCodedMessage: no buttons, no silent answers while a macro runs,
// and no query result set here.
void ShowGuidanceByCode(int32_t code, const CMacroValue* placeholders) {
    const CMacroValue* lines = GetCodedMessageText(code, placeholders);
    if (!lines) return;
    CMacroValue copy;
    // The lines belong to the lookup, so the confirmation gets a copy of its own.
    copy.Copy(*lines);
    const MessageOperation operation;
    ConfirmMessage(copy);
}

// These four take code, placeholders, set and no-close in that order; only the code is required.
void ErrorMsgBoxProcedure(kelto::CMacroArgs& args, CMacroValue& result) { MsgBoxProcedure(args, result, ShowErrorByCode); }
void WarningMsgBoxProcedure(kelto::CMacroArgs& args, CMacroValue& result) { MsgBoxProcedure(args, result, ShowWarningByCode); }
void QueryMsgBoxProcedure(kelto::CMacroArgs& args, CMacroValue& result) { MsgBoxProcedure(args, result, ShowQueryByCode); }
void ReportMsgBoxProcedure(kelto::CMacroArgs& args, CMacroValue& result) { MsgBoxProcedure(args, result, ShowReportByCode); }

// Gives no answer, so the result is left untouched.
void GuidanceMsgBoxProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    ShowGuidanceByCode(kelto::Dereferenced(*args.GetItem(0)).ToLong(), PlaceholderArgument(args, 1));
}

void GetMsgBoxProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    // Cleared first, so a code without a message gives an empty result.
    result.Clear();
    DispatchPtr message;
    int32_t usedSet = 1;
    const CMacroValue* dictionary = GetMsgArg(kelto::Dereferenced(*args.GetItem(0)).ToLong(), PlaceholderArgument(args, 1),
                                              OptionalLongArgument(args, 2), message, usedSet);
    // Measuring needs only the dictionary, so the message object is released early. The call has
    // still overwritten the shared dictionary and button count, though no dialog is shown.
    message.Reset();
    if (!dictionary) return;
    try {
        SetMessageBoxSizeValue(result, MeasureMessageBox(*dictionary));
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
        // Drops whatever may have been written before the failure, so the caller gets all the
        // measures or an empty value.
        result.Clear();
    }
}

// The three TVL forms share the argument order of TvlMsgBoxProcedure; the information form goes
// through the report function.
void TvlErrorMsgBoxProcedure(kelto::CMacroArgs& args, CMacroValue& result) { TvlMsgBoxProcedure(args, result, ShowErrorByCode); }
void TvlWarningMsgBoxProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    TvlMsgBoxProcedure(args, result, ShowWarningByCode);
}
void TvlInformationMsgBoxProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    TvlMsgBoxProcedure(args, result, ShowReportByCode);
}

}  // namespace klib
