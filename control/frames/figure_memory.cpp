/*
 * Creates, initialises and releases the set of arrays the figure library works on, with IsValid
 * deciding in Prepare whether arrays must be made first and in Free whether the library is told to
 * erase them.
 */
#include "control/frames/figure_memory.h"

#include "control/core/runtime/runtime_library_entries.h"

namespace vlk {

bool CFigureMemory::IsValid() const {
    for (plat::HugeArrayHandle array : arrays_.arrays) {
        if (array == 0) return false;
    }
    return true;
}

bool CFigureMemory::Allocate() {
    plat::FigureMemory made;
    for (plat::HugeArrayHandle& array : made.arrays) {
        array = plat::HugeArrayCreate();
        if (array != 0) continue;
        // The set under construction is local, so a failure halfway leaves arrays_ untouched.
        for (plat::HugeArrayHandle madeArray : made.arrays) {
            if (madeArray != 0) static_cast<void>(plat::HugeArrayFree(madeArray));
        }
        return false;
    }
    arrays_ = made;
    return true;
}

int32_t CFigureMemory::Prepare(plat::ModuleWord thread, int32_t pages) {
    if (!IsValid() && !Allocate()) return plat::kFigureNoMemory;
    if (rtlib::VOV_initHWMM(thread, &arrays_, pages, 0) == 1) return 0;
    const auto error = static_cast<int32_t>(rtlib::VOV_getError(thread));
    // A failed initialisation without a library error still needs a nonzero code, since 0 means
    // success to callers.
    return error != 0 ? error : plat::kFigureBadHandle;
}

void CFigureMemory::Free(plat::ModuleWord thread) {
    if (IsValid()) static_cast<void>(rtlib::VOV_eraseHWMM(thread, &arrays_));
    for (plat::HugeArrayHandle& array : arrays_.arrays) {
        if (array != 0) static_cast<void>(plat::HugeArrayFree(array));
        array = 0;
    }
}

}  // namespace vlk
