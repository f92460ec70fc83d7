#pragma once
// Objects made from a data object: an embedding, whose storage the data hands out as "Embedded
// Object" (an object copied out of a container) or "Embed Source" (an object offered by its
// server), copied into the new object's storage and loaded from there; and a static picture of
// the data's picture.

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

// A static picture object (the class objects::kStaticPictureClsid, stand_in_servers.h) of the
// data's metafile picture (static_picture.h), made in storage and loaded from it, answering iid,
// given the client site. DV_E_FORMATETC for a format other than the metafile picture (the static
// objects here keep metafile pictures) or data that does not give it; E_INVALIDARG for null
// arguments; the storage's failure; then OleLoad's (ole_persistence.h). The render option is not
// used.
[[nodiscard]] HRESULT OleCreateStaticFromData(IDataObject* data, const IID& iid, uint32_t render, const FormatEtc* format,
                                              IOleClientSite* site, IStorage* storage, void** out);

}  // namespace plat
