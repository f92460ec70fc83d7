#pragma once
// Structured storage: a tree of named storages and streams with COM-shaped calls.
//
// Every storage here is one implementation over an in-memory element tree (see
// storage_factory.h for roots in memory and compound files on disk). Semantics:
// - Element names are UTF-16, 1 to 31 units, without '/', '\\', ':' or '!', compared without
//   regard to case; anything else is STG_E_INVALIDNAME.
// - Elements below a root are opened with STGM_SHARE_EXCLUSIVE (else STG_E_INVALIDFLAG), and an
//   element that is open cannot be opened again (STG_E_ACCESSDENIED). A child's access must be
//   allowed by its parent's (STG_E_ACCESSDENIED).
// - A root is transacted: its changes reach its backing (the compound file) only at Commit, and
//   Revert goes back to the last commit. A sub-storage opened with STGM_TRANSACTED works on its
//   own copy that Commit publishes into the parent; without it, changes go straight to the parent.
// - Revert, and destroying an open element, leave the affected open objects reverted: every call
//   on them answers STG_E_REVERTED.
// - Storages nest at most kMaxStorageDepth (element_tree.h) deep below a root, so that every tree
//   can be saved and read back; a deeper CreateStorage answers STG_E_INVALIDFUNCTION.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/com/guid.h"
#include "platform/com/unknown.h"
#include "platform/storage/storage_result.h"

namespace plat {

// Open modes.
inline constexpr uint32_t STGM_READ = 0x0;
inline constexpr uint32_t STGM_WRITE = 0x1;
inline constexpr uint32_t STGM_READWRITE = 0x2;
inline constexpr uint32_t STGM_SHARE_DENY_NONE = 0x40;
inline constexpr uint32_t STGM_SHARE_DENY_READ = 0x30;
inline constexpr uint32_t STGM_SHARE_DENY_WRITE = 0x20;
inline constexpr uint32_t STGM_SHARE_EXCLUSIVE = 0x10;
inline constexpr uint32_t STGM_CREATE = 0x1000;
inline constexpr uint32_t STGM_TRANSACTED = 0x10000;

// Element types in StatStg::type.
inline constexpr uint32_t STGTY_STORAGE = 1;
inline constexpr uint32_t STGTY_STREAM = 2;

// Seek origins.
inline constexpr uint32_t STREAM_SEEK_SET = 0;
inline constexpr uint32_t STREAM_SEEK_CUR = 1;
inline constexpr uint32_t STREAM_SEEK_END = 2;

// Stat flags.
inline constexpr uint32_t STATFLAG_DEFAULT = 0;
inline constexpr uint32_t STATFLAG_NONAME = 1;

// Largest stream, in bytes; writes or sizes beyond it answer STG_E_MEDIUMFULL.
inline constexpr uint64_t kMaxStreamSize = 0x7FFFFFFF;

// {0000000B-0000-0000-C000-000000000046}
inline constexpr IID IID_IStorage{0x0000000B, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {0000000C-0000-0000-C000-000000000046}
inline constexpr IID IID_IStream{0x0000000C, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct StatStg {
    std::u16string name;
    uint32_t type = 0;  // STGTY_*
    uint64_t size = 0;  // streams
    uint32_t mode = 0;  // the open mode (Stat of an open element; 0 in enumerations)
    CLSID clsid{};      // storages
};

class IStream : public IUnknown {
public:
    // A short read at the end of the stream is S_OK with the smaller count.
    [[nodiscard]] virtual HRESULT Read(void* buffer, uint32_t byteCount, uint32_t* bytesRead) = 0;
    // Writing past the end extends the stream, filling any gap with zeros.
    [[nodiscard]] virtual HRESULT Write(const void* data, uint32_t byteCount, uint32_t* bytesWritten) = 0;
    // A position before the start is STG_E_INVALIDFUNCTION; past the end is allowed.
    [[nodiscard]] virtual HRESULT Seek(int64_t move, uint32_t origin, uint64_t* newPosition) = 0;
    [[nodiscard]] virtual HRESULT SetSize(uint64_t size) = 0;
    [[nodiscard]] virtual HRESULT Commit(uint32_t flags) = 0;
    [[nodiscard]] virtual HRESULT Stat(StatStg* out, uint32_t statFlags) = 0;
    // A second stream object over the same element with its own position (same position at first).
    [[nodiscard]] virtual HRESULT Clone(IStream** out) = 0;

protected:
    ~IStream() = default;
};

class IStorage : public IUnknown {
public:
    // Without STGM_CREATE an existing element is STG_E_FILEALREADYEXISTS; with it, replaced.
    [[nodiscard]] virtual HRESULT CreateStream(const char16_t* name, uint32_t mode, IStream** out) = 0;
    [[nodiscard]] virtual HRESULT OpenStream(const char16_t* name, uint32_t mode, IStream** out) = 0;
    [[nodiscard]] virtual HRESULT CreateStorage(const char16_t* name, uint32_t mode, IStorage** out) = 0;
    [[nodiscard]] virtual HRESULT OpenStorage(const char16_t* name, uint32_t mode, IStorage** out) = 0;
    // Copies every element except those named in exclude (top level only) into dest, merging
    // into storages that dest already has and replacing its streams; copies the class id too.
    [[nodiscard]] virtual HRESULT CopyTo(std::span<const std::u16string> exclude, IStorage* dest) = 0;
    [[nodiscard]] virtual HRESULT Commit(uint32_t flags) = 0;
    [[nodiscard]] virtual HRESULT Revert() = 0;
    // The direct children, ordered as a compound file orders them (shorter names first).
    [[nodiscard]] virtual HRESULT EnumElements(std::vector<StatStg>* out) = 0;
    [[nodiscard]] virtual HRESULT DestroyElement(const char16_t* name) = 0;
    [[nodiscard]] virtual HRESULT RenameElement(const char16_t* oldName, const char16_t* newName) = 0;
    [[nodiscard]] virtual HRESULT SetClass(const CLSID& clsid) = 0;
    [[nodiscard]] virtual HRESULT Stat(StatStg* out, uint32_t statFlags) = 0;

protected:
    ~IStorage() = default;
};

}  // namespace plat
