#pragma once
// The chain links that the frames of an insertion load get at its end, from the links they
// had in the document they were read from (their old links).

#include <cstdint>

namespace vlk {

class IInsertedLinkResolver {
public:
    // The new previous (next) link of the inserted frame at index; -1 for none.
    virtual int32_t ResolvePrevLink(int32_t index) = 0;
    virtual int32_t ResolveNextLink(int32_t index) = 0;

protected:
    ~IInsertedLinkResolver() = default;
};

}  // namespace vlk
