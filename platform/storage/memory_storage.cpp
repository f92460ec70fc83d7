/*
 * Creates root storages over trees in memory and converts between trees and compound-file images.
 * Opening parses an image into a tree and wraps it in a TreeStorage root; saving goes the other
 * way, from a storage's snapshot through the compound-file writer. Calls that take an existing
 * storage first resolve it with TreeStorage::From and refuse one it does not recognise.
 */
#include "platform/storage/memory_storage.h"

#include "platform/storage/compound_file_reader.h"
#include "platform/storage/compound_file_writer.h"
#include "platform/storage/tree_storage.h"

namespace plat {

HRESULT CreateMemoryStorage(IStorage** out) {
    if (!out) return STG_E_INVALIDPOINTER;
    *out = nullptr;
    return GuardStorageCall([&] {
        *out = TreeStorage::NewRoot(ElementNode::NewStorage(u""), STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr,
                                    u"");
        return S_OK;
    });
}

HRESULT OpenMemoryStorage(std::span<const uint8_t> image, uint32_t mode, IStorage** out) {
    if (!out) return STG_E_INVALIDPOINTER;
    *out = nullptr;
    // The mode is checked before the image is parsed, so a bad mode is reported even when the
    // image is corrupt too.
    if (const HRESULT hr = CheckRootMode(mode, false); Failed(hr)) return hr;
    ElementNodePtr tree;
    if (const HRESULT hr = ReadCompoundFile(image, &tree); Failed(hr)) return hr;
    return GuardStorageCall([&] {
        *out = TreeStorage::NewRoot(std::move(tree), mode, nullptr, u"");
        return S_OK;
    });
}

HRESULT StorageHasUncommittedChanges(IStorage* storage, bool* changed) {
    if (!storage || !changed) return STG_E_INVALIDPOINTER;
    const TreeStorage* tree = TreeStorage::From(storage);
    if (!tree) return STG_E_INVALIDPARAMETER;
    return tree->HasUncommittedChanges(changed);
}

HRESULT SaveStorageToBytes(IStorage* storage, std::vector<uint8_t>* image) {
    if (!storage || !image) return STG_E_INVALIDPOINTER;
    const TreeStorage* tree = TreeStorage::From(storage);
    if (!tree) return STG_E_INVALIDPARAMETER;
    ElementNodePtr view;
    if (const HRESULT hr = tree->SnapshotView(&view); Failed(hr)) return hr;
    // Pieces from the writer are appended here in order, and the caller's vector is replaced only
    // on success, keeping its old contents after a failure.
    std::vector<uint8_t> written;
    const HRESULT hr = WriteCompoundFile(*view, [&written](std::span<const uint8_t> bytes) {
        written.insert(written.end(), bytes.begin(), bytes.end());
        return S_OK;
    });
    if (Succeeded(hr)) *image = std::move(written);
    return hr;
}

}  // namespace plat
