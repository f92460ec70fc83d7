#include "platform/storage/compound_file.h"

#include <sys/stat.h>

#include "platform/storage/atomic_file.h"
#include "platform/storage/compound_file_reader.h"
#include "platform/storage/compound_file_writer.h"
#include "platform/storage/tree_storage.h"
#include "platform/util/utf16_string.h"

namespace plat {

namespace compound_file_detail {

HRESULT SaveTree(const std::string& path, const ElementNode& tree) {
    std::vector<uint8_t> image;
    if (const HRESULT hr = WriteCompoundFile(tree, &image); Failed(hr)) return hr;
    return WriteFileAtomically(path, image);
}

TreeStorage* NewFileRoot(const std::string& path, ElementNodePtr tree, uint32_t mode) {
    TreeStorage::CommitSink sink;
    if (ModeWrites(mode)) sink = [path](const ElementNode& root) { return SaveTree(path, root); };
    return TreeStorage::NewRoot(std::move(tree), mode, std::move(sink), Utf8ToUtf16(path));
}

}  // namespace compound_file_detail

HRESULT CreateCompoundFile(const std::string& path, uint32_t mode, IStorage** out) {
    namespace d = compound_file_detail;
    if (!out) return STG_E_INVALIDPOINTER;
    *out = nullptr;
    if (const HRESULT hr = CheckRootMode(mode, true); Failed(hr)) return hr;
    struct stat existing{};
    if ((mode & STGM_CREATE) == 0 && ::stat(path.c_str(), &existing) == 0) return STG_E_FILEALREADYEXISTS;
    return GuardStorageCall([&] {
        ElementNodePtr tree = ElementNode::NewStorage(u"");
        if (const HRESULT hr = d::SaveTree(path, *tree); Failed(hr)) return hr;
        *out = d::NewFileRoot(path, std::move(tree), mode);
        return S_OK;
    });
}

HRESULT OpenCompoundFile(const std::string& path, uint32_t mode, IStorage** out) {
    namespace d = compound_file_detail;
    if (!out) return STG_E_INVALIDPOINTER;
    *out = nullptr;
    if (const HRESULT hr = CheckRootMode(mode, false); Failed(hr)) return hr;
    return GuardStorageCall([&] {
        ElementNodePtr tree;
        {
            std::vector<uint8_t> image;
            if (const HRESULT hr = ReadWholeFile(path, ModeWrites(mode), &image); Failed(hr)) return hr;
            if (const HRESULT hr = ReadCompoundFile(image, &tree); Failed(hr)) return hr;
        }
        *out = d::NewFileRoot(path, std::move(tree), mode);
        return S_OK;
    });
}

}  // namespace plat
