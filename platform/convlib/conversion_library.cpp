/*
 * Keeps open documents behind integer handles in two tables, one for files and one for storages.
 * OpenFile or NewUntitledFile makes a file handle and SetFileAccess takes its edit lock;
 * OpenStorage, CreateStorage or DeriveStorage then places a storage entry on that file. Changes
 * collect in the entry's root until CommitStorage writes them out or RevertStorage drops them. One
 * mutex guards both tables, and documents on disk are read through DiskSnapshot, which lets go of
 * it while reading and must therefore look the handle up again.
 */
#include "platform/convlib/conversion_library.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/convlib/content_class.h"
#include "platform/convlib/conversion_library_state.h"
#include "platform/storage/compound_file.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/ascii_case.h"
#include "platform/util/file_io.h"
#include "platform/util/local_file.h"
#include "platform/util/path_name.h"
#include "platform/util/utf16_string.h"

namespace plat {

namespace {

namespace lib = library_error;

constexpr uint32_t kWritableRootMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr uint32_t kReadOnlyRootMode = STGM_READ | STGM_SHARE_EXCLUSIVE;
// STGM_CREATE starts from an empty root even when a file of that name exists.
constexpr uint32_t kNewRootMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr std::u16string_view kUntitledNumberMark = u"???";
// 2 GiB, the limit that KeepBackup passes on when it reads the whole old file into memory.
constexpr size_t kMaxBackupBytes = size_t{1} << 31;
constexpr const char* kTemporaryPrefix = "kelto-doc-";

constexpr std::u16string_view kKnownCodeSets[] = {u"ShiftJIS", u"Through", u"Unicode", u"UTF-8", u"EUC", u"JIS"};

// An empty path stands for a document that has no file on disk.
bool IsUntitled(const std::string& path) { return path.empty(); }

std::string LocalPath(std::u16string_view path) { return Utf16ToUtf8(path); }

// "report.doc" has no parent path and yields ".", so that access and statvfs get a folder they can
// look up; "/a/b.doc" yields "/a".
std::string FolderOf(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// Equal strings match even when the file does not exist. Otherwise device and inode decide, so a
// hard link or a symbolic link to the same file matches as well.
bool SameFile(const std::string& a, const std::string& b) {
    if (a == b) return true;
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// Why the file at path may not be written, before its lock is asked for.
HRESULT WriteRefusalOf(const std::string& path) {
    // The folder is tested before the file, so kReadOnlyFolder is reported even if the file is
    // read-only too. A read-only file system shows as EROFS and gets its own result in both tests.
    if (::access(FolderOf(path).c_str(), W_OK) != 0) {
        return errno == EROFS ? lib::kWriteProtected : lib::kReadOnlyFolder;
    }
    // A file that does not exist yet is no refusal, since a save can create it. The errno read
    // below belongs to the second access call, because the first one succeeded.
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) {
        return errno == EROFS ? lib::kWriteProtected : lib::kReadOnlyFile;
    }
    return S_OK;
}

// Reads the document at path: a compound file with the library's content of it (no class
// information when it has none), or a file of another kind, which has the class that its first
// bytes tell (content_class.h) and no storage.
HRESULT ReadDocument(const std::string& path, bool writable, ComPtr<IStorage>& root, LibraryContent& content) {
    const HRESULT opened = OpenCompoundFile(path, writable ? kWritableRootMode : kReadOnlyRootMode, root.Out());
    if (opened == STG_E_FILEALREADYEXISTS) {  // not a compound file
        content = LibraryContent{};
        std::vector<uint8_t> head;
        if (const int error = ReadContentProbe(path, head)) return lib::FromErrno(error);
        content.info = ContentClassInformation(head);
        // root stays null here, and that is how OpenDiskDocument and GetStorageInterface recognise
        // a document without a storage interface.
        return S_OK;
    }
    if (Failed(opened)) return opened;
    return ReadLibraryContent(root.Get(), content);
}

// Replaces every element of a caller's storage by the elements of root.
[[nodiscard]] HRESULT ReplaceElements(IStorage* root, IStorage* target) {
    // The names are gathered before anything is destroyed, so the removal does not disturb the
    // enumeration. A failure halfway leaves the target partly emptied; CommitStorage answers it
    // with a Revert of the target.
    std::vector<StatStg> elements;
    if (const HRESULT hr = target->EnumElements(&elements); Failed(hr)) return hr;
    for (const StatStg& element : elements) {
        if (const HRESULT hr = target->DestroyElement(element.name.c_str()); Failed(hr)) return hr;
    }
    return root->CopyTo({}, target);
}

// The empty root of a new document for a storage entry placed on its file: in memory for a
// document without a path (committed into its memory or its caller's storage), else a compound
// file that is written at its commit.
[[nodiscard]] HRESULT NewEmptyRoot(const std::string& path, ComPtr<IStorage>& root) {
    return IsUntitled(path) ? CreateMemoryStorage(root.Out()) : CreateCompoundFile(path, kNewRootMode, root.Out());
}

HRESULT KeepBackup(const std::string& path, std::u16string_view extension) {
    struct stat existing {};
    if (::stat(path.c_str(), &existing) != 0) return S_OK;  // nothing to keep
    std::filesystem::path backup(path);
    // "/d/a.doc" with the extension "bak" becomes "/d/a.bak"; replace_extension adds the dot if
    // the extension lacks it.
    backup.replace_extension(LocalPath(extension));
    std::vector<uint8_t> bytes;
    if (const int error = ReadWholeFile(path, kMaxBackupBytes, false, bytes)) return lib::FromErrno(error);
    return lib::FromErrno(ReplaceFileAtomically(backup.string(), bytes, NewFileAccess::Shared));
}

}  // namespace

// Reads a file's content without opening a storage entry for it. The caller's storage comes first,
// then the memory image, then the file on disk. The sources are copied out under the mutex and
// read after it is released.
HRESULT ConversionLibrary::State::ReadFileDocument(int32_t handle, LibraryContent& out) {
    std::string path;
    std::optional<std::vector<uint8_t>> image;
    ComPtr<IStorage> caller;
    {
        std::lock_guard guard(mutex);
        const FileEntry* file = File(handle);
        if (file == nullptr) return library_error::kBadHandle;
        path = file->path;
        // The bytes are copied because a commit may replace them once the mutex is released.
        if (file->memory) image = file->memory->bytes;
        caller = file->callerStorage;
    }
    out = LibraryContent{};
    if (caller) return ReadLibraryContent(caller.Get(), out);
    if (image) {
        // An empty image is a document that has not been saved yet: success, with empty content.
        if (image->empty()) return S_OK;
        ComPtr<IStorage> root;
        if (const HRESULT hr = OpenMemoryStorage(*image, kReadOnlyRootMode, root.Out()); Failed(hr)) return hr;
        return ReadLibraryContent(root.Get(), out);
    }
    if (IsUntitled(path)) return S_OK;
    std::shared_ptr<const FileSnapshot> snapshot;
    if (const HRESULT hr = DiskSnapshot(handle, path, snapshot); Failed(hr)) return hr;
    // No snapshot means that the file does not exist yet; out then stays empty and the call
    // succeeds.
    if (snapshot) out = snapshot->content;
    return S_OK;
}

// Gives the content of the file on disk and reads it again only when its stamp has changed since
// the snapshot kept in the file entry. A missing file gives S_OK with a null out, which callers
// must tell apart from a snapshot.
HRESULT ConversionLibrary::State::DiskSnapshot(int32_t handle, const std::string& path,
                                               std::shared_ptr<const FileSnapshot>& out) {
    out.reset();
    FileStamp stamp;
    if (const int error = ReadFileStamp(path, stamp)) return error == ENOENT ? S_OK : lib::FromErrno(error);
    {
        std::lock_guard guard(mutex);
        const FileEntry* file = File(handle);
        if (file == nullptr) return library_error::kBadHandle;
        if (file->snapshot && file->snapshot->stamp == stamp) {
            out = file->snapshot;
            return S_OK;
        }
    }
    // Read outside the lock. A file that changes while it is read has a newer stamp than the one
    // kept with it, so the next call reads it again.
    auto read = std::make_shared<FileSnapshot>();
    // This stamp was taken before the read. One taken afterwards could match a file that changed
    // during the read, and the stale content would then be kept.
    read->stamp = stamp;
    if (const HRESULT hr = ReadDocument(path, false, read->root, read->content); Failed(hr)) return hr;
    std::lock_guard guard(mutex);
    // The handle may have been closed while the mutex was free, and the earlier pointer may no
    // longer be valid, so the entry is looked up anew.
    FileEntry* file = File(handle);
    if (file == nullptr) return library_error::kBadHandle;
    // Callers that still hold the previous snapshot keep it alive through their shared pointer.
    file->snapshot = read;
    out = std::move(read);
    return S_OK;
}

// Expects opened to be placed on its file already, since its path and writeRefusal decide the
// mode. Must be called without the mutex, which DiskSnapshot takes itself.
HRESULT ConversionLibrary::State::OpenDiskDocument(int32_t handle, StorageEntry& opened, LibraryContent& read) {
    const bool writable = Succeeded(opened.writeRefusal);
    std::shared_ptr<const FileSnapshot> snapshot;
    if (const HRESULT hr = DiskSnapshot(handle, opened.path, snapshot); Failed(hr)) return hr;
    // A missing file becomes a new compound file if writing is allowed; without write access there
    // is nothing to open.
    if (!snapshot) return writable ? CreateCompoundFile(opened.path, kNewRootMode, opened.root.Out()) : STG_E_FILENOTFOUND;
    read = snapshot->content;
    if (!snapshot->root) return S_OK;  // not a compound file: no storage interface
    // DiskSnapshot opens its root read-only, so the entry gets a root of its own in the mode that
    // its access permits.
    return ReopenCompoundFile(snapshot->root.Get(), opened.path, writable ? kWritableRootMode : kReadOnlyRootMode,
                              opened.root.Out());
}

ConversionLibrary::ConversionLibrary() : state_(std::make_unique<State>()) {}
ConversionLibrary::~ConversionLibrary() = default;

// Connections are only counted; neither opening nor closing one touches the open handles.
HRESULT ConversionLibrary::OpenConnection() {
    std::lock_guard guard(state_->mutex);
    ++state_->connections;
    return S_OK;
}

void ConversionLibrary::CloseConnection() {
    std::lock_guard guard(state_->mutex);
    // A surplus close leaves the count at zero.
    if (state_->connections > 0) --state_->connections;
}

void ConversionLibrary::SetOwnerWindow(uintptr_t window) {
    std::lock_guard guard(state_->mutex);
    state_->ownerWindow = window;
}

uintptr_t ConversionLibrary::OwnerWindow() const {
    std::lock_guard guard(state_->mutex);
    return state_->ownerWindow;
}

// Checks the path and records it, but neither opens nor locks the file. With createWhenMissing a
// missing file still gets a handle and is not created here.
HRESULT ConversionLibrary::OpenFile(std::u16string_view path, bool createWhenMissing, int32_t& file) {
    // Set before the first test, so that a failed call leaves no usable handle behind; the other
    // functions that make handles by file or storage do the same.
    file = kNoHandle;
    if (path.empty()) return E_INVALIDARG;
    State::FileEntry entry;
    entry.path = LocalPath(path);
    struct stat existing {};
    if (::stat(entry.path.c_str(), &existing) != 0) {
        // createWhenMissing excuses ENOENT alone; a path that cannot be examined for another
        // reason fails either way.
        if (errno != ENOENT || !createWhenMissing) return lib::FromErrno(errno);
    } else if (!S_ISREG(existing.st_mode)) {
        return STG_E_FILENOTFOUND;  // a folder or a device is no document
    }
    std::lock_guard guard(state_->mutex);
    file = state_->NewHandle();
    state_->files.emplace(file, std::move(entry));
    return S_OK;
}

HRESULT ConversionLibrary::NewUntitledFile(std::u16string_view nameTemplate, int32_t& file) {
    std::lock_guard guard(state_->mutex);
    State::FileEntry entry;
    entry.untitledName = nameTemplate;
    if (const size_t mark = entry.untitledName.find(kUntitledNumberMark); mark != std::u16string::npos) {
        const std::string number = std::to_string(++state_->untitledCount);
        entry.untitledName.replace(mark, kUntitledNumberMark.size(), Utf8ToUtf16(number));
    }
    // There is no file to lock, so write access is granted from the start.
    entry.accessRefusal = S_OK;
    file = state_->NewHandle();
    state_->files.emplace(file, std::move(entry));
    return S_OK;
}

void ConversionLibrary::CloseFile(int32_t file) {
    std::lock_guard guard(state_->mutex);
    // Storages opened on this file are entries of their own and stay open.
    state_->files.erase(file);
}

// Switches a file between reading and writing, where writing means holding the edit lock. The
// outcome is kept in accessRefusal; kPrepare changes nothing.
HRESULT ConversionLibrary::SetFileAccess(int32_t file, FileAccess access) {
    std::lock_guard guard(state_->mutex);
    State::FileEntry* entry = state_->File(file);
    if (entry == nullptr) return lib::kBadHandle;
    if (access == FileAccess::kPrepare) return S_OK;
    if (IsUntitled(entry->path)) return access == FileAccess::kRead ? S_OK : entry->accessRefusal;
    if (access == FileAccess::kRead) {
        // Gives up this entry's share of the lock; a storage that shares it keeps it held.
        entry->lock.reset();
        entry->accessRefusal = lib::kReadOnlyFile;
        return S_OK;
    }
    // Asking for write access again is harmless while the lock is held.
    if (entry->lock) return S_OK;
    // Permissions are tested before the lock is tried, so that a read-only file or folder is
    // reported as such and not as a locking error.
    HRESULT refusal = WriteRefusalOf(entry->path);
    if (Succeeded(refusal)) {
        auto lock = std::make_shared<EditLock>();
        const int error = lock->Acquire(entry->path);
        if (error == 0) {
            entry->lock = std::move(lock);
        } else {
            refusal = error == EACCES ? lib::kReadOnlyFolder : lib::FromErrno(error);
        }
    }
    // Stored on success too, which clears the refusal of an earlier attempt.
    entry->accessRefusal = refusal;
    return refusal;
}

HRESULT ConversionLibrary::GetFileAttributes(int32_t file, uint16_t& attributes) {
    std::lock_guard guard(state_->mutex);
    if (state_->File(file) == nullptr) return lib::kBadHandle;
    // The same answer for every file; the handle is only checked for being valid.
    attributes = kMediaFixedDisk;
    return S_OK;
}

// Takes a file handle or a storage handle, since Names resolves either.
HRESULT ConversionLibrary::GetLocation(int32_t handle, FileLocation& location) {
    std::lock_guard guard(state_->mutex);
    std::string path;
    std::u16string untitledName;
    if (!state_->Names(handle, path, untitledName)) return lib::kBadHandle;
    const State::FileEntry* entry = state_->File(handle);
    // A file entry knows whether it is pathless. A storage entry is judged by its names: an
    // untitled document that has a name still counts as being on the local disk.
    const bool pathless = entry != nullptr ? entry->IsPathless() : path.empty() && untitledName.empty();
    // The free capacity starts at its maximum, 4294967295, and keeps that value for a document
    // without a path.
    location = FileLocation{pathless ? kLocationNoDisk : kLocationLocalDisk, 0, std::numeric_limits<uint32_t>::max()};
    if (IsUntitled(path)) return S_OK;
    struct statvfs volume {};
    // Asks about the folder because the file itself may not exist yet.
    if (::statvfs(FolderOf(path).c_str(), &volume) != 0) return lib::FromErrno(errno);
    // Widened before multiplying: 2621440 free blocks of 4096 bytes are 10737418240 bytes, which
    // does not fit 32 bits and is reported as 4294967295.
    const unsigned long long free = static_cast<unsigned long long>(volume.f_bavail) * volume.f_frsize;
    location.freeCapacity = static_cast<uint32_t>(std::min<unsigned long long>(free, location.freeCapacity));
    return S_OK;
}

HRESULT ConversionLibrary::GetFileClassInformation(int32_t file, ClassInformation& info) {
    LibraryContent read;
    if (const HRESULT hr = state_->ReadFileDocument(file, read); Failed(hr)) return hr;
    // An empty class name means unknown, and callers get the same result as for a missing stream.
    if (read.info.className.empty()) return STG_E_FILENOTFOUND;
    info = std::move(read.info);
    return S_OK;
}

HRESULT ConversionLibrary::CompareWithStorage(int32_t storage, int32_t file, int32_t& answer) {
    std::lock_guard guard(state_->mutex);
    const State::StorageEntry* opened = state_->Storage(storage);
    const State::FileEntry* entry = state_->File(file);
    if (opened == nullptr || entry == nullptr) return lib::kBadHandle;
    const bool same = !IsUntitled(opened->path) && !IsUntitled(entry->path) && SameFile(opened->path, entry->path);
    // 0 means the same file and 1 a different one. A document without a path never equals another,
    // not even when both handles lead to the same untitled file.
    answer = same ? 0 : 1;
    return S_OK;
}

// Opens the existing document of a file, trying the sources in the same order as ReadFileDocument.
// A write refusal does not fail the call: a file on disk is then opened read-only, unlike in
// CreateStorage.
HRESULT ConversionLibrary::OpenStorage(int32_t file, const ConverterDescription& converter, int32_t& storage,
                                       ClassInformation& info) {
    storage = kNoHandle;
    State::StorageEntry opened;
    LibraryContent read;
    HRESULT hr = S_OK;
    bool onDisk = false;
    {
        std::lock_guard guard(state_->mutex);
        const State::FileEntry* entry = state_->File(file);
        if (entry == nullptr) return lib::kBadHandle;
        opened.PlaceOn(*entry);
        if (entry->callerStorage) {
            // The root is the caller's storage itself, so CommitStorage has nothing to copy over
            // for this entry.
            opened.root = entry->callerStorage;
            hr = ReadLibraryContent(opened.root.Get(), read);
        } else if (entry->memory && !entry->memory->bytes.empty()) {
            hr = OpenMemoryStorage(entry->memory->bytes, kWritableRootMode, opened.root.Out());
            // Unlike the disk case, this runs under the mutex, because the bytes belong to an
            // entry that others may change.
            if (Succeeded(hr)) hr = ReadLibraryContent(opened.root.Get(), read);
        } else if (IsUntitled(entry->path)) {
            hr = CreateMemoryStorage(opened.root.Out());
        } else {
            onDisk = true;
        }
    }
    // Waits until the block above has released the mutex, because DiskSnapshot takes it again.
    if (onDisk) hr = state_->OpenDiskDocument(file, opened, read);
    if (Failed(hr)) return hr;
    // A new document, or a compound file without class information, takes on the class of the
    // converter that opens it.
    if (read.info.className.empty()) read.info = converter.targetClass;
    opened.content = std::move(read);
    // The state that RevertStorage returns the items to.
    opened.committedItems = opened.content.items;
    info = opened.content.info;
    std::lock_guard guard(state_->mutex);
    storage = state_->NewHandle();
    state_->storages.emplace(storage, std::move(opened));
    return S_OK;
}

// Starts an empty document on the file and does not read what the file holds. It needs write
// access, so a refusal ends the call before a root is made.
HRESULT ConversionLibrary::CreateStorage(int32_t file, const ConverterDescription& converter, int32_t& storage,
                                         ClassInformation& info) {
    storage = kNoHandle;
    std::lock_guard guard(state_->mutex);
    const State::FileEntry* entry = state_->File(file);
    if (entry == nullptr) return lib::kBadHandle;
    State::StorageEntry created;
    created.PlaceOn(*entry);
    if (Failed(created.writeRefusal)) return created.writeRefusal;
    if (const HRESULT hr = NewEmptyRoot(created.path, created.root); Failed(hr)) return hr;
    created.content.info = converter.targetClass;
    info = created.content.info;
    storage = state_->NewHandle();
    state_->storages.emplace(storage, std::move(created));
    return S_OK;
}

// Makes an empty target for saving source in the converter's class. The items and the password go
// along, while the document's own streams are left for the caller to write into the new root. With
// kNoHandle as file the target takes the source's place; otherwise it goes to that file.
HRESULT ConversionLibrary::DeriveStorage(int32_t source, int32_t file, const ConverterDescription& converter,
                                         int32_t& storage, ClassInformation& info) {
    storage = kNoHandle;
    std::lock_guard guard(state_->mutex);
    const State::StorageEntry* from = state_->Storage(source);
    // kNoHandle is a valid request, whereas any other handle that is not found is an error.
    const State::FileEntry* target = file == kNoHandle ? nullptr : state_->File(file);
    if (from == nullptr || (file != kNoHandle && target == nullptr)) return lib::kBadHandle;
    State::StorageEntry derived;
    derived.source = source;
    derived.content.info = converter.targetClass;
    derived.content.items = from->content.items;
    derived.content.verifier = from->NextPassword();
    // The items are not in the new root yet, so they count as unsaved.
    derived.itemsChanged = !derived.content.items.empty();
    if (target == nullptr) {
        derived.path = from->path;
        derived.untitledName = from->untitledName;
        // The lock is shared, so the file stays locked until the last entry holding it is gone.
        derived.lock = from->lock;
        derived.writeRefusal = from->writeRefusal;
        derived.password = from->password;
        derived.memory = from->memory;
        derived.callerStorage = from->callerStorage;
    } else {
        derived.PlaceOn(*target);
        // Saving onto the source's own file through a second file handle that has no lock: the
        // source's lock already covers the file, so it is shared and the refusal is lifted.
        if (!derived.lock && from->lock && !IsUntitled(target->path) && SameFile(target->path, from->path)) {
            derived.lock = from->lock;
            derived.writeRefusal = S_OK;
        }
    }
    if (Failed(derived.writeRefusal)) return derived.writeRefusal;
    if (const HRESULT hr = NewEmptyRoot(derived.path, derived.root); Failed(hr)) return hr;
    info = derived.content.info;
    storage = state_->NewHandle();
    state_->storages.emplace(storage, std::move(derived));
    return S_OK;
}

HRESULT ConversionLibrary::GetStorageInterface(int32_t storage, ComPtr<IStorage>& out) {
    std::lock_guard guard(state_->mutex);
    State::StorageEntry* entry = state_->Storage(storage);
    if (entry == nullptr) return lib::kBadHandle;
    if (!entry->root) return lib::kNotSupported;
    // From here on the caller can change the root without the library noticing, so the entry is
    // flagged until the next commit or revert. A root that may not be written needs no flag.
    if (Succeeded(entry->writeRefusal)) entry->handedOut = true;
    out = entry->root;
    return S_OK;
}

HRESULT ConversionLibrary::GetStorageClassInformation(int32_t storage, ClassInformation& info) {
    std::lock_guard guard(state_->mutex);
    const State::StorageEntry* entry = state_->Storage(storage);
    if (entry == nullptr) return lib::kBadHandle;
    if (entry->content.info.className.empty()) return STG_E_FILENOTFOUND;
    info = entry->content.info;
    return S_OK;
}

// Saves in a fixed order: library content into the root, backup of the old file, commit of the
// root, then transfer to the caller's storage or the memory image. The entry's own state is
// updated last, so after a failure at any step it still counts as unsaved.
HRESULT ConversionLibrary::CommitStorage(int32_t storage, std::u16string_view backupExtension) {
    std::lock_guard guard(state_->mutex);
    State::StorageEntry* entry = state_->Storage(storage);
    if (entry == nullptr) return lib::kBadHandle;
    if (!entry->root) return lib::kNotSupported;
    if (Failed(entry->writeRefusal)) return entry->writeRefusal;
    // A copy takes the new password verifier, so that the entry keeps its old one if a later step
    // fails.
    LibraryContent written = entry->content;
    written.verifier = entry->NextPassword();
    if (const HRESULT hr = WriteLibraryContent(entry->root.Get(), written); Failed(hr)) return hr;
    if (!IsUntitled(entry->path) && !backupExtension.empty()) {
        // Must come before the root's Commit, while the path still holds the previous version. If
        // the backup fails, the save stops and the old file is kept.
        if (const HRESULT hr = KeepBackup(entry->path, backupExtension); Failed(hr)) return hr;
    }
    if (const HRESULT hr = entry->root->Commit(0); Failed(hr)) return hr;
    // A target made in memory for a caller's storage replaces what that storage held.
    if (entry->callerStorage && entry->callerStorage.Get() != entry->root.Get()) {
        HRESULT hr = ReplaceElements(entry->root.Get(), entry->callerStorage.Get());
        if (Succeeded(hr)) hr = entry->callerStorage->Commit(0);
        if (Failed(hr)) {
            static_cast<void>(entry->callerStorage->Revert());  // back to what it held, where it can tell
            return hr;
        }
    }
    if (entry->memory) {
        // Built apart from the entry's image, so that a failed save leaves the previous bytes in
        // place.
        std::vector<uint8_t> image;
        if (const HRESULT hr = SaveStorageToBytes(entry->root.Get(), &image); Failed(hr)) return hr;
        entry->memory->bytes = std::move(image);
    }
    entry->content.verifier = std::move(written.verifier);
    // What has just been saved becomes the state a later revert returns to.
    entry->committedItems = entry->content.items;
    entry->itemsChanged = false;
    entry->handedOut = false;
    return S_OK;
}

HRESULT ConversionLibrary::RevertStorage(int32_t storage) {
    std::lock_guard guard(state_->mutex);
    State::StorageEntry* entry = state_->Storage(storage);
    if (entry == nullptr) return lib::kBadHandle;
    if (!entry->root) return lib::kNotSupported;
    // The root goes first: if it cannot be reverted, the items stay as they are and still match
    // it.
    if (const HRESULT hr = entry->root->Revert(); Failed(hr)) return hr;
    entry->content.items = entry->committedItems;
    entry->itemsChanged = false;
    entry->handedOut = false;
    return S_OK;
}

// Lets a derived storage take over its source's handle, so callers go on with the handle they had.
// If 7 was derived from 5, and 5 from 3, then afterwards 5 has the root and content of 7, its
// source is still 3, and 7 is no longer valid.
HRESULT ConversionLibrary::MergeIntoSource(int32_t derived) {
    std::lock_guard guard(state_->mutex);
    State::StorageEntry* target = state_->Storage(derived);
    if (target == nullptr) return lib::kBadHandle;
    State::StorageEntry* source = state_->Storage(target->source);
    if (source == nullptr) return lib::kBadHandle;
    // The source link, the read-only mark and the callback belong to the handle and not to the
    // document. They are saved here because the move assignment overwrites them.
    const int32_t sourceOfSource = source->source;
    const bool readOnlyMark = source->readOnlyMark;
    InformationCallback callback = std::move(source->callback);
    *source = std::move(*target);
    source->source = sourceOfSource;
    source->readOnlyMark = readOnlyMark;
    source->callback = std::move(callback);
    // Comes last, since target points into the erased entry.
    state_->storages.erase(derived);
    return S_OK;
}

void ConversionLibrary::CloseStorage(int32_t storage) {
    std::lock_guard guard(state_->mutex);
    // Does not commit. A root given out by GetStorageInterface lives on while the caller holds its
    // reference.
    state_->storages.erase(storage);
}

HRESULT ConversionLibrary::SetReadOnlyMark(int32_t storage, bool readOnly) {
    std::lock_guard guard(state_->mutex);
    State::StorageEntry* entry = state_->Storage(storage);
    if (entry == nullptr) return lib::kBadHandle;
    // Only recorded for IsMarkedReadOnly; CommitStorage goes by writeRefusal and does not look at
    // the mark.
    entry->readOnlyMark = readOnly;
    return S_OK;
}

HRESULT ConversionLibrary::IsMarkedReadOnly(int32_t storage, bool& readOnly) {
    std::lock_guard guard(state_->mutex);
    const State::StorageEntry* entry = state_->Storage(storage);
    if (entry == nullptr) return lib::kBadHandle;
    readOnly = entry->readOnlyMark;
    return S_OK;
}

HRESULT ConversionLibrary::SetInformationCallback(int32_t storage, InformationCallback callback) {
    std::lock_guard guard(state_->mutex);
    State::StorageEntry* entry = state_->Storage(storage);
    if (entry == nullptr) return lib::kBadHandle;
    // An empty callback removes the present one, after which QueryInformation answers
    // kNotSupported.
    entry->callback = std::move(callback);
    return S_OK;
}

HRESULT ConversionLibrary::QueryInformation(int32_t storage, uint32_t item, int32_t& value) {
    InformationCallback callback;
    {
        std::lock_guard guard(state_->mutex);
        const State::StorageEntry* entry = state_->Storage(storage);
        if (entry == nullptr) return lib::kBadHandle;
        // Working on a copy keeps the callback callable even if the storage is closed or gets
        // another callback during the call.
        callback = entry->callback;
    }
    if (!callback) return lib::kNotSupported;
    value = callback(item);  // outside the lock: the callback may call the library
    return S_OK;
}

HRESULT ConversionLibrary::GetFullPath(int32_t handle, std::u16string& path) {
    std::lock_guard guard(state_->mutex);
    std::string local;
    std::u16string untitledName;
    if (!state_->Names(handle, local, untitledName)) return lib::kBadHandle;
    // A document without a path has just its untitled name, which is returned without a folder.
    path = IsUntitled(local) ? untitledName : Utf8ToUtf16(local);
    return S_OK;
}

HRESULT ConversionLibrary::GetName(int32_t handle, std::u16string& name) {
    std::lock_guard guard(state_->mutex);
    std::string local;
    std::u16string untitledName;
    if (!state_->Names(handle, local, untitledName)) return lib::kBadHandle;
    // "/home/a/b.doc" gives "b.doc"; an untitled name is returned unchanged.
    name = IsUntitled(local) ? untitledName : Utf8ToUtf16(std::filesystem::path(local).filename().string());
    return S_OK;
}

// Creates a temporary file with a storage open on it and returns a handle for each. Closing the
// document leaves the file on disk; DeleteTemporaryFile removes it.
HRESULT ConversionLibrary::CreateTemporaryDocument(int32_t& document, int32_t& temporaryFile) {
    document = kNoHandle;
    temporaryFile = kNoHandle;
    std::string path;
    if (const int error = MakeTemporaryFile("", kTemporaryPrefix, &path)) return lib::FromErrno(error);
    ComPtr<IStorage> root;
    if (const HRESULT hr = CreateCompoundFile(path, kNewRootMode, root.Out()); Failed(hr)) {
        static_cast<void>(DeleteLocalFile(path));  // best effort: the file is ours and empty
        return hr;
    }
    std::lock_guard guard(state_->mutex);
    State::FileEntry file;
    file.path = path;
    file.temporary = true;
    file.accessRefusal = S_OK;  // private to this process: no lock needed
    State::StorageEntry opened;
    opened.root = std::move(root);
    opened.path = path;
    opened.writeRefusal = S_OK;
    // Handles are given out only after the last step that can return an error, so a failure leaves
    // both at kNoHandle.
    temporaryFile = state_->NewHandle();
    state_->files.emplace(temporaryFile, std::move(file));
    document = state_->NewHandle();
    state_->storages.emplace(document, std::move(opened));
    return S_OK;
}

// Opens another storage on a temporary file. Only handles marked temporary are accepted, because
// the entry is made writable without a lock.
HRESULT ConversionLibrary::OpenTemporaryDocument(int32_t temporaryFile, int32_t& document) {
    document = kNoHandle;
    std::string path;
    {
        std::lock_guard guard(state_->mutex);
        const State::FileEntry* file = state_->File(temporaryFile);
        if (file == nullptr || !file->temporary) return lib::kBadHandle;
        path = file->path;
    }
    State::StorageEntry opened;
    opened.path = path;
    opened.writeRefusal = S_OK;
    struct stat existing {};
    // An empty file holds no compound file to open yet, so a new root is created for it.
    const bool empty = ::stat(path.c_str(), &existing) == 0 && existing.st_size == 0;
    const HRESULT hr = empty ? CreateCompoundFile(path, kNewRootMode, opened.root.Out())
                             : ReadDocument(path, true, opened.root, opened.content);
    if (Failed(hr)) return hr;
    opened.committedItems = opened.content.items;
    std::lock_guard guard(state_->mutex);
    document = state_->NewHandle();
    state_->storages.emplace(document, std::move(opened));
    return S_OK;
}

// The temporary mark is required, so that a handle from OpenFile cannot delete a user's document.
// The handle is dropped even when deletion fails, and a file that is already gone counts as
// deleted.
HRESULT ConversionLibrary::DeleteTemporaryFile(int32_t temporaryFile) {
    std::lock_guard guard(state_->mutex);
    const State::FileEntry* file = state_->File(temporaryFile);
    if (file == nullptr || !file->temporary) return lib::kBadHandle;
    const int error = DeleteLocalFile(file->path);
    state_->files.erase(temporaryFile);
    return error == ENOENT ? S_OK : lib::FromErrno(error);
}

HRESULT ConversionLibrary::CheckCodeSet(std::u16string_view name) const {
    const bool known = std::any_of(std::begin(kKnownCodeSets), std::end(kKnownCodeSets),
                                   [name](std::u16string_view known) { return EqualsNoCaseAscii(known, name); });
    return known ? S_OK : E_INVALIDARG;
}

// For "/docs/report.kdc", with the name starting at 6 and the stem ending at 12, the parts are
// "/docs/", "report" and "kdc". The folder keeps its separator and the extension loses its dot,
// which is what JoinPath relies on.
PathParts ConversionLibrary::SplitPath(std::u16string_view path) {
    const PathNameBounds bounds = FindPathNameBounds(path);
    PathParts parts;
    parts.folder = path.substr(0, bounds.nameStart);
    parts.name = path.substr(bounds.nameStart, bounds.stemEnd - bounds.nameStart);
    if (bounds.stemEnd < path.size()) parts.extension = path.substr(bounds.stemEnd + 1);
    return parts;
}

// Uses the extension argument and ignores parts.extension: "/docs/" and "report" with "bak" give
// "/docs/report.bak", and an empty extension adds no dot.
std::u16string ConversionLibrary::JoinPath(const PathParts& parts, std::u16string_view extension) {
    std::u16string path = parts.folder + parts.name;
    if (!extension.empty()) {
        path += u'.';
        path += extension;
    }
    return path;
}

size_t ConversionLibrary::OpenHandleCount() const {
    std::lock_guard guard(state_->mutex);
    return state_->files.size() + state_->storages.size();
}

ConversionLibrary& TheConversionLibrary() {
    // Constructed at the first call; the language makes that initialisation safe when several
    // threads arrive at once.
    static ConversionLibrary library;
    return library;
}

}  // namespace plat
