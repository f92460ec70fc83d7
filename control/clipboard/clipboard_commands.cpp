#include "control/clipboard/clipboard_commands.h"

#include "control/clipboard/paste_negotiation.h"

namespace vlk {

int32_t CClipboardCommands::ClipDataCheck() { return vlk::ClipDataCheck(); }

}  // namespace vlk
