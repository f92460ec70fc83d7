#pragma once
// A figure memory of the figure library: four huge arrays, made all four or none, initialised
// by the library as a page memory or a single-page memory and freed back to all zero.

#include <cstdint>

#include "platform/modules/figures/figure_library.h"

namespace vlk {

class CFigureMemory {
public:
    // Pages of a page memory (the body and the footnote area) and of a single-page memory.
    static constexpr int32_t kPageMemoryPages = 2002;
    static constexpr int32_t kSinglePageMemoryPages = 2;

    // All four arrays exist.
    bool IsValid() const;
    // Makes four fresh arrays (all four or none); false when memory runs out.
    [[nodiscard]] bool Allocate();
    // Allocates when needed and has the library initialise the memory for `pages` pages; 0, or
    // the library's error (kFigureNoMemory when the arrays cannot be made).
    [[nodiscard]] int32_t Prepare(plat::ModuleWord thread, int32_t pages);
    // VOV_eraseHWMM when all four exist, then frees each array; all zero afterwards.
    void Free(plat::ModuleWord thread);

    // The memory as the library's entries take it.
    const plat::FigureMemory& Arrays() const { return arrays_; }

private:
    plat::FigureMemory arrays_;
};

}  // namespace vlk
