/*
 * Runs commands by name for macros and keeps a log of the names run. A name in the host's command
 * table leads to a library procedure; any other is looked up in the attached definitions, whose
 * lines pair a command with a macro statement. Attach and Detach maintain that list of
 * definitions, and Run searches it in order. The last name and the count reported to macros both
 * come from the log.
 */
#include "host/objects/command_set_object.h"

#include <algorithm>
#include <iostream>

#include "common/dispatch/global_objects.h"
#include "common/runtime/macro_error.h"
#include "host/objects/command_table.h"
#include "host/objects/host_value.h"
#include "host/objects/macro_name_rule.h"
#include "host/objects/project_element_object.h"
#include "host/script/macro_run.h"
#include "library/frame/procedure_call.h"

namespace khost {
namespace {

// The statement of the definition's line "command=statement"; nothing when no line names it.
std::optional<std::u16string> DefinedStatement(std::u16string_view definition, std::u16string_view command) {
    // The first matching line wins, and the command must match exactly, with no blanks trimmed.
    // Only the first "=" separates, so the line "Go=x=1" gives the statement "x=1".
    while (!definition.empty()) {
        const size_t end = std::min(definition.find(u'\n'), definition.size());
        std::u16string_view line = definition.substr(0, end);
        // The last line may have no line feed; end is then the remaining size, and the limit keeps
        // end + 1 from going past the text.
        definition.remove_prefix(std::min(end + 1, definition.size()));
        if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
        const size_t mark = line.find(u'=');
        if (mark != std::u16string_view::npos && line.substr(0, mark) == command) {
            return std::u16string(line.substr(mark + 1));
        }
    }
    return std::nullopt;
}

}  // namespace

void CCommandSetObject::Run(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    std::u16string name = ArgumentText(args, 0);
    const HostCommand* command = FindCommandByInternalName(name);
    if (!command) {
        const std::optional<std::u16string> statement = AttachedStatement(name);
        // The error comes before the name is logged, so an unknown command leaves the last run and
        // the count unchanged.
        if (!statement) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
        // Logged before the script starts, so the script already finds its own command as the last
        // run, and commands it runs through this object follow in order.
        run_.push_back(name);
        static_cast<void>(RunMacroScript(name, *statement, {}, std::cout));
        return;
    }
    // The lookup has to precede the next line, which moves the name away into the log.
    const CommandProcedure* procedure = FindCommandProcedure(name);
    run_.push_back(std::move(name));
    // The procedure acts on the active window's document: with none open the command has nothing
    // to act on (its menu item would be grey) and is only noted.
    if (!procedure || !kelto::LookupGlobalObject(u"Document")) return;
    if (procedure->call == CommandCall::kPlain) {
        klib::CallProcedure(procedure->procedure, nullptr);
        return;
    }
    // SetWide gets a bare pointer, so the text needs a terminated copy that lives until the call
    // has returned.
    const std::u16string written(command->writtenName);
    klib::CallProcedure(procedure->procedure, nullptr, kelto::CMacroArgSpec().SetWide(written.c_str()),
                        kelto::CMacroArgSpec().SetLong(procedure->argument));
}

void CCommandSetObject::Attach(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    std::u16string name = ArgumentText(args, 0);
    const auto object = ObjectArgument(args, 1);
    // The argument may be any object, but only a stored definition has the text needed here; for
    // other types the cast gives null.
    const auto* stored = dynamic_cast<CStoredDefinitionObject*>(object->GetOuterObject());
    if (stored == nullptr) kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    // Attaching under a name already present swaps the definition in place: the set keeps its
    // position in the search order, and the limit below does not apply.
    if (AttachedSet* same = FindAttached(name)) {
        same->definition = stored->Text();
        return;
    }
    if (attached_.size() >= kMostAttachedSets) kelto::RaiseMacroError(kelto::MacroErrorCode::kOutOfMemory);
    attached_.push_back({std::move(name), stored->Text()});
}

void CCommandSetObject::Detach(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const std::u16string name = ArgumentText(args, 0);
    // A name that is not attached removes nothing and raises no error. The names are compared by
    // the same rule as in FindAttached.
    std::erase_if(attached_, [&](const AttachedSet& set) { return SameMacroName(set.name, name); });
}

void CCommandSetObject::IsAttached(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // Automation represents true as -1, not 1.
    result.SetBool(FindAttached(ArgumentText(args, 0)) ? -1 : 0);
}

// The result points into attached_, so it must be used before a set is added or removed.
CCommandSetObject::AttachedSet* CCommandSetObject::FindAttached(std::u16string_view name) {
    const auto found =
        std::find_if(attached_.begin(), attached_.end(), [&](const AttachedSet& set) { return SameMacroName(set.name, name); });
    return found != attached_.end() ? &*found : nullptr;
}

std::optional<std::u16string> CCommandSetObject::AttachedStatement(std::u16string_view command) const {
    // When several sets define the same command, the one attached earliest decides.
    for (const AttachedSet& set : attached_) {
        if (std::optional<std::u16string> statement = DefinedStatement(set.definition, command)) return statement;
    }
    return std::nullopt;
}

void CCommandSetObject::GetLastRun(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // Before the first run the log is empty and back() would be invalid, so the answer is the
    // empty text.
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
