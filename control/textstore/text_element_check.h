#pragma once
// Saved texts keep n code units and then n records in run form. Before a loader takes memory
// for a text it reads the elements through once and keeps none of them, so that a short or
// damaged text is refused at the cost of a few kilobytes whatever count it claims.

#include <cstdint>

namespace vlk {

class CBufStreamBase;

// Reads n units and n records in run form without keeping them; raises the archive exception
// when the source does not hold them.
void CheckTextElements(CBufStreamBase& reader, uint32_t n);

}  // namespace vlk
