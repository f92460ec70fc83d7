#pragma once
// The process clipboard's data in storage form: one storage a clipboard format, as the transfer
// code offers it. Readers ask for a format and get the storage or nothing; the clipboard holds
// one reference on each storage it offers.

#include <cstdint>

#include "platform/com/unknown.h"
#include "platform/storage/storage.h"

namespace plat {

// Offers the storage under the format (a reference is taken); null withdraws the format.
void SetClipboardStorage(uint32_t format, IStorage* storage);
// Withdraws every format.
void EmptyClipboardStorages();
// The storage the clipboard offers under the format (a new reference); null when it offers none.
ComPtr<IStorage> GetClipboardStorage(uint32_t format);

}  // namespace plat
