#pragma once
// What the host's help would have opened: the application's Help(file, command, data) calls in
// order, as "file|command|data" (data as text), and the help commander's calls. This host shows
// no help viewer, so the record is what scripts and tests read.

#include <string>
#include <vector>

namespace khost {

struct HelpRecord {
    std::vector<std::u16string> opened;      // "file|command|data"
    std::vector<std::u16string> commander;   // "SetHWND|kind|window", "OperateDialog|dialog|..."
};

HelpRecord& TheHelpRecord();
void ClearHelpRecord();

}  // namespace khost
