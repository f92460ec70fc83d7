#pragma once
// Objects made from a data object that offers an embedding: the storage it hands out as
// "Embedded Object" (an object copied out of a container) or "Embed Source" (an object offered by
// its server) is copied into the new object's storage and loaded from there.

#include <cstdint>

#include "platform/com/ole_interfaces.h"
#include "platform/storage/storage.h"

namespace plat {

// A new object loaded from a copy of the data's "Embedded Object" storage, else of its "Embed
// Source" storage, answering iid, given the client site. DV_E_FORMATETC when the data offers
// neither as a storage; the copy's failure; then OleLoad's (ole_persistence.h). The format and
// render option are not used. Nothing is left on failure (the storage may hold the copy).
[[nodiscard]] HRESULT OleCreateFromData(IDataObject* data, const IID& iid, uint32_t render, const FormatEtc* format,
                                        IOleClientSite* site, IStorage* storage, void** out);

}  // namespace plat
