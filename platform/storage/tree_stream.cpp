/*
 * Implements stream objects that read and write the bytes of a stream node shared with the parent
 * storage's tree, so that a write is seen there without a commit. Each object has its own
 * position, which may lie past the end; clones share the node but not the position. Once the
 * parent marks an object reverted, its data calls answer STG_E_REVERTED and leave the node alone.
 */
#include "platform/storage/tree_stream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace plat {

TreeStream::TreeStream(TreeStorage* parent, std::u16string key, ElementNodePtr node, uint32_t mode,
                       uint64_t position)
    : parent_(parent), key_(std::move(key)), node_(std::move(node)), mode_(mode), position_(position) {
    // The parent must not be null. From here on the name is locked in it until the last object on
    // this stream is released or cut off.
    parent_->RegisterOpen(key_, this);
}

TreeStream::~TreeStream() { parent_->UnregisterOpen(key_, this); }

HRESULT TreeStream::QueryInterface(const IID& iid, void** out) {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IStream) {
        AddRef();
        *out = static_cast<IStream*>(this);
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

uint32_t TreeStream::AddRef() { return refs_.Add(); }

uint32_t TreeStream::Release() { return refs_.Release([this] { delete this; }); }

HRESULT TreeStream::Read(void* buffer, uint32_t byteCount, uint32_t* bytesRead) {
    if (bytesRead) *bytesRead = 0;
    if (reverted_) return STG_E_REVERTED;
    if (!ModeReads(mode_)) return STG_E_ACCESSDENIED;
    if (!buffer && byteCount > 0) return STG_E_INVALIDPOINTER;
    const uint64_t size = node_->StreamSize();
    // At or past the end this is 0, and the read succeeds with no bytes. With size 10 and position
    // 8, a request for 5 bytes gets 2.
    const uint64_t available = position_ < size ? size - position_ : 0;
    const uint32_t count = static_cast<uint32_t>(std::min<uint64_t>(byteCount, available));
    if (count > 0) std::memcpy(buffer, node_->bytes->data() + position_, count);
    position_ += count;
    if (bytesRead) *bytesRead = count;
    return S_OK;
}

HRESULT TreeStream::Write(const void* data, uint32_t byteCount, uint32_t* bytesWritten) {
    if (bytesWritten) *bytesWritten = 0;
    if (reverted_) return STG_E_REVERTED;
    if (!ModeWrites(mode_)) return STG_E_ACCESSDENIED;
    if (!data && byteCount > 0) return STG_E_INVALIDPOINTER;
    // Subtracting keeps the test free of overflow, which position_ + byteCount could suffer after
    // a far seek.
    if (position_ > kMaxStreamSize || byteCount > kMaxStreamSize - position_) return STG_E_MEDIUMFULL;
    return GuardStorageCall([&] {
        StreamBytes& bytes = node_->MutableBytes();
        const uint64_t end = position_ + byteCount;
        // Writing 5 bytes at position 20 of a 10-byte stream makes it 25 bytes long; a write
        // inside the stream keeps its length. If growing throws, position_ and the reported count
        // have not moved.
        if (bytes.size() < end) bytes.resize(end);
        if (byteCount > 0) std::memcpy(bytes.data() + position_, data, byteCount);
        position_ = end;
        if (bytesWritten) *bytesWritten = byteCount;
        return S_OK;
    });
}

void TreeStream::ReserveRoom(uint64_t bytes) {
    if (reverted_ || !ModeWrites(mode_)) return;
    try {
        // The cap keeps an oversized hint from asking for more than a stream may ever hold.
        node_->MutableBytes().reserve(static_cast<size_t>(std::min(bytes, kMaxStreamSize)));
    } catch (const std::bad_alloc&) {
        // the stream grows as it is written instead
    } catch (const std::length_error&) {
    }
}

HRESULT TreeStream::Seek(int64_t move, uint32_t origin, uint64_t* newPosition) {
    if (reverted_) return STG_E_REVERTED;
    uint64_t base = 0;
    switch (origin) {
        case STREAM_SEEK_SET: base = 0; break;
        case STREAM_SEEK_CUR: base = position_; break;
        case STREAM_SEEK_END: base = node_->StreamSize(); break;
        default: return STG_E_INVALIDFUNCTION;
    }
    uint64_t target = 0;
    if (move < 0) {
        // The smallest int64_t has no positive counterpart, so its distance of 2^63 is written out
        // instead of negated.
        const uint64_t back = move == std::numeric_limits<int64_t>::min() ? uint64_t{1} << 63 : uint64_t(-move);
        if (back > base) return STG_E_INVALIDFUNCTION;
        target = base - back;
    } else {
        if (uint64_t(move) > std::numeric_limits<uint64_t>::max() - base) return STG_E_INVALIDFUNCTION;
        target = base + uint64_t(move);
    }
    // Set only after all checks, so a failed seek leaves the position alone. The size is not
    // consulted: a target past the end is valid.
    position_ = target;
    if (newPosition) *newPosition = target;
    return S_OK;
}

// The position stays put, so after shrinking it can lie past the end.
HRESULT TreeStream::SetSize(uint64_t size) {
    if (reverted_) return STG_E_REVERTED;
    if (!ModeWrites(mode_)) return STG_E_ACCESSDENIED;
    if (size > kMaxStreamSize) return STG_E_MEDIUMFULL;
    return GuardStorageCall([&] {
        node_->MutableBytes().resize(size);
        return S_OK;
    });
}

// Writes are already in the tree; making them lasting is up to the Commit of the storages above.
HRESULT TreeStream::Commit(uint32_t) { return reverted_ ? STG_E_REVERTED : S_OK; }

HRESULT TreeStream::Stat(StatStg* out, uint32_t statFlags) {
    if (reverted_) return STG_E_REVERTED;
    if (!out) return STG_E_INVALIDPOINTER;
    return GuardStorageCall([&] {
        *out = StatStg{};
        if ((statFlags & STATFLAG_NONAME) == 0) out->name = node_->name;
        out->type = STGTY_STREAM;
        out->size = node_->StreamSize();
        out->mode = mode_;
        return S_OK;
    });
}

// The clone starts at this stream's position and then moves on its own. It registers under the
// same key, so the name stays locked until both are released.
HRESULT TreeStream::Clone(IStream** out) {
    if (!out) return STG_E_INVALIDPOINTER;
    *out = nullptr;
    if (reverted_) return STG_E_REVERTED;
    return GuardStorageCall([&] {
        *out = new TreeStream(parent_.Get(), key_, node_, mode_, position_);
        return S_OK;
    });
}

}  // namespace plat
