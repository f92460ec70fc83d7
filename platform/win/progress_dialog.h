#pragma once
// A small modal dialog with a progress meter, a line of text and a cancel button, as the copy of
// a file to or from slow media shows it. The dialog is a window object owned by the caller;
// RunModal dispatches the thread's queued messages until the dialog ends. The cancel button
// (control id kProgressCancelId) is pressed by posting WM_COMMAND with that id to the dialog;
// the meter is a child window (kProgressMeterId) whose position runs from 0 to 100, and the text
// a child window (kProgressTextId).
//
// The headless queue gives no input of its own: when it runs dry before the dialog has ended,
// no finish can come any more, and the dialog ends as cancelled rather than wait for ever.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win/window_object.h"

namespace plat::win {

inline constexpr int32_t kProgressCancelId = 2;
inline constexpr int32_t kProgressTextId = 209;
inline constexpr int32_t kProgressMeterId = 210;
inline constexpr int32_t kProgressStaticId = 207;
// What RunModal answers when the cancel button ended the dialog.
inline constexpr int32_t kProgressCancelled = 2;

class ProgressDialog : public WindowObject {
public:
    ProgressDialog() = default;
    ~ProgressDialog() override;

    // Makes the dialog (hidden until RunModal) with its children; OnCreate may refuse it. False
    // when the window cannot be made or OnCreate refused.
    [[nodiscard]] bool Create(WindowHandle owner, std::u16string_view caption);
    // Shows the dialog and dispatches queued messages until EndDialog; its result, or
    // kProgressCancelled for the cancel button and a queue that ran dry.
    int32_t RunModal();
    void EndDialog(int32_t result);

    void SetCaption(std::u16string_view caption) { caption_ = caption; }
    const std::u16string& Caption() const { return caption_; }
    // The meter's position, clamped to 0-100.
    void SetMeterPosition(int32_t position);
    int32_t MeterPosition() const { return meterPosition_; }
    void SetText(std::u16string_view text) { text_ = text; }
    const std::u16string& Text() const { return text_; }

protected:
    // Called once the window and its children exist; false refuses the dialog.
    virtual bool OnCreate() { return true; }
    // A message of the dialog other than the cancel button; true when it was answered.
    virtual bool OnMessage(const Message& message) {
        static_cast<void>(message);
        return false;
    }

private:
    intptr_t WindowProc(const Message& message) override;

    std::u16string caption_;
    std::u16string text_;
    int32_t meterPosition_ = 0;
    bool ended_ = false;
    int32_t result_ = 0;
};

}  // namespace plat::win
