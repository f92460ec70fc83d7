#pragma once
// The screen width that the toolbar layout was saved for, kept as the application's Resolute.

#include <cstdint>

namespace klib {

// 0 when the host has none stored.
int32_t GetSavedResolution();
void SetSavedResolution(int32_t width);

}  // namespace klib
