/*
 * Keeps the engine's process-wide state: a bounded stack of running macros, a stack of projects
 * and the last error. Pushes and pops must be paired by the caller, and a refused Push must not be
 * followed by a Pop, which would take off the entry of an outer macro.
 */
#include "host/objects/macro_engine_state.h"

#include <utility>

#include "common/runtime/engine_error.h"

namespace khost {

bool MacroEngineState::Push(std::u16string name, int32_t kind) {
    // With 32 entries on the stack the next push is refused before anything changes.
    if (stack_.size() >= kMaxMacroStackDepth) return false;
    stack_.push_back(MacroStackEntry{std::move(name), kind, {}});
    return true;
}

bool MacroEngineState::Pop() {
    if (stack_.empty()) return false;
    stack_.pop_back();
    return true;
}

bool MacroEngineState::AttachDocument(plat::ComPtr<kelto::CDispatchPart> document) {
    if (stack_.empty()) return false;
    stack_.back().document = std::move(document);
    return true;
}

void MacroEngineState::PushProject(plat::ComPtr<kelto::CDispatchPart> project) { projects_.push_back(std::move(project)); }

bool MacroEngineState::PopProject() {
    if (projects_.empty()) return false;
    projects_.pop_back();
    return true;
}

void MacroEngineState::Raise(std::u16string_view name, int32_t code, std::u16string message) {
    // Recorded before raising, since the raise does not return; `message` is copied here and only
    // then moved on.
    lastError_ = EngineLastError{std::u16string(name), code, message};
    kelto::RaiseEngineError(name, code, std::move(message));
}

void MacroEngineState::Reset() { *this = MacroEngineState(); }

// Never destroyed: the host objects reset it when they go, which may be during the process's
// exit, after function-local statics have gone.
MacroEngineState& TheMacroEngineState() {
    static auto* state = new MacroEngineState;
    return *state;
}

}  // namespace khost
