#pragma once
// The carry-over of foreign elements. A whole load keeps a copy of every element of the root
// storage that the engine does not read (native_file_catalogue.h: IsCarriedOver), and every later
// save writes that copy back unchanged, so that what other programs put into a document
// survives. The copy lives in memory, one per document, until the next whole load or the end of
// the document.
//
// Two kinds of element are kept. The own elements that no table reads yet (IsUnreadOwnName) are
// the document's own: every save writes them back, and removes any element of such a name that
// the target holds from an earlier document. The others are foreign: a save writes them back
// unless its flags leave the carry-over out.

#include <cstdint>

#include "platform/com/unknown.h"
#include "platform/storage/storage.h"

namespace vlk {

class CForeignElements {
public:
    // Replaces what is kept with the carried-over elements of source: 1, or the mapped storage
    // result of the enumeration or the copy, after which nothing is kept. Nothing is kept either
    // when source has no such element.
    [[nodiscard]] int32_t KeepForeignElements(plat::IStorage* source);
    // Removes every own element that no table reads yet from target, then copies those that are
    // kept into it; target keeps its own class id. 1; -32 when an element cannot be removed (a
    // later load would read another document's); else the mapped storage result of the failing
    // call. Whatever the save's flags: these elements are the document's.
    [[nodiscard]] int32_t RestoreUnreadOwnElements(plat::IStorage* target) const;
    // Copies the kept foreign elements into target, which keeps its own class id; 1, also when
    // nothing is kept or flags hold the fast bit or the no-carry-over bit, or the mapped storage
    // result of the failing call. The target is not committed here: whoever commits the whole
    // save does, so that a failed save never reaches the disk.
    [[nodiscard]] int32_t RestoreForeignElements(plat::IStorage* target, uint32_t flags) const;

    bool IsEmpty() const { return kept_.Get() == nullptr; }
    void Discard() { kept_.Reset(); }

private:
    plat::ComPtr<plat::IStorage> kept_;
};

}  // namespace vlk
