#pragma once
// A process-wide count of text stores leaving the document tables (destroyed, forgotten, or
// every store at once on a reset). Whoever keeps a store found by its id, or an accessor bound to
// one, may go on using it while the count is unchanged: no store has gone since, so the kept one
// is still alive and no other store can have taken its address.

#include <cstdint>

namespace vlk {

uint64_t TextStoreRemovalCount();
void NoteTextStoreRemoval();

}  // namespace vlk
