#pragma once
// The commands this host knows, for its command-status object and its command set: each
// command's id, internal name, the name written in key tables, command lines and macros, menu
// caption and the group it belongs to. A grayout mode greys whole groups.

#include <cstdint>
#include <string_view>

namespace khost {

enum class CommandGroup {
    kAlways,    // never greyed
    kDocument,  // needs a document: greyed while the application starts or a document unloads
    kEditing,   // changes the document: greyed also while a mode waits for a range or a point
    kMacro,     // runs a macro: greyed while the macro debugger runs
};

struct HostCommand {
    int32_t id;
    std::u16string_view internalName;
    std::u16string_view writtenName;
    std::u16string_view caption;
    CommandGroup group;
};

// Null when the host has no such command.
const HostCommand* FindCommandById(int32_t id);
const HostCommand* FindCommandByInternalName(std::u16string_view name);
const HostCommand* FindCommandByWrittenName(std::u16string_view name);

// True when the grayout mode greys the commands of the group.
bool ModeGreys(int32_t mode, CommandGroup group);

}  // namespace khost
