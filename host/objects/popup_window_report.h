#pragma once
// Popup windows and message boxes shown while a script runs, printed as they come and go, since
// nobody sees the screen of this host: "window DIZEZ_SystemWindow "text" shown" when one is made
// and "window DIZEZ_SystemWindow closed" when it is about to go; "message box "caption" "text"
// -> 7" for a message box and the answer it got (ANSWERMESSAGEBOX queues one).

#include <ostream>

namespace khost {

class PopupWindowReport {
public:
    // Prints to out (which outlives the report) from now until the report goes.
    explicit PopupWindowReport(std::ostream& out);
    ~PopupWindowReport();
    PopupWindowReport(const PopupWindowReport&) = delete;
    PopupWindowReport& operator=(const PopupWindowReport&) = delete;
};

}  // namespace khost
