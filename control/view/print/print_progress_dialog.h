#pragma once
// The progress dialog of foreground printing (resource 241): a modeless window with the line
// "印刷中です．．．", the document's name, the page being printed and a cancel button. The
// print pumps its messages while the printer spools, so a press of the cancel button (or
// WM_COMMAND 2 posted to the dialog) reaches it; cancelling tells the print through its
// callback and destroys the window. Each print makes a dialog of its own.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/win/window_object.h"

namespace vlk {

class CPrintProgressDlg final : public plat::win::WindowObject {
public:
    static constexpr int32_t kResourceId = 241;
    static constexpr int32_t kCancelButton = 2;
    static constexpr int32_t kStatusLine = 206;
    static constexpr int32_t kDocumentName = 207;
    static constexpr int32_t kPageText = 208;
    static constexpr std::u16string_view kCaption = u"印刷";

    // onCancel runs when the cancel button is pressed, before the window goes.
    explicit CPrintProgressDlg(std::function<void()> onCancel);
    ~CPrintProgressDlg() override;

    // Makes the dialog hidden, centred over `parent` (0: at the screen's corner), with its
    // items; false when the window cannot be made.
    [[nodiscard]] bool Create(plat::win::WindowHandle parent);
    // Shows the dialog.
    void Show();
    bool IsShown() const;
    // The text of an item (206, 207, 208, 2); empty for other ids.
    void SetItemText(int32_t id, std::u16string text);
    std::u16string GetItemText(int32_t id) const;

protected:
    intptr_t WindowProc(const plat::win::Message& message) override;

private:
    std::function<void()> onCancel_;
    std::map<int32_t, std::u16string> texts_;
};

}  // namespace vlk
