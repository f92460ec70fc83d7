#pragma once
// The document's element information, which every stream and storage that the document
// creates is stamped with, and the descriptors from which those elements are created.

#include <cstdint>

namespace vlk {

// Held by the document's file object; zero when made. versions[0] and [1] are the values A and
// B, versions[2] selects which version number of a descriptor the stamp takes (1 the first, 2
// the second), versions[3] to [6] are C to F and value is G.
struct CDocElementInfo {
    uint8_t kind = 0;
    uint8_t flags = 0;  // bit 0: template
    uint16_t versions[7] = {};
    uint32_t value = 0;
};
static_assert(sizeof(CDocElementInfo) == 20);

// One entry of the constant table of document elements: the 8-bit name and two version
// numbers.
struct StreamDescriptor {
    const char* name;
    uint16_t versions[2];
};

}  // namespace vlk
