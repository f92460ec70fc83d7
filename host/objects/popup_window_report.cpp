/*
 * Prints popup windows and message boxes to a stream by installing two watchers for the lifetime
 * of the report object.
 */
#include "host/objects/popup_window_report.h"

#include "platform/util/utf16_string.h"
#include "platform/win/message_box.h"
#include "platform/win/window_object.h"
#include "platform/win/windows.h"

namespace khost {

PopupWindowReport::PopupWindowReport(std::ostream& out) {
    plat::win::SetWindowWatcher([&out](plat::win::WindowEvent event, plat::win::WindowHandle window) {
        // Windows without the popup style, such as child controls, are left out of the report.
        if ((plat::win::GetWindowStyle(window) & plat::win::kStylePopup) == 0) return;
        out << "window " << plat::Utf16ToUtf8(plat::win::GetClassName(window));
        if (event == plat::win::WindowEvent::kCreated) {
            out << " \"" << plat::Utf16ToUtf8(plat::win::GetWindowText(window)) << "\" shown\n";
        } else {
            out << " closed\n";
        }
    });
    plat::win::SetMessageBoxWatcher([&out](const plat::win::AskedMessageBox& box, int32_t answer) {
        out << "message box \"" << plat::Utf16ToUtf8(box.caption) << "\" \"" << plat::Utf16ToUtf8(box.text) << "\" -> "
            << answer << '\n';
    });
}

PopupWindowReport::~PopupWindowReport() {
    // Both watchers hold a reference to the stream, so they are replaced by empty ones before the
    // stream may go.
    plat::win::SetMessageBoxWatcher({});
    plat::win::SetWindowWatcher({});
}

}  // namespace khost
