#pragma once
// The first OLE's stream interface over a stream: an adapter whose get and put calls read and
// write the stream it carries (platform/objects/ole1_conversion.h gives the interface).

#include <cstdint>

#include "platform/objects/ole1_conversion.h"
#include "platform/storage/storage.h"

namespace vlk {

using OleStream = plat::OleStream;
using OleStreamMethods = plat::OleStreamMethods;

// An adapter over the stream (not owned: the caller keeps it alive while the adapter lives);
// null for a null stream or when memory runs out.
[[nodiscard]] OleStream* MakeOleStream(plat::IStream* stream);
void FreeOleStream(OleStream* adapter);

}  // namespace vlk
