#pragma once
// The start mode the command line sets when another application starts the word processor as
// its editing tool (bit 0x01) or for a new document of that application (bit 0x10). The first
// load takes it: it applies to that one load.

#include <cstdint>

namespace klib {

void SetEditToolMode(int32_t mode);
// The mode, cleared for the loads after this one.
int32_t TakeEditToolMode();

}  // namespace klib
