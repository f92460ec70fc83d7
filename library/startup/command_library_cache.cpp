/*
 * Counts the uses of each command library and asks the system project to load or unload it only
 * when the cache requires it. Load and Unload take the actual call as a parameter, so the class
 * handles only counts and states; LoadCommandLibrary and UnLoadCommandLibrary supply the call to
 * the host. At most one slot holds each of the two released states. The drawing library has an
 * extra flag on top, which turns repeated requests into a single use.
 */
#include "library/startup/command_library_cache.h"

#include <string>

#include "common/dispatch/dispatch_part.h"
#include "library/frame/late_bound_call.h"
#include "library/startup/system_project.h"

namespace klib {
namespace {

constexpr int32_t kDrawLibraryKind = 7;

struct CommandLibraryKind {
    int32_t kind;
    std::u16string_view name;
};

// A row's position is its slot number, so the table needs exactly kSlots rows: SlotOf reads that
// many.
constexpr CommandLibraryKind kCommandLibraries[] = {
    {7, u"Draw"},  {13, u"MenuTool"}, {14, u"Tool2"}, {15, u"Tool3"}, {8, u"Tool1"},
    {4, u"GETATT"}, {6, u"HYO04"},    {16, u"Macro"}, {17, u"Vez"},
};

// Whether this library holds a use of the drawing commands' library.
bool& DrawLibraryHeld() {
    static bool held = false;
    return held;
}

std::u16string_view LibraryName(size_t slot) { return kCommandLibraries[slot].name; }

// `LoadLibrary` or `UnLoadLibrary` of the system project with the library's name. The cache's
// state follows the call whether or not the host could do it, so a host without the project or
// the member leaves the library unloaded and the cache goes on.
void CallSystemProject(const char16_t* member, std::u16string_view name) {
    const auto project = FindSystemProject();
    // A string_view need not end in a null character, which SetWide's plain pointer needs, hence
    // the copy.
    const std::u16string text(name);
    if (project) {
        static_cast<void>(CallMethodByName(*project, member, nullptr, kelto::CMacroArgSpec().SetWide(text.c_str())));
    }
}

}  // namespace

size_t CommandLibraryCache::SlotOf(int32_t kind) {
    for (size_t slot = 0; slot < kSlots; ++slot) {
        if (kCommandLibraries[slot].kind == kind) return slot;
    }
    return kSlots;
}

void CommandLibraryCache::Load(int32_t kind, const LibraryCall& load) {
    const size_t index = SlotOf(kind);
    if (index == kSlots) return;
    Slot& slot = slots_[index];
    ++slot.uses;
    if (slot.state == kInUse) return;
    if (slot.state == kNotLoaded) {
        load(LibraryName(index));
        slot.state = kInUse;
        return;
    }
    // Still loaded: the released ones after it move up one place.
    for (int32_t later = slot.state + 1; later <= kReleasedBefore; ++later) {
        for (Slot& other : slots_) {
            if (other.state == later) {
                other.state = later - 1;
                break;
            }
        }
    }
    slot.state = kInUse;
}

void CommandLibraryCache::Unload(int32_t kind, const LibraryCall& unload) {
    const size_t index = SlotOf(kind);
    if (index == kSlots) return;
    Slot& slot = slots_[index];
    if (--slot.uses >= 1) return;
    // An unload without a matching load would leave -1, and the next Load would then count to 0
    // instead of 1.
    slot.uses = 0;
    if (slot.state == kNotLoaded) return;
    // Ageing comes before this slot gets its released state, or it would age too. With A in 3 and
    // B in 2, releasing C moves A to 4 and B to 3, and C takes 2; A is now past the limit and is
    // unloaded.
    for (Slot& other : slots_) {
        if (other.state > kInUse) ++other.state;
    }
    slot.state = kReleasedLast;
    for (size_t other = 0; other < kSlots; ++other) {
        if (slots_[other].state > kReleasedBefore) {
            slots_[other].state = kNotLoaded;
            unload(LibraryName(other));
        }
    }
}

int32_t CommandLibraryCache::StateOf(int32_t kind) const {
    const size_t index = SlotOf(kind);
    return index == kSlots ? kNotLoaded : slots_[index].state;
}

int32_t CommandLibraryCache::UsesOf(int32_t kind) const {
    const size_t index = SlotOf(kind);
    return index == kSlots ? 0 : slots_[index].uses;
}

CommandLibraryCache& TheCommandLibraryCache() {
    static CommandLibraryCache cache;
    return cache;
}

void LoadCommandLibrary(int32_t kind) {
    TheCommandLibraryCache().Load(kind, [](std::u16string_view name) { CallSystemProject(u"LoadLibrary", name); });
}

void UnLoadCommandLibrary(int32_t kind) {
    TheCommandLibraryCache().Unload(kind, [](std::u16string_view name) { CallSystemProject(u"UnLoadLibrary", name); });
}

void LoadCommandLibraryProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    LoadCommandLibrary(args.GetItem(0)->ToLong());
}

void UnloadCommandLibraryProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    UnLoadCommandLibrary(args.GetItem(0)->ToLong());
}

// However often this is called, it adds one use, so a single UnloadDrawCommandLibraryOnce balances
// it.
void LoadDrawCommandLibraryOnce() {
    if (DrawLibraryHeld()) return;
    LoadCommandLibrary(kDrawLibraryKind);
    DrawLibraryHeld() = true;
}

void UnloadDrawCommandLibraryOnce() {
    if (!DrawLibraryHeld()) return;
    UnLoadCommandLibrary(kDrawLibraryKind);
    DrawLibraryHeld() = false;
}

void LoadDrawCommandLibrary(kelto::CMacroArgs&, kelto::CMacroValue&) { LoadDrawCommandLibraryOnce(); }

void UnloadDrawCommandLibrary(kelto::CMacroArgs&, kelto::CMacroValue&) { UnloadDrawCommandLibraryOnce(); }

}  // namespace klib
