/*
 * Creates, opens and reopens compound files as element trees in memory behind a root storage. Each
 * way in clears the out pointer, checks the mode, obtains a tree (empty, read from the file, or
 * copied from an open root) and hands it to a new root. A root that may write also gets a commit
 * sink, which saves its tree to the path.
 */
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

// Larger files are refused before reading: the element tree holds every stream in memory.
constexpr size_t kMaxCompoundFileBytes = size_t{1} << 31;

// A failure while writing the tree returns before Commit, so a half-written tree does not replace
// the file.
[[nodiscard]] HRESULT SaveTree(const std::string& path, const ElementNode& tree) {
    FileReplacement file;
    if (const int error = file.Begin(path, NewFileAccess::Shared)) return StorageResultOfErrno(error, STG_E_WRITEFAULT);
    if (const HRESULT hr = WriteCompoundFile(tree, file); Failed(hr)) return hr;
    return StorageResultOfErrno(file.Commit(), STG_E_WRITEFAULT);
}

TreeStorage* NewFileRoot(const std::string& path, ElementNodePtr tree, uint32_t mode) {
    TreeStorage::CommitSink sink;
    // The path is captured by copy because the sink outlives this call. A root without write
    // access gets an empty sink.
    if (ModeWrites(mode)) sink = [path](const ElementNode& root) { return SaveTree(path, root); };
    return TreeStorage::NewRoot(std::move(tree), mode, std::move(sink), Utf8ToUtf16(path));
}

}  // namespace

HRESULT CreateCompoundFile(const std::string& path, uint32_t mode, IStorage** out) {
    if (!out) return STG_E_INVALIDPOINTER;
    *out = nullptr;
    if (const HRESULT hr = CheckRootMode(mode, true); Failed(hr)) return hr;
    struct stat existing{};
    // With STGM_CREATE an existing file is accepted here and stays as it is until the first
    // commit.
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
        FileReader file;
        const int error = file.Open(path, kMaxCompoundFileBytes, ModeWrites(mode));
        // A file over the limit of 2147483648 bytes is reported as a lack of memory, since its
        // tree would have to be held there; this is tested before the general translation of
        // errors.
        if (error == EFBIG) return STG_E_INSUFFICIENTMEMORY;
        if (error) return StorageResultOfErrno(error, STG_E_READFAULT);
        // A file that does not start as a compound file (a text) is told by its head.
        ElementNodePtr tree;
        if (const HRESULT hr = ReadCompoundFile(file, &tree); Failed(hr)) return hr;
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
    // The file is not opened here, so this takes the place of the write access that
    // OpenCompoundFile asks for when it opens, and refuses now rather than at the first commit.
    if (ModeWrites(mode) && ::access(path.c_str(), W_OK) != 0) return StorageResultOfErrno(errno, STG_E_READFAULT);
    ElementNodePtr tree;
    // The new root gets a tree and a sink of its own, so its commits do not pass through the
    // source root.
    if (const HRESULT hr = source->SnapshotView(&tree); Failed(hr)) return hr;
    return GuardStorageCall([&] {
        *out = NewFileRoot(path, std::move(tree), mode);
        return S_OK;
    });
}

}  // namespace plat
