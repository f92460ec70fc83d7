#include "host/objects/command_set_object.h"

#include "common/dispatch/global_objects.h"
#include "common/runtime/macro_error.h"
#include "host/objects/command_table.h"
#include "host/objects/host_value.h"
#include "library/frame/procedure_call.h"

namespace khost {

void CCommandSetObject::Run(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    std::u16string name = ArgumentText(args, 0);
    const HostCommand* command = FindCommandByInternalName(name);
    if (!command) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    const CommandProcedure* procedure = FindCommandProcedure(name);
    run_.push_back(std::move(name));
    // The procedure acts on the active window's document: with none open the command has nothing
    // to act on (its menu item would be grey) and is only noted.
    if (!procedure || !kelto::LookupGlobalObject(u"Document")) return;
    if (procedure->call == CommandCall::kPlain) {
        klib::CallProcedure(procedure->procedure, nullptr);
        return;
    }
    const std::u16string written(command->writtenName);
    klib::CallProcedure(procedure->procedure, nullptr, kelto::CMacroArgSpec().SetWide(written.c_str()),
                        kelto::CMacroArgSpec().SetLong(procedure->argument));
}

void CCommandSetObject::GetLastRun(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultText(result, run_.empty() ? std::u16string_view() : std::u16string_view(run_.back()));
}

void CCommandSetObject::ReadFrom(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    static_cast<void>(ObjectArgument(args, 0));
    macrosLoaded_ = true;
}

void CCommandSetObject::GetMacrosLoaded(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(macrosLoaded_ ? -1 : 0);
}

void CCommandSetObject::GetRunCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(run_.size()));
}

}  // namespace khost
