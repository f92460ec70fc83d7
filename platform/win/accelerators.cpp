/*
 * Keeps accelerator tables by module and number, gives them handles on first load, and turns key
 * messages into WM_COMMAND. Registration stores only a view of the entries; loading copies that
 * view into a second map, keyed by handle, which translation reads. Unregistering has to clear
 * both maps. One mutex guards the registry, but it is never held while a command is being sent.
 */
#include "platform/win/accelerators.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "platform/util/ascii_case.h"
#include "platform/util/process_wide.h"
#include "platform/util/word_packing.h"
#include "platform/win/input_state.h"
#include "platform/win/windows.h"

namespace plat::win {

namespace {

using ResourceKey = std::pair<std::string, int32_t>;

// Orders by module name without ASCII case, then by number, so "App" 2 and "APP" 2 are one key.
// The name is compared both ways because only two negative answers mean equal.
struct ResourceKeyLess {
    bool operator()(const ResourceKey& a, const ResourceKey& b) const {
        const LessNoCaseAscii<char> less;
        if (less(a.first, b.first)) return true;
        if (less(b.first, a.first)) return false;
        return a.second < b.second;
    }
};

// The handle stays 0 until the first load.
struct Resource {
    std::span<const AcceleratorEntry> entries;
    AcceleratorHandle handle = 0;
};

// Handles are counted up from 1 and not given back, so a table registered again gets a new handle
// and the old one finds nothing.
struct Registry {
    std::mutex mutex;
    std::map<ResourceKey, Resource, ResourceKeyLess> resources;
    std::map<AcceleratorHandle, std::span<const AcceleratorEntry>> loaded;
    AcceleratorHandle lastHandle = 0;
};

Registry& TheRegistry() {
    static plat::ProcessWide<Registry> registry;
    return *registry;
}

// The high bit of GetKeyState means the key is down; the low bit is the toggle state and is masked
// out.
bool IsHeld(int32_t virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

// The modifier bits of an entry that the keys held now would match.
uint8_t HeldModifiers() {
    // Built from the same bits as an entry's flags, so that Matches can compare the two directly.
    uint8_t held = 0;
    if (IsHeld(VK_SHIFT)) held |= kAccelShift;
    if (IsHeld(VK_CONTROL)) held |= kAccelControl;
    if (IsHeld(VK_MENU)) held |= kAccelAlt;
    return held;
}

bool Matches(const AcceleratorEntry& entry, const Message& message, uint8_t held) {
    constexpr uint8_t kModifiers = kAccelShift | kAccelControl | kAccelAlt;
    if (entry.key != message.wParam) return false;
    // The modifiers must be equal, not merely included. An entry for Ctrl has flags 0x09, which
    // masks to 0x08; with Shift held as well, held is 0x0C and the entry does not match.
    if ((entry.flags & kAccelVirtualKey) != 0) {
        return (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) &&
               (entry.flags & kModifiers) == held;
    }
    // A character entry: the character already carries Shift and Ctrl; Alt picks the message.
    return message.message == ((entry.flags & kAccelAlt) != 0 ? WM_SYSCHAR : WM_CHAR);
}

}  // namespace

bool RegisterAcceleratorResource(std::string_view module, int32_t id, std::span<const AcceleratorEntry> entries) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // try_emplace leaves a table that is already there untouched and reports false.
    return registry.resources.try_emplace(ResourceKey{std::string(module), id}, Resource{entries, 0}).second;
}

bool UnregisterAcceleratorResource(std::string_view module, int32_t id) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    const auto found = registry.resources.find(ResourceKey{std::string(module), id});
    if (found == registry.resources.end()) return false;
    // A table that was never loaded has handle 0, which is not in the map, so nothing is erased.
    registry.loaded.erase(found->second.handle);
    registry.resources.erase(found);
    return true;
}

AcceleratorHandle LoadAccelerators(std::string_view module, int32_t id) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    const auto found = registry.resources.find(ResourceKey{std::string(module), id});
    if (found == registry.resources.end()) return 0;
    Resource& resource = found->second;
    // Later loads find the handle set and return it again.
    if (resource.handle == 0) {
        resource.handle = ++registry.lastHandle;
        registry.loaded.emplace(resource.handle, resource.entries);
    }
    return resource.handle;
}

std::span<const AcceleratorEntry> GetAcceleratorEntries(AcceleratorHandle table) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    const auto found = registry.loaded.find(table);
    return found == registry.loaded.end() ? std::span<const AcceleratorEntry>{} : found->second;
}

bool TranslateAccelerator(WindowHandle window, AcceleratorHandle table, const Message& message) {
    switch (message.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_CHAR:
        case WM_SYSCHAR: break;
        default: return false;
    }
    // Read once, so that all entries are tested against the same modifiers.
    const uint8_t held = HeldModifiers();
    // The lookup runs unlocked: the entries are static, and the command's handler may load tables.
    for (const AcceleratorEntry& entry : GetAcceleratorEntries(table)) {
        if (!Matches(entry, message, held)) continue;
        // Command 0x0102 is sent as wParam 0x00010102. The first match ends the search, so the
        // order of entries decides between duplicates.
        static_cast<void>(SendMessage(window, WM_COMMAND, JoinHalves(entry.command, 1), 0));
        return true;
    }
    return false;
}

}  // namespace plat::win
