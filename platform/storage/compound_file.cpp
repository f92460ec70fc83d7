#include "platform/storage/compound_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/storage/storage_file_result.h"
#include "platform/storage/compound_file_reader.h"
#include "platform/storage/compound_file_writer.h"
#include "platform/storage/tree_storage.h"
#include "platform/util/file_io.h"
#include "platform/util/utf16_string.h"

namespace plat {

namespace {

// Larger files are refused before reading: the element tree holds the whole file in memory.
constexpr size_t kMaxCompoundFileBytes = size_t{1} << 31;

[[nodiscard]] HRESULT SaveTree(const std::string& path, const ElementNode& tree) {
    return WriteCompoundFile(tree, [&](std::span<const uint8_t> image) {
        return StorageResultOfErrno(ReplaceFileAtomically(path, image, NewFileAccess::Shared), STG_E_WRITEFAULT);
    });
}

TreeStorage* NewFileRoot(const std::string& path, ElementNodePtr tree, uint32_t mode) {
    TreeStorage::CommitSink sink;
    if (ModeWrites(mode)) sink = [path](const ElementNode& root) { return SaveTree(path, root); };
    return TreeStorage::NewRoot(std::move(tree), mode, std::move(sink), Utf8ToUtf16(path));
}

}  // namespace

HRESULT CreateCompoundFile(const std::string& path, uint32_t mode, IStorage** out) {
    if (!out) return STG_E_INVALIDPOINTER;
    *out = nullptr;
    if (const HRESULT hr = CheckRootMode(mode, true); Failed(hr)) return hr;
    struct stat existing{};
    if ((mode & STGM_CREATE) == 0 && ::stat(path.c_str(), &existing) == 0) return STG_E_FILEALREADYEXISTS;
    if (const int error = CheckFileReplaceable(path)) return StorageResultOfErrno(error, STG_E_WRITEFAULT);
    return GuardStorageCall([&] {
        *out = NewFileRoot(path, ElementNode::NewStorage(u""), mode);
        return S_OK;
    });
}

HRESULT OpenCompoundFile(const std::string& path, uint32_t mode, IStorage** out) {
    if (!out) return STG_E_INVALIDPOINTER;
    *out = nullptr;
    if (const HRESULT hr = CheckRootMode(mode, false); Failed(hr)) return hr;
    return GuardStorageCall([&] {
        ElementNodePtr tree;
        // A file that does not start as a compound file (a text) is not read whole to tell.
        uint8_t head[sizeof kCompoundFileSignature] = {};
        size_t got = 0;
        if (ReadFileHead(path, kMaxCompoundFileBytes, ModeWrites(mode), head, got) == 0 &&
            !StartsAsCompoundFile(std::span(head, got))) {
            return STG_E_FILEALREADYEXISTS;
        }
        {
            std::vector<uint8_t> image;
            const int error = ReadWholeFile(path, kMaxCompoundFileBytes, ModeWrites(mode), image);
            if (error == EFBIG) return STG_E_INSUFFICIENTMEMORY;
            if (error) return StorageResultOfErrno(error, STG_E_READFAULT);
            if (const HRESULT hr = ReadCompoundFile(image, &tree); Failed(hr)) return hr;
        }
        *out = NewFileRoot(path, std::move(tree), mode);
        return S_OK;
    });
}

HRESULT ReopenCompoundFile(IStorage* read, const std::string& path, uint32_t mode, IStorage** out) {
    if (!out) return STG_E_INVALIDPOINTER;
    *out = nullptr;
    if (const HRESULT hr = CheckRootMode(mode, false); Failed(hr)) return hr;
    const TreeStorage* source = TreeStorage::From(read);
    if (source == nullptr) return STG_E_INVALIDPARAMETER;
    if (ModeWrites(mode) && ::access(path.c_str(), W_OK) != 0) return StorageResultOfErrno(errno, STG_E_READFAULT);
    ElementNodePtr tree;
    if (const HRESULT hr = source->SnapshotView(&tree); Failed(hr)) return hr;
    return GuardStorageCall([&] {
        *out = NewFileRoot(path, std::move(tree), mode);
        return S_OK;
    });
}

}  // namespace plat
