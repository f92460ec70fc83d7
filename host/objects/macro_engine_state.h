#pragma once
// What the host's macro engine keeps while the program runs: the stack of macros run by name
// (each with the document it runs for), the stack of projects being prepared for a run, whether the macro
// applications were started, the debugger, the debugger activation, the effect a macro's error
// left and the engine's last error. One engine per process; its procedures (engine_procedures.h)
// and objects read and change it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/dispatch/dispatch_part.h"

namespace khost {

// The engine's codes of its errors (LastError.Code).
namespace engine_code {
inline constexpr int32_t kEmptyName = 1001;
inline constexpr int32_t kNameTooLong = 1002;
inline constexpr int32_t kBadNameCharacter = 1003;
inline constexpr int32_t kNameTaken = 1004;
inline constexpr int32_t kNotFound = 1005;
inline constexpr int32_t kScriptSyntax = 1006;
inline constexpr int32_t kBadMacroFile = 1007;
inline constexpr int32_t kMacroFileNotWritten = 1008;
inline constexpr int32_t kRunTooDeep = 1009;
inline constexpr int32_t kTooManyMacros = 1010;
}  // namespace engine_code

// Macros run by name nest at most this deep; a push beyond it is refused.
inline constexpr size_t kMaxMacroStackDepth = 32;

struct MacroStackEntry {
    std::u16string name;
    int32_t kind = 0;  // 1 a system macro, 2 a document macro
    plat::ComPtr<kelto::CDispatchPart> document;
};

struct EngineLastError {
    std::u16string name;
    int32_t code = 0;
    std::u16string message;
};

class MacroEngineState {
public:
    // False (and nothing pushed) when the stack is full.
    bool Push(std::u16string name, int32_t kind);
    // False when the stack is empty.
    bool Pop();
    // The document of the macro on top; false when no macro is on the stack.
    bool AttachDocument(plat::ComPtr<kelto::CDispatchPart> document);
    const std::vector<MacroStackEntry>& Stack() const { return stack_; }

    void PushProject(plat::ComPtr<kelto::CDispatchPart> project);
    // False when no project is on the stack.
    bool PopProject();
    size_t ProjectDepth() const { return projects_.size(); }

    bool starting = false;  // ME_Init began the start of the macro applications
    bool inited = false;
    bool debugger = false;
    // The engine's own function libraries, one of each (function_libraries.h), and the
    // debugger's project ("VLMACDBG"), made at their first use.
    plat::ComPtr<kelto::CDispatchPart> oldStyleLibrary;
    plat::ComPtr<kelto::CDispatchPart> vltdLibrary;
    plat::ComPtr<kelto::CDispatchPart> debugProject;
    int32_t debuggerActivation = 0;
    int32_t macroEffect = 0;

    // Records the error as the last one and raises it as the engine error (engine_error.h).
    [[noreturn]] void Raise(std::u16string_view name, int32_t code, std::u16string message);
    const EngineLastError& LastError() const { return lastError_; }

    // Forgets everything (the engine's end, and tests).
    void Reset();

private:
    std::vector<MacroStackEntry> stack_;
    std::vector<plat::ComPtr<kelto::CDispatchPart>> projects_;
    EngineLastError lastError_;
};

MacroEngineState& TheMacroEngineState();

}  // namespace khost
