/*
 * Parses a macro's text, puts its named objects among the globals, runs its statements and then
 * restores the globals. Two counters shared by the runs in the process tie nested runs together:
 * the depth, which bounds how far macros run each other, and a statement budget that the outermost
 * run refills and nested runs draw down. Parsing and the depth check come before the first echo,
 * so a refused macro writes nothing to `out`.
 */
#include "host/script/macro_run.h"

#include <algorithm>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/runtime/engine_error.h"
#include "host/objects/macro_engine_state.h"
#include "host/script/script_parser.h"
#include "host/script/script_runner.h"
#include "platform/util/utf16_string.h"

namespace khost {
namespace {

size_t runDepth = 0;
// The statements the runs inside the outermost run may still take.
uint64_t nestedStatementsLeft = 0;

// The run's global objects in place for its length, the hidden ones put back afterwards (in the
// reverse order, so that a name given twice gets its first object back).
class ScopedGlobals {
public:
    explicit ScopedGlobals(std::span<const NamedObject> globals) {
        for (const auto& [name, object] : globals) {
            // The lookup must come before the registration, or the object saved here would be the
            // new one.
            hidden_.emplace_back(name, kelto::LookupGlobalObject(name));
            kelto::RegisterGlobalObject(name, object);
        }
    }
    ~ScopedGlobals() {
        for (auto it = hidden_.rbegin(); it != hidden_.rend(); ++it) kelto::RegisterGlobalObject(it->first, it->second);
    }
    ScopedGlobals(const ScopedGlobals&) = delete;
    ScopedGlobals& operator=(const ScopedGlobals&) = delete;

private:
    std::vector<NamedObject> hidden_;
};

struct RunDepth {
    RunDepth() { ++runDepth; }
    ~RunDepth() { --runDepth; }
    RunDepth(const RunDepth&) = delete;
    RunDepth& operator=(const RunDepth&) = delete;
};

}  // namespace

std::optional<script::Script> ParseScriptText(std::u16string_view text, std::string& error) {
    script::ParseResult parsed = script::ParseScript(text);
    if (parsed.errors.empty()) return std::move(parsed.script);
    const script::SyntaxError& first = parsed.errors.front();
    error = "line " + std::to_string(first.line) + ": " + first.message;
    return std::nullopt;
}

bool RunMacroScript(std::u16string_view name, std::u16string_view text, std::span<const NamedObject> globals,
                    std::ostream& out) {
    std::string error;
    const std::optional<script::Script> parsed = ParseScriptText(text, error);
    if (!parsed) {
        TheMacroEngineState().Raise(kelto::kSyntaxErrorName, engine_code::kScriptSyntax,
                                    u"macro " + std::u16string(name) + u": " + plat::Utf8ToUtf16(error));
    }
    // With a limit of 8, a run may start at depths 0 to 7; one inside eight others is refused.
    if (runDepth >= kMaxMacroRunDepth) {
        TheMacroEngineState().Raise(u"RunError", engine_code::kRunTooDeep,
                                    u"macro " + std::u16string(name) + u": macros run too deep");
    }
    const std::string shown = plat::Utf16ToUtf8(name);
    out << "macro " << shown << '\n';
    bool succeeded = false;
    {
        if (runDepth == 0) nestedStatementsLeft = kMaxStatementsRun;
        const uint64_t limit = runDepth == 0 ? kMaxStatementsRun : nestedStatementsLeft;
        const RunDepth depth;
        const ScopedGlobals scoped(globals);
        uint64_t ran = 0;
        succeeded = RunScript(*parsed, out, limit, &ran);
        // `depth` still counts this run, so 1 means the outermost, which takes nothing from the
        // budget. A run stopped at its limit reports one statement more than that limit, so the
        // subtraction is capped to keep the unsigned budget from wrapping.
        if (runDepth > 1) nestedStatementsLeft -= std::min(ran, nestedStatementsLeft);
    }
    out << "macro " << shown << " ended\n";
    return succeeded;
}

size_t MacroRunDepth() { return runDepth; }

}  // namespace khost
