/*
 * Turns a keyed macro array into a MessageDictionary, measures its texts through the host, lets
 * the layout functions compute positions, then fills a host dialog by property name and runs it
 * modally. The size query takes the same path but stops after the layout. Host calls made through
 * MessageHostCall drop macro errors, so a failed step leaves a zero or an unset property and the
 * work goes on. The two procedures for the "Kelto" variants do not build dialogs themselves; they
 * call the plain procedures by name inside a MessageOperation.
 */
#include "library/messages/message_dialog.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/messages/message_dialog_hooks.h"
#include "platform/text/char_map.h"
#include "platform/util/message_beep.h"

namespace klib {
namespace {

using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

constexpr char16_t kHelpCaption[] = u"ﾍﾙﾌﾟ";
constexpr char16_t kChosenKey[] = u"DFT";
constexpr int32_t kConfirmInterval = 2000;
// Five buttons from the dictionary plus the help button.
constexpr size_t kMessageDialogButtons = 6;
// Leaves out Y, N, C and R, which known captions get, and H, which the help button uses, so a
// letter handed out from here does not clash with those.
constexpr char16_t kUnmatchedKeys[] = u"ABDEFG";

// A null dictionary acts like an empty one, so callers need not test whether the argument was an
// array at all.
const CMacroValue* DictionaryEntry(const MacroArray* dictionary, const char16_t* key) {
    return dictionary ? dictionary->Find(MacroArray::Key{std::u16string(key)}) : nullptr;
}

// Values of host calls: a call that fails or raises leaves 0.
int32_t MessageHostLong(const CMacroValue& value) {
    try {
        const CMacroValue& plain = kelto::Dereferenced(value);
        // Empty is tested first because it is the normal sign of a failed call: the callers pass
        // in a fresh value that the call never filled.
        return plain.GetType() == kelto::macro_type::kEmpty ? 0 : plain.ToLong();
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
        return 0;
    }
}

// Swallows macro exceptions and no other kind. The caller gets no sign of failure, so an output
// value has to be declared fresh before the call; what it holds afterwards tells whether anything
// arrived.
template <class Call>
void MessageHostCall(Call call) {
    try {
        call();
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
    }
}

int32_t PropertyLong(kelto::CDispatchPart* object, const char16_t* name) {
    if (!object) return 0;
    CMacroValue value;
    MessageHostCall([&] { static_cast<void>(GetPropertyByName(*object, name, value)); });
    return MessageHostLong(value);
}

int32_t ProcedureLong(const char16_t* name) {
    CMacroValue value;
    MessageHostCall([&] { CallProcedure(name, &value); });
    return MessageHostLong(value);
}

// A null object is skipped here and in PutBool and PutText, so the result of a failed control
// lookup can be passed straight in.
void PutLong(kelto::CDispatchPart* object, const char16_t* name, int32_t value) {
    if (object) MessageHostCall([&] { static_cast<void>(PutPropertyByName(*object, name, CMacroArgSpec().SetLong(value))); });
}

// True is sent as -1, the automation convention for a boolean.
void PutBool(kelto::CDispatchPart* object, const char16_t* name, bool value) {
    if (object) MessageHostCall([&] { static_cast<void>(PutPropertyByName(*object, name, CMacroArgSpec().SetBool(value ? -1 : 0))); });
}

void PutText(kelto::CDispatchPart* object, const char16_t* name, const std::u16string& text) {
    if (object) MessageHostCall([&] { static_cast<void>(PutPropertyByName(*object, name, CMacroArgSpec().SetWide(text.c_str()))); });
}

// Gives an empty pointer for anything that is not a non-null object, which lets lookups be chained
// and tested once at the end.
DispatchPtr ObjectOfMessageValue(const CMacroValue& value) {
    const CMacroValue& object = kelto::Dereferenced(value);
    if (object.GetType() != kelto::macro_type::kObject || !object.GetObject()) return {};
    return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(object.GetObject()));
}

DispatchPtr PropertyObject(kelto::CDispatchPart* object, const char16_t* name) {
    if (!object) return {};
    CMacroValue value;
    MessageHostCall([&] { static_cast<void>(GetPropertyByName(*object, name, value)); });
    return ObjectOfMessageValue(value);
}

DispatchPtr WorkPlace() { return PropertyObject(PeekApplication(), u"WorkPlace"); }

// Asks for unit 3 as the horizontal and 4 as the vertical one. Without a workplace the defaults of
// DialogUnits stay; with one, a failed call sets that unit to 0.
DialogUnits HostDialogUnits(kelto::CDispatchPart* workPlace) {
    DialogUnits units;
    if (!workPlace) return units;
    for (const int32_t which : {3, 4}) {
        CMacroValue value;
        MessageHostCall([&] { static_cast<void>(CallMethodByName(*workPlace, u"DialogUnit", &value, CMacroArgSpec().SetLong(which))); });
        (which == 3 ? units.horizontal : units.vertical) = MessageHostLong(value);
    }
    return units;
}

// Reads the window and screen sizes anew at each call, so a layout follows the application window
// as it is now. A missing application gives zeros for its four values.
DialogPlacement HostPlacement() {
    DialogPlacement placement;
    kelto::CDispatchPart* const application = PeekApplication();
    placement.appLeft = PropertyLong(application, u"Left");
    placement.appTop = PropertyLong(application, u"Top");
    placement.appWidth = PropertyLong(application, u"Width");
    placement.appHeight = PropertyLong(application, u"Height");
    placement.screenWidth = ProcedureLong(u"CRTGraphWidth");
    placement.screenHeight = ProcedureLong(u"CRTGraphHeight");
    return placement;
}

// The width of a text in the dialog font, as the host's "StringPixelSize" measures it.
int32_t MeasureMessageText(const std::u16string& text) {
    CMacroValue size;
    MessageHostCall([&] { CallProcedure(u"StringPixelSize", &size, CMacroArgSpec().SetWide(text.c_str())); });
    const CMacroValue& array = kelto::Dereferenced(size);
    // Also the way out after a failed call: the value is then still empty, and the text counts as
    // 0 wide.
    if (array.GetType() != kelto::macro_type::kArray || !array.GetArray()) return 0;
    const CMacroValue* width = array.GetArray()->Find(MacroArray::Key{std::u16string(u"Width")});
    return width ? MessageHostLong(*width) : 0;
}

std::vector<int32_t> MeasureLines(const std::vector<std::u16string>& lines) {
    std::vector<int32_t> widths;
    for (const std::u16string& line : lines) widths.push_back(MeasureMessageText(line));
    return widths;
}

std::vector<int32_t> MeasureCaptions(const std::vector<MessageButton>& buttons) {
    std::vector<int32_t> widths;
    // "(A)" reserves room for the access key suffix, which is not chosen yet. The caption set
    // later has "(&Y)", but the ampersand is not drawn, so three characters are enough.
    for (const MessageButton& button : buttons) widths.push_back(MeasureMessageText(button.caption + u"(A)"));
    return widths;
}

// Elements 1, 2, ... of an array as long as they are there, at most `limit`.
template <class Visit>
void ForLeadingElements(const MacroArray& array, size_t limit, Visit visit) {
    for (size_t i = 1; i <= limit; ++i) {
        const CMacroValue* element = array.Find(MacroArray::Key{static_cast<int32_t>(i)});
        // The first gap ends the walk: with elements 1, 2 and 4 present, only 1 and 2 are visited.
        if (!element) break;
        visit(kelto::Dereferenced(*element));
    }
}

// An entry is either a plain text, used as the caption, or an array of caption and key. The key
// counts only when the array has exactly two elements; with one or three, the caption is kept and
// the key stays "DFT".
MessageButton ButtonOfEntry(const CMacroValue& entry) {
    if (entry.GetType() != kelto::macro_type::kArray || !entry.GetArray()) return {TextOf(entry), kChosenKey};
    const MacroArray& pair = *entry.GetArray();
    const CMacroValue* caption = pair.Find(MacroArray::Key{1});
    const CMacroValue* key = pair.Find(MacroArray::Key{2});
    MessageButton button{caption ? TextOf(*caption) : std::u16string(), kChosenKey};
    if (pair.Count() == 2 && key) button.key = TextOf(*key);
    return button;
}

std::u16string TrimmedMessageText(std::u16string_view text) {
    // U+3000 is the full-width space of Japanese text.
    const auto space = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\u3000'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return std::u16string(text);
}

// A caption as the access keys are matched: katakana, half width, lower case.
std::u16string FoldedCaption(std::u16string_view caption) {
    std::u16string folded;
    for (char16_t c : caption) {
        // Hiragana lies 0x60 below katakana: U+306F becomes U+30CF.
        if (c >= u'\u3041' && c <= u'\u3096') c = static_cast<char16_t>(c + 0x60);
        // Two units, because a voiced katakana splits into its base letter and a separate sound
        // mark in half width.
        char16_t half[2];
        folded.append(half, plat::HalfWidthOf(c, half));
    }
    return plat::MapChars(folded, plat::char_map::kLower);
}

DispatchPtr DialogControl(kelto::CDispatchPart& dialog, const std::u16string& name) {
    CMacroValue control;
    MessageHostCall([&] { static_cast<void>(CallMethodByName(dialog, u"Controls", &control, CMacroArgSpec().SetWide(name.c_str()))); });
    return ObjectOfMessageValue(control);
}

// Works for one digit only: 6 gives "CommandButton6", but 10 would give a colon instead of a
// number.
std::u16string NumberedControl(const char16_t* prefix, size_t number) {
    return std::u16string(prefix) + static_cast<char16_t>(u'0' + number);
}

// Without a title the caption is set to empty text rather than left as the host made it.
void SetMessageDialogCaption(const MessageDictionary& message, kelto::CDispatchPart& dialog) {
    PutText(&dialog, u"Caption", message.hasTitle ? message.title : std::u16string());
}

void BeepForMessageType(int32_t type) {
    static_cast<void>(type);  // the stand-in's beep has no kinds
    plat::MessageBeep();
}

void SetMessageDialogIcon(const MessageDictionary& message, kelto::CDispatchPart& dialog) {
    constexpr std::array<int32_t, 4> kSystemIcons = {32513, 32515, 32514, 32516};
    // The type is a 1-based index into the table, so type 2 picks 32515. Other types, including
    // the default 0, get no icon but still beep.
    if (message.type >= 1 && message.type <= 4) {
        CMacroValue icon;
        MessageHostCall([&] { CallProcedure(u"GetIcon", &icon, CMacroArgSpec().SetLong(kSystemIcons[message.type - 1])); });
        if (const DispatchPtr label = DialogControl(dialog, u"Label1"); label && icon.GetType() != kelto::macro_type::kEmpty) {
            MessageHostCall([&] { static_cast<void>(PutRefPropertyByName(*label, u"Picture", CMacroArgSpec().SetValueRef(&icon))); });
        }
    }
    BeepForMessageType(message.type);
}

// Where the text lines go. `left` is not used when the lines are centred.
struct LineRect {
    int32_t left;
    int32_t width;
    int32_t lineHeight;
    int32_t gap;
};

void PlaceMessageLines(const std::vector<std::u16string>& lines, kelto::CDispatchPart& dialog, LineRect rect,
                       int32_t base, bool centred, int32_t dialogWidth, int32_t firstTop) {
    const std::vector<int32_t> tops =
        MessageLineTops(static_cast<int32_t>(lines.size()), base, rect.lineHeight, rect.gap, centred, firstTop);
    // Centring uses the text block's width, not each line's: a 200 wide block in a 300 wide dialog
    // starts at 150 - 100 = 50, and every label gets that same left edge.
    const int32_t left = centred ? dialogWidth / 2 - rect.width / 2 : rect.left;
    // Lines count from 0, the "Static" labels from 1. Each label used is made visible here, since
    // the callers hide them all beforehand.
    for (size_t i = 0; i < lines.size() && i < kMaxMessageLines; ++i) {
        const DispatchPtr label = DialogControl(dialog, NumberedControl(u"Static", i + 1));
        PutBool(label.Get(), u"Visible", true);
        PutLong(label.Get(), u"Left", left);
        PutLong(label.Get(), u"Top", tops[i]);
        PutLong(label.Get(), u"Width", rect.width);
        PutLong(label.Get(), u"Height", rect.lineHeight);
        PutText(label.Get(), u"Caption", lines[i]);
    }
}

// Each button's click macro, read from the system project's "ButtonPush" element.
void ReadButtonMacros(kelto::CDispatchPart& button) {
    const DispatchPtr projects = GetGlobalObject(u"Projects");
    const DispatchPtr current = PropertyObject(projects.Get(), u"SystemCurrent");
    const DispatchPtr elements = PropertyObject(current.Get(), u"Elements");
    // A failure anywhere in the chain of lookups ends up here as a null pointer, and the button
    // simply keeps the macros it has.
    if (!elements) return;
    CMacroValue element;
    MessageHostCall([&] { CallDefaultMember(*elements, element, CMacroArgSpec().SetWide(u"ButtonPush")); });
    const DispatchPtr macros = PropertyObject(&button, u"Macros");
    if (!macros || element.GetType() == kelto::macro_type::kEmpty) return;
    MessageHostCall([&] { static_cast<void>(CallMethodByName(*macros, u"ReadFrom", nullptr, CMacroArgSpec().SetValueRef(&element))); });
}

// `buttons` and `widths` must run in parallel, as LayOutDictionary returns them; both are indexed
// by the same button number.
void PlaceMessageButtons(const std::vector<MessageButton>& buttons, const std::vector<int32_t>& widths,
                         kelto::CDispatchPart& dialog, const MessageBoxLayout& layout, int32_t focus) {
    const std::vector<int32_t> lefts = MessageButtonLefts(widths, layout.buttonGap, layout.width);
    const int32_t count = static_cast<int32_t>(buttons.size());
    // Shared by all buttons of the dialog, so two unknown captions get A and then B instead of the
    // same letter.
    int32_t unmatched = 0;
    for (int32_t j = 1; j <= count; ++j) {
        const MessageButton& button = buttons[j - 1];
        const DispatchPtr control = DialogControl(dialog, NumberedControl(u"CommandButton", j));
        // Call this once per button and in order, because it may advance `unmatched`.
        const std::u16string key = MessageAccessKey(button, unmatched);
        PutBool(control.Get(), u"Visible", true);
        PutLong(control.Get(), u"Left", lefts[j - 1]);
        PutLong(control.Get(), u"Top", layout.buttonTop);
        PutLong(control.Get(), u"Width", widths[j - 1]);
        PutLong(control.Get(), u"Height", layout.buttonHeight);
        // An OK button and a button without a key show the bare caption; any other gets the key
        // appended, so "Save" with key A becomes "Save(&A)".
        const bool plain = button.caption == u"OK" || TrimmedMessageText(key).empty();
        PutText(control.Get(), u"Caption", plain ? button.caption : button.caption + u"(&" + key + u")");
        // A focus of 0, below 0 or beyond the last button leaves tab order and default button
        // untouched. The help button is included in the count, so it can be the default too.
        if (focus > 0 && count >= focus) {
            // The default button gets index 2 and the others follow it, wrapping below 1. Three
            // buttons with focus 3 get 3, 1, 2; with focus 1 they get 2, 3, 4.
            int32_t index = j - focus + 2;
            if (index <= 0) index += count;
            PutBool(control.Get(), u"TabStop", true);
            PutLong(control.Get(), u"TabIndex", index);
        }
        if (control) ReadButtonMacros(*control);
    }
    // Done after the loop, when the chosen button has already been made visible and placed.
    if (focus > 0 && count >= focus) {
        if (const DispatchPtr control = DialogControl(dialog, NumberedControl(u"CommandButton", focus))) {
            PutBool(control.Get(), u"Default", true);
            MessageHostCall([&] { static_cast<void>(CallMethodByName(*control, u"SetFocus", nullptr)); });
        }
    }
}

// The second argument of "Add" is passed as missing so that the position and size keep their
// places. The result is null when "Dialogs" is not there or the call fails, and callers must test
// it.
DispatchPtr AddHostDialog(const char16_t* name, int32_t left, int32_t top, int32_t width, int32_t height, int32_t flag) {
    const DispatchPtr dialogs = GetGlobalObject(u"Dialogs");
    if (!dialogs) return {};
    CMacroValue dialog;
    MessageHostCall([&] {
        static_cast<void>(CallMethodByName(*dialogs, u"Add", &dialog, CMacroArgSpec().SetWide(name), CMacroArgSpec().SetMissing(),
                                           CMacroArgSpec().SetLong(left), CMacroArgSpec().SetLong(top),
                                           CMacroArgSpec().SetLong(width), CMacroArgSpec().SetLong(height),
                                           CMacroArgSpec().SetLong(flag)));
    });
    return ObjectOfMessageValue(dialog);
}

// Hides controls 1 to `count`. It has to run before lines and buttons are placed, because placing
// is what turns the needed ones visible again.
void HideControls(kelto::CDispatchPart& dialog, const char16_t* prefix, size_t count) {
    for (size_t i = 1; i <= count; ++i) PutBool(DialogControl(dialog, NumberedControl(prefix, i)).Get(), u"Visible", false);
}

// A failed call gives 0, the same as a dialog closed without a button.
int32_t RunModal(kelto::CDispatchPart& dialog) {
    CMacroValue result;
    MessageHostCall([&] { static_cast<void>(CallMethodByName(dialog, u"DoModal", &result)); });
    return MessageHostLong(result);
}

// A value that is not an array gives exactly one line, even when it is empty. An array gives its
// leading elements, which may be none.
std::vector<std::u16string> LinesOfValue(const CMacroValue& value) {
    std::vector<std::u16string> lines;
    const CMacroValue& plain = kelto::Dereferenced(value);
    if (plain.GetType() == kelto::macro_type::kArray && plain.GetArray()) {
        ForLeadingElements(*plain.GetArray(), kMaxMessageLines, [&](const CMacroValue& line) { lines.push_back(TextOf(line)); });
    } else {
        lines.push_back(TextOf(plain));
    }
    return lines;
}

// Fills `buttons` and `widths` for the caller along with the layout. Both sizing modes come
// through here, so the shown and the measured dialog start from the same texts and buttons.
MessageBoxLayout LayOutDictionary(const MessageDictionary& message, MessageBoxSizing sizing, DialogUnits units,
                                  std::vector<MessageButton>& buttons, std::vector<int32_t>& widths) {
    buttons = message.buttons;
    // Appended last, so the dictionary's own buttons keep their numbers: after two of them, help
    // becomes button 3.
    if (message.hasHelp) buttons.push_back({kHelpCaption, u"H"});
    widths.clear();
    const std::vector<int32_t> measured = MeasureCaptions(buttons);
    MessageBoxLayout layout = LayOutMessageBox(units, MeasureLines(message.lines), measured, sizing, HostPlacement());
    // These are the widths the layout settled on, not the measured ones; the buttons must be
    // placed with them to agree with the computed dialog size.
    widths = layout.buttonWidths;
    return layout;
}

}  // namespace

// Keys that are absent leave the defaults of MessageDictionary. An argument that is not an array
// is read as a dictionary without keys, which still yields one line and one button.
MessageDictionary ReadMessageDictionary(const CMacroValue& argument) {
    MessageDictionary message;
    const CMacroValue& plain = kelto::Dereferenced(argument);
    const MacroArray* dictionary = plain.GetType() == kelto::macro_type::kArray ? plain.GetArray() : nullptr;
    if (const CMacroValue* type = DictionaryEntry(dictionary, u"type")) message.type = MessageHostLong(*type);
    // Stands in for a missing "message" or "button". It is static because `buttonValue` below may
    // refer to it.
    static const CMacroValue kNoLines;
    const CMacroValue* lines = DictionaryEntry(dictionary, u"message");
    message.lines = LinesOfValue(lines ? *lines : kNoLines);
    const CMacroValue* buttons = DictionaryEntry(dictionary, u"button");
    const CMacroValue& buttonValue = buttons ? kelto::Dereferenced(*buttons) : kNoLines;
    if (buttonValue.GetType() == kelto::macro_type::kArray && buttonValue.GetArray()) {
        ForLeadingElements(*buttonValue.GetArray(), kMaxMessageButtons,
                           [&](const CMacroValue& entry) { message.buttons.push_back(ButtonOfEntry(entry)); });
    } else {
        message.buttons.push_back({TextOf(buttonValue), kChosenKey});
    }
    if (const CMacroValue* focus = DictionaryEntry(dictionary, u"default")) message.focus = MessageHostLong(*focus);
    if (const CMacroValue* title = DictionaryEntry(dictionary, u"title")) {
        message.hasTitle = true;
        message.title = TextOf(*title);
    }
    const CMacroValue* helpId = DictionaryEntry(dictionary, u"helpID");
    const CMacroValue* helpFile = DictionaryEntry(dictionary, u"helpFile");
    const CMacroValue* helpCmd = DictionaryEntry(dictionary, u"helpCmd");
    // With only one or two of the three help keys present, there is no help button and their
    // values are ignored.
    if (helpId && helpFile && helpCmd) {
        message.hasHelp = true;
        message.helpId = MessageHostLong(*helpId);
        message.helpFile = TextOf(*helpFile);
        message.helpCmd = MessageHostLong(*helpCmd);
    }
    if (const CMacroValue* canClose = DictionaryEntry(dictionary, u"canclose")) {
        // The flag is stored inverted. If the conversion raises an error, forbidClose stays false
        // and the dialog can be closed.
        MessageHostCall([&] { message.forbidClose = !kelto::Dereferenced(*canClose).ToBool(); });
    }
    return message;
}

std::u16string MessageAccessKey(const MessageButton& button, int32_t& unmatched) {
    // A given key is neither shortened nor compared with those of other buttons: " ok " becomes
    // "OK".
    if (button.key != kChosenKey) return plat::MapChars(TrimmedMessageText(button.key), plat::char_map::kUpper);
    struct KnownCaption {
        std::u16string_view caption;
        std::u16string_view key;
    };
    // Captions here must be written in folded form (half-width kana, lower case), since the text
    // compared with them has been through FoldedCaption. One entry thus covers the hiragana,
    // katakana and half-width spellings of a word.
    static constexpr KnownCaption kKnown[] = {{u"ﾊｲ", u"Y"},    {u"yes", u"Y"},    {u"ｲｲｴ", u"N"},  {u"no", u"N"},
                                              {u"ｷｬﾝｾﾙ", u"C"}, {u"cancel", u"C"}, {u"再設定", u"R"}, {u"retry", u"R"}};
    const std::u16string folded = FoldedCaption(TrimmedMessageText(button.caption));
    for (const KnownCaption& known : kKnown) {
        if (folded == known.caption) return std::u16string(known.key);
    }
    const std::u16string_view letters = kUnmatchedKeys;
    // When the letters run out the key is empty, and the button is shown without a suffix.
    if (unmatched >= static_cast<int32_t>(letters.size())) return {};
    return std::u16string(1, letters[unmatched++]);
}

int32_t AlertMessage(const CMacroValue& dictionary) {
    const MessageDictionary message = ReadMessageDictionary(dictionary);
    const DispatchPtr workPlace = WorkPlace();
    const DialogUnits units = HostDialogUnits(workPlace.Get());
    std::vector<MessageButton> buttons;
    std::vector<int32_t> widths;
    const MessageBoxLayout layout = LayOutDictionary(message, MessageBoxSizing::kShown, units, buttons, widths);

    // Set back to 0 after the dialog, also when no dialog could be added. Failed host calls in
    // between do not skip that, as their macro errors are swallowed.
    PutLong(workPlace.Get(), u"QueueMode", 1);
    if (kelto::CDispatchPart* const application = PeekApplication()) {
        MessageHostCall([&] { static_cast<void>(CallMethodByName(*application, u"Activate", nullptr)); });
    }
    // Stays 0 if the dialog cannot be created, so the caller sees the same result as for a dialog
    // closed without a button.
    int32_t result = 0;
    {
        // Lasts until the end of this block, so it covers creating, filling and running the dialog
        // and is over before QueueMode is reset.
        const MessageRecordingPause pause;
        const DispatchPtr dialog = AddHostDialog(u"MsgBox", layout.left, layout.top, layout.width, layout.height, 0);
        if (dialog) {
            SetMessageDialogCaption(message, *dialog);
            const DispatchPtr icon = DialogControl(*dialog, u"Label1");
            PutLong(icon.Get(), u"Left", 2 * units.horizontal);
            PutLong(icon.Get(), u"Top", units.vertical);
            PutLong(icon.Get(), u"Width", kMessageIconSize);
            PutLong(icon.Get(), u"Height", kMessageIconSize);
            HideControls(*dialog, u"Static", kMaxMessageLines);
            HideControls(*dialog, u"CommandButton", kMessageDialogButtons);
            SetMessageDialogIcon(message, *dialog);
            if (message.hasHelp) {
                PutLong(dialog.Get(), u"Help_ID", message.helpId);
                PutText(dialog.Get(), u"Help_File", message.helpFile);
                PutLong(dialog.Get(), u"Help_Cmd", message.helpCmd);
            }
            // The lines get the dialog height less three vertical units: a height of 200 with a
            // unit of 16 leaves 152.
            PlaceMessageLines(message.lines, *dialog, {layout.textLeft, layout.textWidth, units.vertical, 0},
                              layout.height - 3 * units.vertical, false, layout.width, units.vertical);
            PlaceMessageButtons(buttons, widths, *dialog, layout, message.focus);
            // Written only to forbid closing; otherwise the host's own setting stands.
            if (message.forbidClose) PutBool(dialog.Get(), u"CanClose", false);
            // Has to come last: DoModal does not return until the dialog is closed, so anything
            // set after it would come too late.
            result = RunModal(*dialog);
        }
    }
    PutLong(workPlace.Get(), u"QueueMode", 0);
    return result;
}

// Needs no "Add" call and leaves QueueMode and the active window alone. The buttons and widths are
// thrown away; the layout is what counts.
MessageBoxLayout MeasureMessageBox(const CMacroValue& dictionary) {
    const MessageDictionary message = ReadMessageDictionary(dictionary);
    const DispatchPtr workPlace = WorkPlace();
    std::vector<MessageButton> buttons;
    std::vector<int32_t> widths;
    return LayOutDictionary(message, MessageBoxSizing::kMeasured, HostDialogUnits(workPlace.Get()), buttons, widths);
}

void ConfirmMessage(const CMacroValue& value) {
    plat::MessageBeep();
    const std::vector<std::u16string> lines = LinesOfValue(value);
    const DispatchPtr workPlace = WorkPlace();
    const DialogUnits units = HostDialogUnits(workPlace.Get());
    const ConfirmLayout layout = LayOutConfirmMessage(units, MeasureLines(lines), HostPlacement());
    // Held to the end of the function, so it also spans the modal run.
    const MessageRecordingPause pause;
    const DispatchPtr dialog = AddHostDialog(u"MsgCfm", layout.left, layout.top, layout.width, layout.height, 1);
    if (!dialog) return;
    HideControls(*dialog, u"Static", kMaxMessageLines);
    PlaceMessageLines(lines, *dialog, {layout.textLeft, layout.textWidth, units.vertical, 0}, layout.height, true,
                      layout.width, units.vertical);
    // The interval must be set before the modal run starts. The temporary control pointer lives
    // until the end of this statement, which keeps the raw pointer valid during the call.
    PutLong(DialogControl(*dialog, u"Timer1").Get(), u"Interval", kConfirmInterval);
    // The result is dropped because this dialog offers no choice.
    static_cast<void>(RunModal(*dialog));
}

// Whatever `result` held is cleared and replaced by a new array with four entries.
void SetMessageBoxSizeValue(CMacroValue& result, const MessageBoxLayout& layout) {
    result.Clear();
    result.MakeArray();
    MacroArray& array = *result.GetArray();
    array.Slot(MacroArray::Key{std::u16string(u"Width")}).SetLong(layout.width);
    array.Slot(MacroArray::Key{std::u16string(u"Height")}).SetLong(layout.height);
    array.Slot(MacroArray::Key{std::u16string(u"Left")}).SetLong(layout.left);
    array.Slot(MacroArray::Key{std::u16string(u"Top")}).SetLong(layout.top);
}

void AlertMessageProcedure(kelto::CMacroArgs& args, CMacroValue& result) { result.SetLong(AlertMessage(*args.GetItem(0))); }

void GetMessageBoxSizeProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    SetMessageBoxSizeValue(result, MeasureMessageBox(*args.GetItem(0)));
}

void ConfirmMessageProcedure(kelto::CMacroArgs& args, CMacroValue&) { ConfirmMessage(*args.GetItem(0)); }

void KeltoAlertMessageProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const MessageOperation operation;
    const MessageDialogHooks& hooks = TheMessageDialogHooks();
    if (hooks.hideFunctionKey) hooks.hideFunctionKey();
    // The dictionary is rebuilt in a copy, so the caller's array keeps its own title. "canclose"
    // is not among the copied keys, which means this dialog can be closed whatever the caller
    // asked for.
    CMacroValue copy;
    copy.MakeArray();
    const CMacroValue& source = kelto::Dereferenced(*args.GetItem(0));
    if (source.GetType() == kelto::macro_type::kArray && source.GetArray()) {
        for (const char16_t* key : {u"type", u"message", u"button", u"default", u"helpID", u"helpFile", u"helpCmd"}) {
            if (const CMacroValue* entry = DictionaryEntry(source.GetArray(), key)) {
                copy.GetArray()->Slot(MacroArray::Key{std::u16string(key)}).Copy(kelto::Dereferenced(*entry));
            }
        }
    }
    // Set even when the argument was not an array; the copy then holds nothing but the title.
    SetTextValue(copy.GetArray()->Slot(MacroArray::Key{std::u16string(u"title")}), u"Kelto");
    CMacroValue answer;
    CallProcedure(u"AlertMessage", &answer, CMacroArgSpec().SetArray(copy.GetArray()));
    if (hooks.showFunctionKey) hooks.showFunctionKey(0);
    result.SetLong(MessageHostLong(answer));
}

void KeltoConfirmMessageProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const MessageOperation operation;
    CMacroValue lines;
    // The procedure below receives a reference, so it is given this local copy instead of the
    // caller's variable. The copy must live until the call returns.
    lines.Copy(kelto::Dereferenced(*args.GetItem(0)));
    // Not wrapped in MessageHostCall: a macro error raised by the call goes on to the caller.
    CallProcedure(u"ConfirmMessage", nullptr, CMacroArgSpec().SetValueRef(&lines));
}

}  // namespace klib
