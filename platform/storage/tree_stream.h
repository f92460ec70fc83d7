#pragma once
// The stream object over a stream element of a tree.

#include <string>

#include "platform/com/ref_count.h"
#include "platform/storage/element_tree.h"
#include "platform/storage/storage.h"
#include "platform/storage/stream_room.h"
#include "platform/storage/tree_element.h"
#include "platform/storage/tree_storage.h"

namespace plat {

class TreeStream final : public IStream, public OpenElement, public IStreamRoom {
public:
    // A stream opened from parent with one reference; registers itself as open there.
    TreeStream(TreeStorage* parent, std::u16string key, ElementNodePtr node, uint32_t mode, uint64_t position);

    [[nodiscard]] HRESULT QueryInterface(const IID& iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    [[nodiscard]] HRESULT Read(void* buffer, uint32_t byteCount, uint32_t* bytesRead) override;
    [[nodiscard]] HRESULT Write(const void* data, uint32_t byteCount, uint32_t* bytesWritten) override;
    [[nodiscard]] HRESULT Seek(int64_t move, uint32_t origin, uint64_t* newPosition) override;
    [[nodiscard]] HRESULT SetSize(uint64_t size) override;
    [[nodiscard]] HRESULT Commit(uint32_t flags) override;
    [[nodiscard]] HRESULT Stat(StatStg* out, uint32_t statFlags) override;
    [[nodiscard]] HRESULT Clone(IStream** out) override;

    void MarkReverted() override { reverted_ = true; }
    // Unheeded by a stream it cannot write, or when memory runs out.
    void ReserveRoom(uint64_t bytes) override;

private:
    ~TreeStream();

    CRefCount refs_;
    ComPtr<TreeStorage> parent_;
    std::u16string key_;
    ElementNodePtr node_;
    uint32_t mode_;
    uint64_t position_;
    bool reverted_ = false;
};

}  // namespace plat
