#pragma once
// Names, identifiers, captions and help texts of commands, looked up in the host's
// command-status object "KeltoStatus" for the menu and toolbar editing. A missing object or
// member raises the runtime's member-not-found error.

#include <cstdint>
#include <string>
#include <string_view>

namespace klib {

// The item's name in the toolbox.
std::u16string GetToolboxItemName(int32_t commandId);
// The command name that menu items (`Command`) and toolbar controls (`Name`) carry.
std::u16string GetCommandName(int32_t commandId);
int32_t GetCommandIdOfToolboxName(std::u16string_view toolboxName);
int32_t GetCommandIdOfCommandName(std::u16string_view commandName);
std::u16string GetMenuCaptionOf(int32_t commandId);
std::u16string GetHelpTextOf(int32_t commandId);

}  // namespace klib
