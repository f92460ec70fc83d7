#pragma once
// The library's own message dialogs, laid out at run time in the host's dialog runtime: the
// message dialog with buttons ("MsgBox": icon, up to four lines, up to five buttons and help),
// its size without showing it, and the confirmation that closes itself after two seconds
// ("MsgCfm"). The input is a message dictionary, a keyed array ("type", "message", "button",
// "default", "title", "helpID", "helpFile", "helpCmd", "canclose"), any key of which may be
// absent. A host call that fails leaves its number 0; the dialog is still shown.

#include <cstdint>
#include <string>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/messages/message_dialog_layout.h"

namespace klib {

struct MessageButton {
    std::u16string caption;
    std::u16string key;  // "DFT": the dialog chooses one
};

// A message dictionary as the dialogs read it.
struct MessageDictionary {
    int32_t type = 0;
    std::vector<std::u16string> lines;  // at most four
    std::vector<MessageButton> buttons;  // at most five, the help button after them
    int32_t focus = 0;                   // 0: no default button
    bool hasTitle = false;
    std::u16string title;
    bool hasHelp = false;  // "helpID", "helpFile" and "helpCmd" all present
    int32_t helpId = 0;
    std::u16string helpFile;
    int32_t helpCmd = 0;
    bool forbidClose = false;
};
MessageDictionary ReadMessageDictionary(const kelto::CMacroValue& dictionary);

// The access key of a button: a given key trimmed and upper-cased; for "DFT" the key that its
// caption is known by (Y, N, C, R), else the next of A, B, D, E, F, G (`unmatched` counts them).
std::u16string MessageAccessKey(const MessageButton& button, int32_t& unmatched);

// ALERTMESSAGE: the dialog's DoModal result (the 1-based button pressed; 0 or less when it was
// closed otherwise).
int32_t AlertMessage(const kelto::CMacroValue& dictionary);
// GETMSGBOXSIZE: the layout of the dialog, shown nowhere.
MessageBoxLayout MeasureMessageBox(const kelto::CMacroValue& dictionary);
// CONFIRMMESSAGE: the lines (an array, or one text) in the self-closing confirmation.
void ConfirmMessage(const kelto::CMacroValue& lines);

void AlertMessageProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetMessageBoxSizeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ConfirmMessageProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// KELTOALERTMESSAGE, KELTOCONFIRMMESSAGE: the same inside an operation, titled "Kelto".
void KeltoAlertMessageProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void KeltoConfirmMessageProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// The keyed array "Width", "Height", "Left", "Top" of a layout.
void SetMessageBoxSizeValue(kelto::CMacroValue& result, const MessageBoxLayout& layout);

}  // namespace klib
