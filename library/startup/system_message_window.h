#pragma once
// The system's message window: a small bordered popup centred on the desktop that shows one
// line of text while a long step runs (the definition-file updates), sized to the text in a
// 12-pixel "ＭＳ ゴシック" font. One is shown at a time.

#include <string_view>

namespace klib {

// Shows the text in the message window, taking down one shown before. The window is sized to
// the text's bytes in code page 932, as the system measures it.
void ShowSystemMessageWindow(std::u16string_view text);
// Takes the window down (when one is shown), forgets the text and has the application's work
// place take its panel away.
void CloseSystemMessageWindow();

// Shows the message window for the scope's life; leaving the scope by an error closes it too.
class SystemMessageScope {
public:
    explicit SystemMessageScope(std::u16string_view text) { ShowSystemMessageWindow(text); }
    ~SystemMessageScope();
    SystemMessageScope(const SystemMessageScope&) = delete;
    SystemMessageScope& operator=(const SystemMessageScope&) = delete;
    // Closes it now; the scope's end then does nothing.
    void Close();

private:
    bool open_ = true;
};

}  // namespace klib
