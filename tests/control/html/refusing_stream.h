#pragma once
// A write-only stream over a byte vector that refuses (with STG_E_MEDIUMFULL) the write of a
// given index and every one after it, or takes only `capacity` bytes.

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/storage/storage.h"

namespace vlk::test {

class RefusingStream final : public plat::IStream {
public:
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> writes;  // the size of every write asked for
    size_t refuseAt = SIZE_MAX;    // the index of the first write refused
    size_t capacity = SIZE_MAX;

    plat::HRESULT QueryInterface(const plat::IID&, void**) override { return plat::E_NOINTERFACE; }
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    plat::HRESULT Read(void*, uint32_t, uint32_t* bytesRead) override {
        *bytesRead = 0;
        return plat::S_OK;
    }
    plat::HRESULT Write(const void* data, uint32_t byteCount, uint32_t* bytesWritten) override {
        writes.push_back(byteCount);
        *bytesWritten = 0;
        if (writes.size() > refuseAt) return plat::STG_E_MEDIUMFULL;
        const size_t count = std::min<size_t>(byteCount, capacity - std::min(bytes.size(), capacity));
        const size_t at = bytes.size();
        bytes.resize(at + count);
        if (count > 0) std::memcpy(bytes.data() + at, data, count);
        *bytesWritten = static_cast<uint32_t>(count);
        return plat::S_OK;
    }
    plat::HRESULT Seek(int64_t, uint32_t, uint64_t* newPosition) override {
        if (newPosition != nullptr) *newPosition = bytes.size();
        return plat::S_OK;
    }
    plat::HRESULT SetSize(uint64_t) override { return plat::E_NOTIMPL; }
    plat::HRESULT Commit(uint32_t) override { return plat::S_OK; }
    plat::HRESULT Stat(plat::StatStg*, uint32_t) override { return plat::E_NOTIMPL; }
    plat::HRESULT Clone(plat::IStream**) override { return plat::E_NOTIMPL; }
};

}  // namespace vlk::test
