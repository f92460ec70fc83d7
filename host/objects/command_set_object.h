#pragma once
// The host's command set (APPLICATION.CommandSet): runs a command by its internal name. A command
// for which the command table names a library procedure runs that procedure on the active
// window's document (with no document window it has nothing to act on); for the others this
// host has no menus of its own to act for. Command sets attached by name (an add-on component's)
// add commands of their own: a set's definition is a text of one command a line,
// "name=statement", and running the command runs its statement as a one-line macro. Every
// command run is noted: the names run, in order, for scripts and tests to read back.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CCommandSetObject : public kelto::CAutomationObject<CCommandSetObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    // Run(internal name): the host's command of that name, else the first attached set's command
    // of that name; a name neither knows raises the invalid-call error. The procedure's or
    // macro's errors pass on, the command noted as run.
    void Run(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Attach(name, definition): the command set of a stored definition (an element's `Get`;
    // anything else raises the type-mismatch error) attached under that name, replacing one of
    // the same name; at most kMostAttachedSets at once, beyond that the out-of-memory error.
    // Detach(name): the set leaves; a name not attached changes nothing. IsAttached(name).
    void Attach(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Detach(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void IsAttached(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // LastRun: the internal name of the last command run; empty before the first.
    void GetLastRun(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // RunCount: how many commands ran.
    void GetRunCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // ReadFrom(stored object): the command set's macros, read from a stored object of the system
    // project; anything but an object raises the type-mismatch error. MacrosLoaded: whether
    // they were read.
    void ReadFrom(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetMacrosLoaded(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    static constexpr size_t kMostAttachedSets = 256;

private:
    struct AttachedSet {
        std::u16string name;
        std::u16string definition;
    };
    AttachedSet* FindAttached(std::u16string_view name);
    // The statement of the first attached set's command of that name; nothing when none has it.
    std::optional<std::u16string> AttachedStatement(std::u16string_view command) const;

    std::vector<std::u16string> run_;
    std::vector<AttachedSet> attached_;
    bool macrosLoaded_ = false;
};

}  // namespace khost
