#pragma once
// What the storage and stream objects over an element tree share: the hook by which a parent
// turns its open children reverted, open-mode checks, and the guard that turns memory
// exhaustion into a result code.

#include <cstdint>
#include <new>

#include "platform/storage/storage.h"

namespace plat {

// An open storage or stream that its parent can turn reverted.
class OpenElement {
public:
    virtual void MarkReverted() = 0;

protected:
    ~OpenElement() = default;
};

inline bool ModeReads(uint32_t mode) { return (mode & 0x3) != STGM_WRITE; }
inline bool ModeWrites(uint32_t mode) { return (mode & 0x3) != STGM_READ; }

// The mode of an element opened or created below a storage; STG_E_INVALIDFLAG when it is not
// one that such an element can take.
[[nodiscard]] HRESULT CheckElementMode(uint32_t mode, bool isStorage, bool creating);
// The mode of a root (memory storage or compound file).
[[nodiscard]] HRESULT CheckRootMode(uint32_t mode, bool creating);

// Runs body, answering STG_E_INSUFFICIENTMEMORY when it runs out of memory.
template <class Body>
[[nodiscard]] HRESULT GuardStorageCall(Body&& body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
}

}  // namespace plat
