/*
 * Holds the state of a message dialog that a script fills in through properties, then prints it as
 * text in place of showing it. The dialog's constructor makes a fixed set of named controls that
 * depends on the dialog name. A script fetches them through Controls and puts captions, places and
 * visibility into them. DoModal reads those same fields directly, writes the dialog to standard
 * output and turns a queued answer into its result. It prints the values held at that moment, so
 * everything has to be put in before the call.
 */
#include "host/objects/message_dialog_object.h"

#include <iostream>
#include <string>

#include "common/macro_string.h"
#include "common/runtime/macro_error.h"
#include "host/objects/host_value.h"
#include "host/objects/scripted_prompts.h"
#include "platform/util/utf16_string.h"

namespace khost {
namespace {

constexpr char16_t kMessageBoxName[] = u"MsgBox";
constexpr char16_t kConfirmName[] = u"MsgCfm";

// The put value may be a reference, so it is followed to the value behind it before the
// conversion.
bool PutBoolValue(const kelto::CMacroArgs& args) { return kelto::Dereferenced(*args.GetPutValue()).ToBool(); }
int32_t PutLongValue(const kelto::CMacroArgs& args) { return kelto::Dereferenced(*args.GetPutValue()).ToLong(); }

// Returns a copy, because the view points into the local text, which ends with the function.
std::u16string PutTextValue(const kelto::CMacroArgs& args) {
    kelto::CMacroString text;
    kelto::Dereferenced(*args.GetPutValue()).ToString(text);
    return std::u16string(text.View());
}

// Appends one character, so it suits the numbers 0 to 9: 4 gives "Static4", but 10 would give
// "Static:".
std::u16string NumberedName(const char16_t* prefix, int number) {
    return std::u16string(prefix) + static_cast<char16_t>(u'0' + number);
}

}  // namespace

// One object with two pointers: macros_ keeps it alive and is what scripts receive, while
// storedMacros_ gives HasClickMacro the concrete type. Replacing macros_ alone would leave
// storedMacros_ pointing at a released object.
CMessageDialogControl::CMessageDialogControl() {
    storedMacros_ = new CStoredMacrosObject;
    macros_ = kelto::AdoptDispatch(storedMacros_);
}

// True goes out as -1, the usual automation value for it, and false as 0; the other yes-or-no
// properties here do the same.
void CMessageDialogControl::GetVisible(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(visible ? -1 : 0); }
void CMessageDialogControl::PutVisible(kelto::CMacroArgs& args, kelto::CMacroValue&) { visible = PutBoolValue(args); }
void CMessageDialogControl::GetLeft(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(left); }
void CMessageDialogControl::PutLeft(kelto::CMacroArgs& args, kelto::CMacroValue&) { left = PutLongValue(args); }
void CMessageDialogControl::GetTop(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(top); }
void CMessageDialogControl::PutTop(kelto::CMacroArgs& args, kelto::CMacroValue&) { top = PutLongValue(args); }
void CMessageDialogControl::GetWidth(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(width); }
void CMessageDialogControl::PutWidth(kelto::CMacroArgs& args, kelto::CMacroValue&) { width = PutLongValue(args); }
void CMessageDialogControl::GetHeight(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(height); }
void CMessageDialogControl::PutHeight(kelto::CMacroArgs& args, kelto::CMacroValue&) { height = PutLongValue(args); }
void CMessageDialogControl::GetCaption(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, caption); }
void CMessageDialogControl::PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue&) { caption = PutTextValue(args); }
void CMessageDialogControl::GetDefault(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(isDefault ? -1 : 0); }
void CMessageDialogControl::PutDefault(kelto::CMacroArgs& args, kelto::CMacroValue&) { isDefault = PutBoolValue(args); }
void CMessageDialogControl::GetTabStop(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(tabStop ? -1 : 0); }
void CMessageDialogControl::PutTabStop(kelto::CMacroArgs& args, kelto::CMacroValue&) { tabStop = PutBoolValue(args); }
void CMessageDialogControl::GetTabIndex(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(tabIndex); }
void CMessageDialogControl::PutTabIndex(kelto::CMacroArgs& args, kelto::CMacroValue&) { tabIndex = PutLongValue(args); }
void CMessageDialogControl::GetInterval(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(interval); }
void CMessageDialogControl::PutInterval(kelto::CMacroArgs& args, kelto::CMacroValue&) { interval = PutLongValue(args); }
// Marks this control only: the mark is not taken from the dialog's other controls, and DoModal
// does not print it.
void CMessageDialogControl::SetFocus(kelto::CMacroArgs&, kelto::CMacroValue&) { focused = true; }
void CMessageDialogControl::GetMacros(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(macros_.Get(), kelto::macro_ref::kAddRef);
}

CMessageDialogObject::CMessageDialogObject(std::u16string name, int32_t left, int32_t top, int32_t width, int32_t height)
    : name_(std::move(name)), left_(left), top_(top), width_(width), height_(height) {
    // Each control is kept as the counted part that Controls hands out and as the plain pointer
    // through which DoModal reads its fields.
    const auto add = [this](std::u16string name) {
        auto* control = new CMessageDialogControl;
        controls_[std::move(name)] = {kelto::AdoptDispatch(control), control};
    };
    // DoModal looks these names up with operator[], which would insert an entry with a null
    // control for a missing one, so names and counts here must match its loops.
    for (int i = 1; i <= 4; ++i) add(NumberedName(u"Static", i));
    // "MsgBox" ends up with 4 + 1 + 6 = 11 controls, any other name with 4 + 1 = 5.
    if (name_ == kMessageBoxName) {
        add(u"Label1");
        for (int i = 1; i <= 6; ++i) add(NumberedName(u"CommandButton", i));
    } else {
        add(u"Timer1");
    }
}

// The match is exact, capitals included. The constructor takes any name but "MsgBox" for the timer
// dialog, so a name needs this check before a dialog is made from it.
bool CMessageDialogObject::IsMessageDialogName(std::u16string_view name) { return name == kMessageBoxName || name == kConfirmName; }

void CMessageDialogObject::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, name_); }
void CMessageDialogObject::GetCaption(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, caption_); }
void CMessageDialogObject::PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue&) { caption_ = PutTextValue(args); }
void CMessageDialogObject::GetHelpId(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(helpId_); }
void CMessageDialogObject::PutHelpId(kelto::CMacroArgs& args, kelto::CMacroValue&) { helpId_ = PutLongValue(args); }
void CMessageDialogObject::GetHelpFile(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, helpFile_); }
void CMessageDialogObject::PutHelpFile(kelto::CMacroArgs& args, kelto::CMacroValue&) { helpFile_ = PutTextValue(args); }
void CMessageDialogObject::GetHelpCmd(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(helpCmd_); }
void CMessageDialogObject::PutHelpCmd(kelto::CMacroArgs& args, kelto::CMacroValue&) { helpCmd_ = PutLongValue(args); }
void CMessageDialogObject::GetCanClose(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(canClose_ ? -1 : 0); }
void CMessageDialogObject::PutCanClose(kelto::CMacroArgs& args, kelto::CMacroValue&) { canClose_ = PutBoolValue(args); }

void CMessageDialogObject::Controls(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // Uses find rather than operator[], so an unknown name raises the error without leaving an
    // empty entry in the map.
    const auto found = controls_.find(ArgumentText(args, 0));
    if (found == controls_.end()) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    result.SetObject(found->second.part.Get(), kelto::macro_ref::kAddRef);
}

void CMessageDialogObject::DoModal(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // Takes the position first but prints the size first: 10, 20, 200, 80 gives "200x80 at 10,20".
    const auto place = [](int32_t left, int32_t top, int32_t width, int32_t height) {
        return std::to_string(width) + "x" + std::to_string(height) + " at " + std::to_string(left) + "," + std::to_string(top);
    };
    std::cout << plat::Utf16ToUtf8(name_) << " \"" << plat::Utf16ToUtf8(caption_) << "\" " << place(left_, top_, width_, height_);
    // Only departures from the defaults are printed: a dialog that can close and a help id of 0
    // add nothing.
    if (!canClose_) std::cout << " no-close";
    if (helpId_ != 0) std::cout << " help " << helpId_;
    std::cout << '\n';
    for (int i = 1; i <= 4; ++i) {
        const CMessageDialogControl& line = *controls_[NumberedName(u"Static", i)].control;
        if (!line.visible) continue;
        std::cout << "  line \"" << plat::Utf16ToUtf8(line.caption) << "\" " << place(line.left, line.top, line.width, line.height)
                  << '\n';
    }
    // Stays 0 for the dialog without buttons, which also prints no "->" line.
    int32_t answer = 0;
    if (name_ == kMessageBoxName) {
        for (int i = 1; i <= 6; ++i) {
            const CMessageDialogControl& button = *controls_[NumberedName(u"CommandButton", i)].control;
            // Hidden buttons are skipped without renumbering: with button 2 hidden, the output
            // lists 1 and 3, and an answer of 3 still means "CommandButton3".
            if (!button.visible) continue;
            std::cout << "  button " << i << " \"" << plat::Utf16ToUtf8(button.caption) << "\" "
                      << place(button.left, button.top, button.width, button.height);
            if (button.isDefault) std::cout << " default";
            std::cout << '\n';
        }
        answer = TakeDialogAnswer(name_, 0);
        const auto pressed = controls_.find(NumberedName(u"CommandButton", answer));
        // An answer of 3 looks up "CommandButton3" and falls back to 0 if no click macro was read
        // into it. An answer of 0 looks up "CommandButton0", which is not in the map, and so stays
        // 0.
        if (pressed != controls_.end() && !pressed->second.control->HasClickMacro()) {
            std::cout << "  button " << answer << " has no click macro\n";
            answer = 0;
        }
        std::cout << "  -> " << answer << '\n';
    }
    result.SetLong(answer);
}

}  // namespace khost
