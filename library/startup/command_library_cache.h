#pragma once
// The cache of the system project's command macro libraries. A caller asks for a library by its
// kind before a command and releases it afterwards; a released library stays loaded until two
// others have been released after it, so that a repeated command, or two alternating ones, do
// not load it again.

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

class CommandLibraryCache {
public:
    // Loads or unloads a library of the system project by name.
    using LibraryCall = std::function<void(std::u16string_view name)>;

    // States of a slot.
    static constexpr int32_t kNotLoaded = 0;
    static constexpr int32_t kInUse = 1;
    static constexpr int32_t kReleasedLast = 2;
    static constexpr int32_t kReleasedBefore = 3;

    // Kinds the table does not hold change nothing.
    void Load(int32_t kind, const LibraryCall& load);
    void Unload(int32_t kind, const LibraryCall& unload);
    // The state and use count of a kind's slot; kNotLoaded and 0 for a kind the table lacks.
    int32_t StateOf(int32_t kind) const;
    int32_t UsesOf(int32_t kind) const;

private:
    struct Slot {
        int32_t uses = 0;
        int32_t state = kNotLoaded;
    };
    static constexpr size_t kSlots = 9;
    // The slot of a kind, or kSlots.
    static size_t SlotOf(int32_t kind);

    std::array<Slot, kSlots> slots_{};
};

// The library's one cache.
CommandLibraryCache& TheCommandLibraryCache();

// One use of the library of a kind, through `LoadLibrary` and `UnLoadLibrary` of the "Projects"
// global object's `SystemCurrent` project.
void LoadCommandLibrary(int32_t kind);
void UnLoadCommandLibrary(int32_t kind);

// Holds a use of a kind's library from its making to its end, however the scope is left; Keep()
// leaves the use open past it.
class CommandLibraryUse {
public:
    explicit CommandLibraryUse(int32_t kind) : kind_(kind) { LoadCommandLibrary(kind); }
    ~CommandLibraryUse() {
        if (held_) UnLoadCommandLibrary(kind_);
    }
    CommandLibraryUse(const CommandLibraryUse&) = delete;
    CommandLibraryUse& operator=(const CommandLibraryUse&) = delete;
    void Keep() { held_ = false; }

private:
    int32_t kind_;
    bool held_ = true;
};

// LOADCOMMANDLIBRARY(kind), UNLOADCOMMANDLIBRARY(kind): through `LoadLibrary` and
// `UnLoadLibrary` of the "Projects" global object's `SystemCurrent` project.
void LoadCommandLibraryProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void UnloadCommandLibraryProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// The drawing commands' library held once for this library: loaded at the first call, released
// only when this library holds it.
void LoadDrawCommandLibraryOnce();
void UnloadDrawCommandLibraryOnce();

// LOADCOMMANDLIBRARY_DRAW(any?), UNLOADCOMMANDLIBRARY_DRAW(any?): the same; the argument is not
// used.
void LoadDrawCommandLibrary(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void UnloadDrawCommandLibrary(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
