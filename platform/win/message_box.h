#pragma once
// Message boxes answered from a script: tests and the host queue the answers; a box asked with
// no answer queued gets its default button. Every box asked is kept for inspection.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win/messages.h"

namespace plat::win {

// Button sets (low four bits of the style), icons and default-button choice (bits 8 to 11).
constexpr uint32_t MB_OK = 0x0;
constexpr uint32_t MB_OKCANCEL = 0x1;
constexpr uint32_t MB_ABORTRETRYIGNORE = 0x2;
constexpr uint32_t MB_YESNOCANCEL = 0x3;
constexpr uint32_t MB_YESNO = 0x4;
constexpr uint32_t MB_RETRYCANCEL = 0x5;
// Icons (bits 4 to 7).
constexpr uint32_t MB_ICONERROR = 0x10;
constexpr uint32_t MB_ICONWARNING = 0x30;
constexpr uint32_t MB_DEFBUTTON2 = 0x100;
constexpr uint32_t MB_DEFBUTTON3 = 0x200;

// Answers.
constexpr int32_t IDOK = 1;
constexpr int32_t IDCANCEL = 2;
constexpr int32_t IDABORT = 3;
constexpr int32_t IDRETRY = 4;
constexpr int32_t IDIGNORE = 5;
constexpr int32_t IDYES = 6;
constexpr int32_t IDNO = 7;

struct AskedMessageBox {
    WindowHandle owner = 0;
    std::u16string text;
    std::u16string caption;
    uint32_t style = 0;
};

// The next scripted answer, else the style's default button.
int32_t MessageBox(WindowHandle owner, const std::u16string& text, const std::u16string& caption, uint32_t style);
void ScriptMessageBoxAnswer(int32_t answer);
// The boxes asked since the last call, oldest first; empties the list and the script.
std::vector<AskedMessageBox> TakeAskedMessageBoxes();
// Hears every box asked, with the answer it gets (an empty watcher: none).
using MessageBoxWatcher = std::function<void(const AskedMessageBox& box, int32_t answer)>;
void SetMessageBoxWatcher(MessageBoxWatcher watcher);

}  // namespace plat::win
