#pragma once
// The commands this host knows, for its command-status object and its command set: each
// command's id, internal name, the name written in key tables, command lines and macros, menu
// caption and the group it belongs to, and the library procedure that some of them run. A
// grayout mode greys whole groups.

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

// How a command calls its library procedure.
enum class CommandCall {
    kNameAndFlag,  // with the command's written name and `argument`
    kPlain,        // with no arguments
};

// The system library's procedure a command runs; `argument` is the format commands' direct flag
// (the saved settings applied without a dialog).
struct CommandProcedure {
    std::u16string_view internalName;
    const char16_t* procedure;
    int32_t argument;
    CommandCall call = CommandCall::kNameAndFlag;
};

// Null when the host has no such command.
const HostCommand* FindCommandById(int32_t id);
const HostCommand* FindCommandByInternalName(std::u16string_view name);
const HostCommand* FindCommandByWrittenName(std::u16string_view name);
// Null for a command that runs no library procedure (the host acts for it itself).
const CommandProcedure* FindCommandProcedure(std::u16string_view internalName);

// True when the grayout mode greys the commands of the group.
bool ModeGreys(int32_t mode, CommandGroup group);

}  // namespace khost
