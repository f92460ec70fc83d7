/*
 * Holds one optional module by a use count and passes notice codes to its entry 1. The functions
 * share a single process-wide PreloadState. LoadPreloadLibrary reads the registry switch once,
 * counts a use and loads the module if none is held. SendPreloadNotice takes a use and gives it
 * back around its call, so a notice sent while no other use is held loads the module and frees it
 * again.
 */
#include "library/startup/preload_library.h"

#include <array>
#include <string>

#include "library/frame/host_edition.h"
#include "platform/modules/module_table.h"
#include "platform/registry/registry.h"
#include "platform/util/ascii_case.h"

namespace klib {
namespace {

// The switch value is read into 10 bytes: a string that needs that many (with its terminator)
// cannot be read and leaves the switch on.
constexpr size_t kSwitchBufferBytes = 10;

// The notify pointer belongs to the loaded module, so FreeModule clears both together.
struct PreloadState {
    bool switchOn = true;
    bool switchRead = false;
    plat::ModuleTable::Handle module = nullptr;
    const plat::ModuleEntry* notify = nullptr;  // entry 1: one notice code in, a result out
    uint32_t startResult = 0;                   // what entry 3 answered at loading
    uint32_t useCount = 0;
};

PreloadState& State() {
    static PreloadState state;
    return state;
}

const char16_t* SwitchKey(int32_t edition) {
    static constexpr std::array<const char16_t*, 3> kKeys = {
        u"SOFTWARE\\VizaRidire\\KELTOHOME\\1.0\\USER\\SYSTEM\\PRELD_ON_KELTOLIB",
        u"SOFTWARE\\VizaRidire\\GLIMT\\1.0\\USER\\USERSL\\SYSTEM\\PRELD_ON_KELTOLIB",
        u"SOFTWARE\\VizaRidire\\GLIMT\\1.0\\USER\\USERSH\\SYSTEM\\PRELD_ON_KELTOLIB",
    };
    const size_t index = edition >= 1 && edition <= 3 ? static_cast<size_t>(edition - 1) : 0;
    return kKeys[index];
}

void ReadPreloadSwitch(PreloadState& state) {
    // Set before the query, so that a missing key is not looked up again at every load.
    state.switchRead = true;
    plat::RegistryValue value;
    const plat::Registry& registry = plat::CurrentRegistry();
    if (registry.QueryValue(plat::RegistryRoot::LocalMachine, SwitchKey(StoredHostEdition()), u"", value) !=
        plat::RegStatus::Success) {
        return;
    }
    const std::u16string* text = value.AsString();
    // "OFF" needs (3 + 1) * 2 = 8 bytes and is compared; a text of four characters needs 10 and is
    // ignored.
    if (!text || (text->size() + 1) * sizeof(char16_t) >= kSwitchBufferBytes) return;
    state.switchOn = !plat::EqualsNoCaseAscii<char16_t>(*text, u"OFF");
}

void FreeModule(PreloadState& state) {
    if (state.module) static_cast<void>(plat::TheModuleTable().Free(state.module));
    state.module = nullptr;
    state.notify = nullptr;
    // Uses still held at a forced release are forgotten; giving them back later finds 0 and does
    // nothing.
    state.useCount = 0;
}

}  // namespace

bool LoadPreloadLibrary() {
    PreloadState& state = State();
    if (!state.switchRead) ReadPreloadSwitch(state);
    if (!state.switchOn) return false;
    ++state.useCount;
    if (state.module) return true;
    plat::ModuleTable& modules = plat::TheModuleTable();
    state.module = modules.Load(kPreloadModuleName);
    if (!state.module) return false;
    state.notify = modules.GetEntry(state.module, "#1");
    // SendPreloadNotice passes exactly one word, so an entry 1 with another argument count is
    // refused, and the switch goes off to spare later calls the same load.
    if (!state.notify || state.notify->argumentCount != 1) {
        FreeModule(state);
        state.switchOn = false;
        return false;
    }
    if (const plat::ModuleEntry* start = modules.GetEntry(state.module, "#3")) {
        state.startResult = static_cast<uint32_t>(start->Call({}).value_or(0));
    }
    return true;
}

uint32_t SendPreloadNotice(uint32_t code) {
    if (!LoadPreloadLibrary()) return 1;
    PreloadState& state = State();
    const plat::ModuleWord argument = static_cast<plat::ModuleWord>(code);
    const auto answer = state.notify->Call(std::span<const plat::ModuleWord>(&argument, 1));
    const uint32_t result = state.startResult > 0 ? static_cast<uint32_t>(answer.value_or(1)) : 1;
    // The answer is taken before this, as giving back the last use frees the module.
    ReleasePreloadLibrary(false);
    return result;
}

void ReleasePreloadLibrary(bool force) {
    PreloadState& state = State();
    if (force) {
        FreeModule(state);
        return;
    }
    // Without this test the unsigned count would wrap from 0 to its largest value.
    if (state.useCount == 0) return;
    if (--state.useCount == 0) FreeModule(state);
}

void ResetPreloadLibrary() {
    FreeModule(State());
    State() = PreloadState{};
}

}  // namespace klib
