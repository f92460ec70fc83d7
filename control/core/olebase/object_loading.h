#pragma once
// Loading an embedded object from its storage, as the class it is to be converted to when one
// is registered for its class.

#include "platform/com/ole_interfaces.h"
#include "platform/storage/storage.h"

namespace vlk {

// Reads the storage's class (E_NOINTERFACE when it cannot), takes the class registered to
// convert it to instead, creates the object, gives it the client site before loading when its
// miscellaneous status asks for that (after loading otherwise), loads it from the storage and
// answers the interface `iid` in *out. The creation's failure when no object can be made (there
// is no default handler to fall back to), else the last result.
[[nodiscard]] plat::HRESULT LoadObjectWithAutoConvert(plat::IStorage* storage, const plat::IID& iid,
                                                      plat::IOleClientSite* site, void** out);

}  // namespace vlk
