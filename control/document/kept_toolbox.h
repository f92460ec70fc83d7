#pragma once
// The host's toolbox storage "Toolbox" of a document: a whole load keeps a copy of it and every
// later save writes the copy back as it was. The engine never reads what it holds. The copy
// lives in memory, one per document, until the next whole load or the end of the document.

#include <cstdint>

#include "platform/com/unknown.h"
#include "platform/storage/storage.h"

namespace vlk {

inline constexpr char kToolboxStorageName[] = "Toolbox";

class CKeptToolbox {
public:
    // Replaces what is kept with the source's "Toolbox": 1, also when there is none (nothing is
    // kept then), or the mapped storage result of an open or copy that failed, after which
    // nothing is kept.
    [[nodiscard]] int32_t Keep(plat::IStorage* source);
    // Writes what is kept into target as "Toolbox"; 1 when nothing is kept, else 1 or the
    // mapped storage result, after which no "Toolbox" is left in target.
    [[nodiscard]] int32_t Restore(plat::IStorage* target) const;

    bool IsEmpty() const { return kept_.Get() == nullptr; }
    void Discard() { kept_.Reset(); }

private:
    plat::ComPtr<plat::IStorage> kept_;
};

}  // namespace vlk
