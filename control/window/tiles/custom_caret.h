#pragma once
// The control's own caret: the drop caret that stands in for the window caret while data is
// dragged over a sheet, or while the cursor object asks for it. It is drawn by inverting its
// rectangle on the sheet, so drawing it twice restores the sheet; a window timer makes it blink.

#include <cstdint>

#include "platform/win/messages.h"

namespace vlk {

class CCustomCaret {
public:
    CCustomCaret() = default;
    // Stops the caret (erased, timer killed).
    ~CCustomCaret();
    CCustomCaret(const CCustomCaret&) = delete;
    CCustomCaret& operator=(const CCustomCaret&) = delete;

    // Each of these erases the caret when it is drawn, stores the value and draws it again when
    // it is visible.
    void SetSheet(plat::win::WindowHandle sheet);
    void SetPosition(int32_t x, int32_t y);
    void SetSize(int32_t width, int32_t height);
    // Draws when not drawn and becomes visible.
    void Show();
    // Erases when drawn and becomes invisible.
    void Hide();
    // Hides, and kills the blink timer when it runs.
    void Stop();
    // Starts the blink timer `id` on `window` at the caret blink time; false when the window
    // refuses the timer.
    [[nodiscard]] bool StartBlink(plat::win::WindowHandle window, uintptr_t id);
    // Inverts the caret once (a blink step).
    void Toggle();

    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }
    int32_t GetX() const { return x_; }
    int32_t GetY() const { return y_; }
    bool IsVisible() const { return visible_; }
    bool IsDrawn() const { return drawn_; }
    plat::win::WindowHandle GetSheet() const { return sheet_; }
    bool IsTimerRunning() const { return timerRunning_; }

private:
    // Erases the caret when drawn; whether it was.
    bool EraseIfDrawn();
    void RedrawIfVisible();

    int32_t width_ = 2;
    int32_t height_ = 16;
    int32_t x_ = 0;
    int32_t y_ = 0;
    bool visible_ = false;
    bool drawn_ = false;
    plat::win::WindowHandle sheet_ = 0;
    bool timerRunning_ = false;
    uintptr_t timerId_ = 0;
    plat::win::WindowHandle timerWindow_ = 0;
};

}  // namespace vlk
