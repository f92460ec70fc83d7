#pragma once
// Popup windows shown while a script runs, printed as they come and go, since nobody sees the
// screen of this host: "window DIZEZ_SystemWindow "text" shown" when one is made and
// "window DIZEZ_SystemWindow closed" when it is about to go.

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
