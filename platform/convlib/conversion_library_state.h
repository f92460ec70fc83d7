#pragma once
// The state of the conversion library behind its handles (conversion_library.h): open files and
// storages and what each keeps for its document. Private to the library's own sources.

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/convlib/conversion_library.h"
#include "platform/convlib/edit_lock.h"
#include "platform/convlib/file_stamp.h"
#include "platform/convlib/library_content.h"

namespace plat {

struct ConversionLibrary::State {
    // The password setting that the next commit on a file writes, shared by the file and the
    // storages opened on it.
    struct PendingPassword {
        bool given = false;  // false: a commit keeps the document's own setting
        PasswordVerifier verifier;
    };

    // The bytes of a memory document as last committed.
    struct MemoryDocument {
        std::vector<uint8_t> bytes;
    };

    // The document of a file as read from disk, kept with the file's stamp: while the file stays
    // as it was read, the class query, the item and password checks and the storage opened on
    // the file all take it from that one read.
    struct FileSnapshot {
        FileStamp stamp;
        ComPtr<IStorage> root;  // read-only; null for a file that is not a compound file
        LibraryContent content;
    };

    struct FileEntry {
        std::string path;  // empty for an untitled or path-less document
        std::u16string untitledName;
        bool temporary = false;
        std::shared_ptr<EditLock> lock;
        HRESULT accessRefusal = library_error::kReadOnlyFile;  // why the file may not be written; S_OK: it may
        std::shared_ptr<PendingPassword> password = std::make_shared<PendingPassword>();
        std::shared_ptr<MemoryDocument> memory;  // a document held in memory
        ComPtr<IStorage> callerStorage;          // a document over a storage that the caller holds
        std::shared_ptr<const FileSnapshot> snapshot;  // the document on disk as last read

        bool IsPathless() const { return memory || callerStorage; }
    };

    struct StorageEntry {
        ComPtr<IStorage> root;  // null for a file that is not a compound file
        std::string path;
        std::u16string untitledName;
        // Class information and items as set since the last commit, and the password setting as
        // last committed (or read).
        LibraryContent content;
        DocumentItems committedItems;  // what a revert goes back to
        bool itemsChanged = false;
        std::shared_ptr<PendingPassword> password = std::make_shared<PendingPassword>();
        // The interface was handed out for writing since the last commit: how a root that cannot
        // tell its own changes counts as written.
        bool handedOut = false;
        std::shared_ptr<MemoryDocument> memory;
        ComPtr<IStorage> callerStorage;  // the caller's storage; a commit copies root into it when it is not root
        std::shared_ptr<EditLock> lock;
        HRESULT writeRefusal = library_error::kReadOnlyFile;
        int32_t source = kNoHandle;
        bool readOnlyMark = false;
        InformationCallback callback;

        // The password setting that the next commit writes.
        const PasswordVerifier& NextPassword() const { return password->given ? password->verifier : content.verifier; }

        // The document of the file that the storage reads and writes.
        void PlaceOn(const FileEntry& file) {
            path = file.path;
            untitledName = file.untitledName;
            lock = file.lock;
            writeRefusal = file.accessRefusal;
            password = file.password;
            memory = file.memory;
            callerStorage = file.callerStorage;
        }
    };

    mutable std::mutex mutex;
    int32_t nextHandle = 1;
    std::map<int32_t, FileEntry> files;
    std::map<int32_t, StorageEntry> storages;
    int32_t connections = 0;
    uintptr_t ownerWindow = 0;
    uint32_t untitledCount = 0;

    int32_t NewHandle() {
        for (;;) {
            const int32_t handle = nextHandle;
            nextHandle = nextHandle == std::numeric_limits<int32_t>::max() ? 1 : nextHandle + 1;
            if (!files.contains(handle) && !storages.contains(handle)) return handle;
        }
    }
    FileEntry* File(int32_t handle) {
        const auto found = files.find(handle);
        return found == files.end() ? nullptr : &found->second;
    }
    StorageEntry* Storage(int32_t handle) {
        const auto found = storages.find(handle);
        return found == storages.end() ? nullptr : &found->second;
    }
    // The path and untitled name of a file or a storage; false for neither.
    bool Names(int32_t handle, std::string& path, std::u16string& untitledName) {
        if (const FileEntry* file = File(handle)) {
            path = file->path;
            untitledName = file->untitledName;
            return true;
        }
        if (const StorageEntry* storage = Storage(handle)) {
            path = storage->path;
            untitledName = storage->untitledName;
            return true;
        }
        return false;
    }

    // The library's content of a file's document as last committed: empty for a document that
    // does not exist yet.
    [[nodiscard]] HRESULT ReadFileDocument(int32_t handle, LibraryContent& out);
    // The document on disk at the path of file handle: the snapshot kept while the file's stamp
    // is unchanged, else read now and kept. Null (and S_OK) when no file is there.
    [[nodiscard]] HRESULT DiskSnapshot(int32_t handle, const std::string& path,
                                       std::shared_ptr<const FileSnapshot>& out);
    // The storage root and the library's content of the document on disk of file handle, for a
    // storage entry placed on it: from the file's snapshot, writable when the entry may write; a
    // new document for a missing file that the entry may write, else STG_E_FILENOTFOUND.
    [[nodiscard]] HRESULT OpenDiskDocument(int32_t handle, StorageEntry& opened, LibraryContent& read);
};

}  // namespace plat
