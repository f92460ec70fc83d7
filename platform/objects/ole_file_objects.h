#pragma once
// Objects made from files: the class of a file, an object embedded from a file and an object
// linked to one (named by its path, or by a data object's link source). Paths are UTF-16, as containers pass them; the file system sees them as UTF-8.
//
// A file's class is the class a compound file's root records, else the class registered for the
// file's first bytes or its extension (ClassRegistry::ClassOfFile). An embedded file becomes an
// object of that class: a compound file is copied into the object's storage and loaded from it,
// any other file is loaded by the object itself (IPersistFile). A link is an object of the link
// class (kLinkClsid) that names the file as its source and shows the file's picture.

#include <cstdint>

#include "platform/com/ole_interfaces.h"
#include "platform/storage/storage.h"

namespace plat {

// The class of the file at path: MK_E_CANTOPENFILE when it cannot be read,
// MK_E_INVALIDEXTENSION when no class takes it (also a compound file that records none).
[[nodiscard]] HRESULT GetClassFile(const char16_t* path, CLSID* out);

// A new object made from the file in storage, answering iid, given the client site. The class
// argument is ignored (the file's class is taken). Failures of GetClassFile; REGDB_E_CLASSNOTREG
// for a class not registered; E_NOINTERFACE when the object cannot load a file of its own kind;
// the object's failure otherwise. The format and render option are not used. Nothing is left on
// failure.
[[nodiscard]] HRESULT OleCreateFromFile(const CLSID& ignored, const char16_t* path, const IID& iid, uint32_t render,
                                        const FormatEtc* format, IOleClientSite* site, IStorage* storage, void** out);

// A new link to the file in storage, answering iid, given the client site: failures of
// GetClassFile (the file must be of a known class), REGDB_E_CLASSNOTREG when the link class is
// not registered, else the link's failure.
[[nodiscard]] HRESULT OleCreateLinkToFile(const char16_t* path, const IID& iid, uint32_t render, const FormatEtc* format,
                                          IOleClientSite* site, IStorage* storage, void** out);

// A new link to the source a data object names in its "Link Source" data (a file moniker in a
// stream, OleSaveToStream's form), as OleCreateLinkToFile. DV_E_FORMATETC when the data names
// no source; STG_E_DOCFILECORRUPT for a source that does not read as a file moniker.
[[nodiscard]] HRESULT OleCreateLinkFromData(IDataObject* data, const IID& iid, uint32_t render, const FormatEtc* format,
                                            IOleClientSite* site, IStorage* storage, void** out);

}  // namespace plat
