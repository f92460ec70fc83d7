#include "host/objects/help_record.h"

namespace khost {

HelpRecord& TheHelpRecord() {
    // Never destroyed: the host's objects may still record while they go at exit.
    static auto* record = new HelpRecord;
    return *record;
}

void ClearHelpRecord() { TheHelpRecord() = HelpRecord{}; }

}  // namespace khost
