#pragma once
// The document conversion library: files and the storages opened on them, their class
// information, edit locks, information items, temporary documents and code-set names, addressed
// by handles. One library serves the whole process (TheConversionLibrary); its calls may come
// from any thread.
//
// Handles are positive 32-bit values; kNoHandle (-1) is none. Every call on a handle that is
// not open answers library_error::kBadHandle. Paths are local paths in UTF-16.
//
// Files. A file handle names a document path (or an untitled document, which has a name and no
// path) and holds its access: read access takes nothing; edit access takes the path's edit lock
// (edit_lock.h), so that a second holder of the same path, in this process or another, is
// refused with library_error::kInUse. A storage opened on a file takes over the file's lock and
// keeps it until the storage is closed, so the file handle may be closed at once.
//
// A file handle reads its document from disk once: the class query, the items, the password
// checks and a storage opened on the file share that read while the file's stamp (file_stamp.h)
// stays the same; a file changed on disk since is read again.
//
// Storages. A document's storage is the whole compound file read into memory; nothing on disk
// changes until CommitStorage, which writes the new file beside the old one and renames it into
// place, so a failed or abandoned save leaves the old file as it was. A storage may be written
// (committed) only when it holds the edit lock of its path, or is untitled.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/convlib/class_information.h"
#include "platform/convlib/document_item_stream.h"
#include "platform/convlib/library_results.h"
#include "platform/storage/storage.h"

namespace plat {

inline constexpr int32_t kNoHandle = -1;

enum class FileAccess : uint32_t {
    kRead = 0,             // read only; no lock
    kEdit = 0x10,          // the edit lock
    kForcedEdit = 0x110,   // the edit lock, for a file that the user edits in spite of problems
    kPrepare = 0x200000A0, // prepares a file of removable media; nothing to do on local disks
};

// The converter that reads or writes a storage: its name and the class information that a new
// target written through it gets.
struct ConverterDescription {
    std::u16string name;
    ClassInformation targetClass;
};

// The location of a file: its kind, a word of the location's own and the free capacity of its
// file system in bytes (clamped to 32 bits).
struct FileLocation {
    uint32_t kind = 0;
    uint32_t word = 0;
    uint32_t freeCapacity = 0;
};

inline constexpr uint32_t kLocationLocalDisk = 3;  // a local file system: the lock can be kept
inline constexpr uint32_t kLocationNoDisk = 0;     // a memory document or one over a caller's storage
// The media kind of the attribute word (bits 12-15): a fixed disk, which needs no preparation
// and no copy in or back.
inline constexpr uint16_t kMediaFixedDisk = 0x4000;

// The information item that a storage's callback answers: the document's page count.
inline constexpr uint32_t kPageCountItem = 0x3100000E;
using InformationCallback = std::function<int32_t(uint32_t item)>;

// A path split at its last separator (either '/' or '\') and its name's last dot.
struct PathParts {
    std::u16string folder;     // with its final separator; empty for a bare name
    std::u16string name;       // without the extension
    std::u16string extension;  // without the dot; empty when the name has none
};

class ConversionLibrary {
public:
    ConversionLibrary();
    ~ConversionLibrary();
    ConversionLibrary(const ConversionLibrary&) = delete;
    ConversionLibrary& operator=(const ConversionLibrary&) = delete;

    // ---- Connection. ----
    // The kind of connection the library offers: always 1.
    uint16_t ConnectionKind() const { return 1; }
    // Counts the connections; each open is matched by one close.
    [[nodiscard]] HRESULT OpenConnection();
    void CloseConnection();
    // The window that owns the library's own dialogs (0 clears it).
    void SetOwnerWindow(uintptr_t window);
    uintptr_t OwnerWindow() const;

    // ---- Files. ----
    // Opens a handle on path. STG_E_FILENOTFOUND when the file does not exist, unless
    // createWhenMissing (a save target: the file is made by the first commit).
    [[nodiscard]] HRESULT OpenFile(std::u16string_view path, bool createWhenMissing, int32_t& file);
    // A new untitled document named after nameTemplate, whose "???" (if any) becomes a number
    // that no other untitled document of the process has.
    [[nodiscard]] HRESULT NewUntitledFile(std::u16string_view nameTemplate, int32_t& file);
    void CloseFile(int32_t file);
    // Edit access: library_error::kInUse when another holder has the path's lock,
    // kReadOnlyFile when the file may not be written, kReadOnlyFolder when its folder may not,
    // kWriteProtected on a read-only file system. Read access releases a lock the handle holds.
    [[nodiscard]] HRESULT SetFileAccess(int32_t file, FileAccess access);
    // The attribute word; bits 12-15 give the media kind.
    [[nodiscard]] HRESULT GetFileAttributes(int32_t file, uint16_t& attributes);
    // The location of a file, or of the file a storage was opened on; a document without a disk
    // (untitled or path-less) has the largest free capacity.
    [[nodiscard]] HRESULT GetLocation(int32_t handle, FileLocation& location);
    // The class information of the file on disk (STG_E_FILENOTFOUND for a file without one).
    [[nodiscard]] HRESULT GetFileClassInformation(int32_t file, ClassInformation& info);
    // 0 when the file is the one the storage was opened on, 1 when it is another.
    [[nodiscard]] HRESULT CompareWithStorage(int32_t storage, int32_t file, int32_t& answer);

    // ---- Storages. ----
    // Opens the document of a file: an untitled file gets an empty document; a file on disk is
    // read (a compound file, or bad data: STG_E_DOCFILECORRUPT and the reader's results; a file
    // of another kind has no storage interface and the class its first bytes tell,
    // content_class.h); a save target that does not exist yet gets an empty one. info is the document's class
    // information, or the converter's target class for a document that has none of its own.
    // The storage is writable when the file has edit access.
    [[nodiscard]] HRESULT OpenStorage(int32_t file, const ConverterDescription& converter, int32_t& storage,
                                      ClassInformation& info);
    // A new, empty document for the file, with the converter's target class and no items, that
    // replaces the file's document at its commit; nothing of the old one is read or changed
    // before then. For a document over a caller's storage it is made in memory and its commit
    // replaces the storage's elements. The file's refusal of edit access when it may not be
    // written.
    [[nodiscard]] HRESULT CreateStorage(int32_t file, const ConverterDescription& converter, int32_t& storage,
                                        ClassInformation& info);
    // A new, empty target derived from source for the file (kNoHandle: source's own file), with
    // the converter's target class. The target takes the file's edit lock, or source's when the
    // file is source's; without either the target cannot be written and the refusal of the
    // file's access (library_error::kReadOnlyFile when none was asked) is the result.
    [[nodiscard]] HRESULT DeriveStorage(int32_t source, int32_t file, const ConverterDescription& converter,
                                        int32_t& storage, ClassInformation& info);
    // The storage's structured-storage interface (a new reference). kNotSupported for a file
    // that is not a compound file.
    [[nodiscard]] HRESULT GetStorageInterface(int32_t storage, ComPtr<IStorage>& out);
    [[nodiscard]] HRESULT GetStorageClassInformation(int32_t storage, ClassInformation& info);
    // Writes the storage with its class information: into its file, atomically, after keeping
    // the old file under backupExtension when one is given and the file exists.
    [[nodiscard]] HRESULT CommitStorage(int32_t storage, std::u16string_view backupExtension);
    // Drops the changes made to the storage since it was opened or last committed.
    [[nodiscard]] HRESULT RevertStorage(int32_t storage);
    // A derived target that was committed replaces its source: source keeps its handle and now
    // holds the target's document, file and lock (releasing its own); the target handle closes.
    [[nodiscard]] HRESULT MergeIntoSource(int32_t derived);
    void CloseStorage(int32_t storage);
    // Marks the storage read-only (the document is shown read-only) or editable.
    [[nodiscard]] HRESULT SetReadOnlyMark(int32_t storage, bool readOnly);
    [[nodiscard]] HRESULT IsMarkedReadOnly(int32_t storage, bool& readOnly);
    [[nodiscard]] HRESULT SetInformationCallback(int32_t storage, InformationCallback callback);
    // Asks the storage's callback for an item; kNotSupported without a callback.
    [[nodiscard]] HRESULT QueryInformation(int32_t storage, uint32_t item, int32_t& value);

    // ---- Items kept with a document. ----
    // Blocks that a save writes into a document and a load reads back (the version key, the
    // title, the keyword, the position names, the element information, document information),
    // by their item numbers (document_items.h). Set on a storage, an item is written by its
    // next commit; read from a file or a storage, it is the document's as last committed or as
    // set since. STG_E_FILENOTFOUND for an item the document does not hold; E_INVALIDARG for a
    // block longer than kMaxItemBytes, for more than kMaxDocumentItems items and for the items
    // that the library answers itself (below); kNotSupported for a file handle. A derived target
    // starts with its source's items.
    // GetItem also answers, as 4-byte little-endian words: kProtection (kProtectionPasswordSet
    // when the document holds a password verifier; for a storage, the setting its next commit
    // writes) and kMedia (0: local files need no copy in or back). kFullPath, kName, kLocation,
    // kClassInformation and kPassword are not answered here (STG_E_FILENOTFOUND): their typed
    // calls give them, and a password never leaves the library.
    [[nodiscard]] HRESULT SetItem(int32_t handle, uint32_t item, std::span<const uint8_t> block);
    [[nodiscard]] HRESULT GetItem(int32_t handle, uint32_t item, std::vector<uint8_t>& block);

    // Stamps a storage that the caller made (an embedding's, say) with an element information
    // block, kept in the storage itself as its item kElementInformation (a document over that
    // storage answers it). Bad data in the storage's items stream is STG_E_DOCFILECORRUPT.
    [[nodiscard]] HRESULT StampStorage(IStorage* storage, std::span<const uint8_t> block);
    // Whether the storage was written since it was opened or last committed or reverted: an item
    // set, or a tree that differs from the committed one (writing the same bytes back is no
    // change). A caller's storage that cannot tell its changes (one that is not transacted)
    // counts as written once its interface was handed out for writing.
    [[nodiscard]] HRESULT HasPendingChanges(int32_t storage, bool& pending);

    // ---- Passwords. ----
    // A document with a password keeps only a salted slow-hash verifier of it, never the
    // password (password_verifier.h). Sets the password that the next commit of a storage on the
    // file keeps (an empty one: no password); the verifier is made at once, so the call takes a
    // noticeable time. Without a setting of its own, a commit keeps the document's setting, and
    // a derived target its source's.
    [[nodiscard]] HRESULT SetPassword(int32_t file, std::u16string_view password);
    // The next commit on file keeps the document's own password setting as last committed: after
    // CheckPassword matched, the verifier of that password, kept without hashing it again.
    [[nodiscard]] HRESULT KeepDocumentPassword(int32_t file);
    // The next commit on file keeps the password setting (verifier or none) of storage's
    // document: the one that storage's own next commit would write.
    [[nodiscard]] HRESULT CopyPasswordSetting(int32_t storage, int32_t file);
    // Whether the document of the file (as last committed) holds a password check. Bad data
    // (a malformed verifier among it) is STG_E_DOCFILECORRUPT.
    [[nodiscard]] HRESULT HasPassword(int32_t file, bool& has);
    // Checks a password against the document's verifier: matches is false for a wrong one and
    // for a document without a password.
    [[nodiscard]] HRESULT CheckPassword(int32_t file, std::u16string_view password, bool& matches);

    // ---- Documents without a path of their own. ----
    // Neither kind has a path (GetFullPath and GetName answer the empty text), an edit lock or a
    // disk: GetLocation answers kLocationNoDisk, word 0 and the largest free capacity.
    // A document held in memory: empty, or the compound file in bytes (checked as any file is
    // when a storage is opened on it). It may always be written; its storage commits back into
    // memory.
    [[nodiscard]] HRESULT CreateMemoryDocument(std::span<const uint8_t> bytes, int32_t& file);
    // The bytes of a memory document as last committed (kNotSupported for another file).
    [[nodiscard]] HRESULT GetMemoryDocumentBytes(int32_t file, std::vector<uint8_t>& bytes);
    // A document over a structured storage that the caller holds: a storage opened on the file
    // is that storage (writable when `writable`; else edit access is refused with
    // kReadOnlyFile), and its commit writes the library's content into it and commits it. A
    // target derived onto the file is made in memory and replaces the caller's storage's elements
    // at its commit.
    [[nodiscard]] HRESULT OpenDocumentOverStorage(IStorage* storage, bool writable, int32_t& file);

    // The full path and the name (without folder) of a file or a storage; an untitled
    // document's full path is its name.
    [[nodiscard]] HRESULT GetFullPath(int32_t handle, std::u16string& path);
    [[nodiscard]] HRESULT GetName(int32_t handle, std::u16string& name);

    // ---- Temporary documents, in the process's private temporary folder. ----
    // Makes a new temporary file exclusively and opens it as an empty, writable document.
    [[nodiscard]] HRESULT CreateTemporaryDocument(int32_t& document, int32_t& temporaryFile);
    // Opens the temporary file again as a document (its last committed content).
    [[nodiscard]] HRESULT OpenTemporaryDocument(int32_t temporaryFile, int32_t& document);
    // Removes the temporary file from disk and closes its handle.
    [[nodiscard]] HRESULT DeleteTemporaryFile(int32_t temporaryFile);

    // ---- Code sets. ----
    // Whether the library converts the named code set ("ShiftJIS", "Through", "Unicode",
    // "UTF-8", "EUC", "JIS"; compared without regard to ASCII case): S_OK or E_INVALIDARG.
    [[nodiscard]] HRESULT CheckCodeSet(std::u16string_view name) const;

    // ---- Paths. ----
    static PathParts SplitPath(std::u16string_view path);
    // folder, name and a new extension (none when empty).
    static std::u16string JoinPath(const PathParts& parts, std::u16string_view extension);

    // Open file and storage handles (leak checks in tests).
    size_t OpenHandleCount() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The library of the process.
ConversionLibrary& TheConversionLibrary();

}  // namespace plat
