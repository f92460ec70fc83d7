#pragma once
// The host's command set (APPLICATION.CommandSet): runs a command by its internal name. A command
// for which the command table names a library procedure runs that procedure on the active
// window's document (with no document window it has nothing to act on); for the others this
// host has no menus of its own to act for. Every command run is noted: the names run, in
// order, for scripts and tests to read back.

#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CCommandSetObject : public kelto::CAutomationObject<CCommandSetObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    // Run(internal name): a name the host does not know raises the invalid-call error; the
    // procedure's errors pass on, the command noted as run.
    void Run(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // LastRun: the internal name of the last command run; empty before the first.
    void GetLastRun(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // RunCount: how many commands ran.
    void GetRunCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // ReadFrom(stored object): the command set's macros, read from a stored object of the system
    // project; anything but an object raises the type-mismatch error. MacrosLoaded: whether
    // they were read.
    void ReadFrom(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetMacrosLoaded(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::vector<std::u16string> run_;
    bool macrosLoaded_ = false;
};

}  // namespace khost
