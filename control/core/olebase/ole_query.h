#pragma once
// An object's interface of a given kind, or none: the one way the OLE container code asks
// (platform/com's query, under the container's namespace).

#include "platform/com/unknown.h"

namespace vlk {

using plat::QueryInterfaceOrNull;

}  // namespace vlk
