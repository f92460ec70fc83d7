#pragma once
// A tip control: a text shown in a small popup window beside the pointer while the pointer is
// over a tool area of the window the tip is attached to. The popup window is made when the tip
// shows (carrying the text as its window text) and made again when the text changes while it
// shows; it goes with the tip. A tool without a text shows nothing. User-interface thread only.

#include <string>

#include "platform/gfx/geometry.h"
#include "platform/win/messages.h"

namespace plat::win {

inline constexpr char16_t kTipControlClass[] = u"VlTipControl";

class TipControl {
public:
    // Attached to owner, with a tool over the owner's client rectangle `tool` and its text.
    TipControl(WindowHandle owner, const gfx::Rect& tool, std::u16string text);
    ~TipControl();
    TipControl(const TipControl&) = delete;
    TipControl& operator=(const TipControl&) = delete;

    void SetText(std::u16string text);
    const std::u16string& GetText() const { return text_; }
    // Whether a point of the owner's client area lies on the tool.
    bool HitTest(gfx::Point point) const;
    // A mouse move relayed from the owner (point in its client coordinates): over the tool the
    // tip shows beside the point; elsewhere it hides.
    void RelayEvent(const Message& message);
    bool IsShown() const { return window_ != 0; }
    WindowHandle GetWindow() const { return window_; }

private:
    void Show(gfx::Point screen);
    void Hide();

    WindowHandle owner_;
    gfx::Rect tool_;
    std::u16string text_;
    gfx::Point at_;
    WindowHandle window_ = 0;
};

}  // namespace plat::win
