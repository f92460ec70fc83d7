#pragma once
// The library's automation errors: 95 entries, each a message, the runtime's error category,
// the status code and the error number it carries, with help topic 0x30000 + index in
// "KELTOLIB.HLP" and identifier (0x106 << 16) | index.

#include <cstdint>

namespace klib {

struct LibraryError {
    const char16_t* message;
    uint32_t category;
    uint32_t status;
    int32_t number;
};

inline constexpr uint32_t kLibraryErrorCount = 95;
extern const LibraryError LibraryErrorTable[kLibraryErrorCount];

inline constexpr const char16_t* kLibraryHelpFile = u"KELTOLIB.HLP";
inline constexpr uint32_t kLibraryHelpTopicBase = 0x30000;
inline constexpr uint32_t kLibraryErrorGroup = 0x106;

// Raises entry `index` through the runtime and does not return: the automation call in progress
// ends with the entry's message, status, number, identifier and help topic. An index outside
// 0-94 raises the runtime's invalid-call error.
[[noreturn]] void RaiseKeltoObjectError(int32_t index);

}  // namespace klib
