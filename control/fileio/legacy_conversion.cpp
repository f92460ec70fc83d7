/*
 * Converts old documents in both directions by way of a version-6 file in a temporary folder. A
 * load gives the legacy reader library a path, a password and the folder, then opens the
 * intermediate it finds there and passes its storage to the handler. A save writes the
 * intermediate first, lets the library turn it into the target storage and commits the target
 * last. Small owner classes free the library, handles and password text on every return, and the
 * folder object outlives each step that uses its files. The version-6 and copy helpers also serve
 * other converters.
 */
#include "control/fileio/legacy_conversion.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "control/fileio/doc_converter.h"
#include "control/fileio/doc_file_owner.h"
#include "control/fileio/file_operation_flags.h"
#include "control/fileio/format_codes.h"
#include "control/fileio/format_detection.h"
#include "control/fileio/format_handler.h"
#include "control/fileio/legacy_temporary_folder.h"
#include "control/fileio/load_save_options.h"
#include "control/fileio/secret_text.h"
#include "platform/convlib/conversion_library.h"
#include "platform/modules/converters/legacy_reader_library.h"
#include "platform/text/code_page_932.h"

namespace vlk {

namespace {

namespace fr = file_result;

// The longest path the reader takes, in code page 932 bytes.
constexpr size_t kMaxReaderPathBytes = 64;
// LegacyLoad looks for the reader's output under the base name of the file that was read, with
// this extension: the copy "V4tmp.qsw" leads to "V4tmp.QBW".
constexpr char16_t kIntermediateExtension[] = u"QBW";
// The private copies that the reader reads instead of the file itself.
constexpr char16_t kVersion3Copy[] = u"V3tmp.qxw";
// Fixed names cannot collide between conversions, since each conversion makes its own folder.
constexpr char16_t kVersion4Copy[] = u"V4tmp.qsw";
// The version-6 intermediate of a version-4 save.
constexpr char16_t kSaveIntermediate[] = u"V4Stmp.QBW";

// The reader's kinds of document.
constexpr plat::ModuleWord kReaderVersion3 = 0;
// These differ from the legacy_kind numbers, so the kind must be translated and not passed
// through: kind 1 becomes 0 and kind 2 becomes 1.
constexpr plat::ModuleWord kReaderVersion4 = 1;

// Without a converter, as for the auxiliary file code, the process-wide library is used.
plat::ConversionLibrary& LibraryOf(const LegacyContext& context) {
    return context.converter != nullptr ? context.converter->Library() : plat::TheConversionLibrary();
}

// A code page 932 path for the reader, NUL-terminated: 3 when it has no such form, 303 when it
// is too long for the reader.
uint16_t ReaderPath(std::u16string_view path, std::string& out) {
    const std::optional<std::string> bytes = plat::Utf16ToCp932(path);
    if (!bytes) return fr::kNoMemory;
    // The length is measured after conversion: 64 bytes pass, while 33 double-byte characters make
    // 66 and give 303. On failure out keeps its old value.
    if (bytes->size() > kMaxReaderPathBytes) return fr::kLegacyResult303;
    out = *bytes;
    return fr::kOk;
}

// The reader's path of the folder, NUL-terminated and ending in its separator.
uint16_t ReaderFolderPath(const LegacyTemporaryFolder& folder, std::string& out) {
    const std::optional<std::string> bytes = plat::Utf16ToCp932(folder.Path());
    if (!bytes) return fr::kNoMemory;
    // The extra byte is for the separator added below. This limit is separate from the 64 bytes
    // allowed for a document path.
    if (bytes->size() + 1 > plat::kLegacyMaxPathBytes) return fr::kLegacyResult303;
    out = *bytes + "/";
    return fr::kOk;
}

// The reader's password field: the password in code page 932, zero-padded; wiped when it goes.
class PasswordField {
public:
    // The array has no initializer, so this fill supplies the zero padding and makes an unassigned
    // field read as an empty password.
    PasswordField() { bytes_.fill(0); }
    ~PasswordField() { bytes_.fill(0); }
    // Not copyable, so the object's clear text exists in one buffer, the one its destructor wipes.
    PasswordField(const PasswordField&) = delete;
    PasswordField& operator=(const PasswordField&) = delete;

    // False for a password that has no code page 932 form or does not fit the field.
    [[nodiscard]] bool Assign(std::u16string_view password) {
        std::optional<std::string> converted = plat::Utf16ToCp932(password);
        if (!converted) return false;
        // Strictly less, so that at least one zero byte follows the password and Data() is a
        // terminated string.
        const bool fits = converted->size() < bytes_.size();
        // The bytes after the password are not cleared here; they are zero from the constructor,
        // so a field should be assigned only once.
        if (fits) std::copy(converted->begin(), converted->end(), bytes_.begin());
        // The converted copy is wiped whether or not it fitted.
        std::fill(converted->begin(), converted->end(), '\0');
        return fits;
    }
    const char* Data() const { return bytes_.data(); }

private:
    std::array<char, plat::kLegacyPasswordBufferSize> bytes_;
};

// The reader library, loaded for one call and freed right after.
class ReaderLibrary {
public:
    ReaderLibrary() {
        plat::ModuleTable& table = plat::TheModuleTable();
        // Registration comes before the load. If either fails, module_ stays null, and the failure
        // shows only when Call returns nullopt.
        if (plat::EnsureLegacyReaderLibraryRegistered(table)) module_ = table.Load(plat::kLegacyReaderLibraryName);
    }
    ~ReaderLibrary() {
        if (module_ != nullptr) static_cast<void>(plat::TheModuleTable().Free(module_));
    }
    // A copy would free the same module twice.
    ReaderLibrary(const ReaderLibrary&) = delete;
    ReaderLibrary& operator=(const ReaderLibrary&) = delete;

    // The entry's 16-bit answer; nullopt when the library or the entry is missing.
    std::optional<int16_t> Call(std::string_view entry, std::span<const plat::ModuleWord> arguments) const {
        if (module_ == nullptr) return std::nullopt;
        const plat::ModuleEntry* function = plat::TheModuleTable().GetEntry(module_, entry);
        if (function == nullptr) return std::nullopt;
        const std::optional<plat::ModuleWord> answer = function->Call(arguments);
        // A call that could not be made is reported like a missing library or entry, so callers
        // handle one case for all three.
        if (!answer) return std::nullopt;
        // Only the low 16 bits count, read as signed: a word whose low half is 0xFFF6 becomes -10,
        // which can then be compared with the negative answer codes.
        return static_cast<int16_t>(*answer);
    }

private:
    plat::ModuleTable::Handle module_ = nullptr;
};

// Called only for answers other than 0. Unknown ones, positive or negative, become 301.
uint16_t LoadAnswerResult(int16_t answer) {
    switch (answer) {
        case plat::legacy_answer::kNoResources: return fr::kLibraryRefused;
        case plat::legacy_answer::kWrongPassword: return fr::kWrongPassword;
        case plat::legacy_answer::kCannotRead: return fr::kFileRefused;
        default: return fr::kLegacyResult301;
    }
}

// The counterpart for saves. The same answer can map differently here: -10 gives 412, where a load
// gives 38.
uint16_t SaveAnswerResult(int16_t answer) {
    switch (answer) {
        case plat::legacy_answer::kNoContent: return fr::kLegacyResult413;
        case plat::legacy_answer::kNoResources: return fr::kLegacyResult412;
        case plat::legacy_answer::kCannotRead: return fr::kFileRefused;
        default: return fr::kLegacyResult411;
    }
}

// Opening and creating an intermediate share this description, so both ask for the same class,
// version and converter.
plat::ConverterDescription Version6Description() {
    plat::ClassInformation target;
    target.className = file_class::kKelto;
    target.version = 6;
    return plat::ConverterDescription{std::u16string(converter_name::kVersion6), target};
}

// A library file and the storage on it, closed when they go.
class OpenedDocument {
public:
    explicit OpenedDocument(plat::ConversionLibrary& library) : library_(library) {}
    ~OpenedDocument() {
        // The storage lies on the file and is closed first. Each handle is tested on its own, so
        // an object whose file opened but whose storage did not is cleaned up correctly.
        if (storage_ != plat::kNoHandle) library_.CloseStorage(storage_);
        if (file_ != plat::kNoHandle) library_.CloseFile(file_);
    }
    OpenedDocument(const OpenedDocument&) = delete;
    OpenedDocument& operator=(const OpenedDocument&) = delete;

    // Public because the library calls write the handles straight into them; from then on this
    // object owns them.
    int32_t file_ = plat::kNoHandle;
    int32_t storage_ = plat::kNoHandle;

private:
    plat::ConversionLibrary& library_;
};

}  // namespace

// The view borrows the text held by the converter's password object and must not be kept beyond
// it.
std::u16string_view LoadPasswordOf(const CDocConverterBase* converter) {
    const SecretText* password = converter != nullptr ? converter->LoadPassword() : nullptr;
    return password != nullptr ? password->View() : std::u16string_view{};
}

uint16_t LoadVersion6File(plat::ConversionLibrary& library, std::u16string_view path,
                          const std::function<uint16_t(plat::IStorage*)>& load) {
    OpenedDocument document(library);
    plat::ClassInformation info;
    // The storage is opened only if the file was; a failure of either gives 53, and the guard
    // closes what had been opened.
    if (plat::Failed(library.OpenFile(path, false, document.file_)) ||
        plat::Failed(library.OpenStorage(document.file_, Version6Description(), document.storage_, info))) {
        return fr::kUnsupportedVersion;
    }
    // A file can open and still hold something else, so the class and version reported in info are
    // checked too.
    if (info.className != file_class::kKelto || info.version != 6) return fr::kUnsupportedFormat;
    // Declared after the guard, so the interface is released before the handles are closed.
    plat::ComPtr<plat::IStorage> storage;
    if (const plat::HRESULT hr = library.GetStorageInterface(document.storage_, storage); plat::Failed(hr)) {
        return MapLibraryResult(hr);
    }
    // The storage is lent for this call only; load must finish with it before returning, because
    // the file is closed right after.
    return load(storage.Get());
}

uint16_t CopyCurrentFile(CDocConverterBase* converter, const LegacyTemporaryFolder& folder, std::u16string_view name,
                         std::u16string& copyPath) {
    if (converter == nullptr) return fr::kGeneralFailure;
    std::u16string source;
    if (const plat::HRESULT hr = converter->Library().GetFullPath(converter->CurrentStorage(), source);
        plat::Failed(hr)) {
        return MapLibraryResult(hr);
    }
    // A storage without a path has no file to copy and gives the same result as a failed copy. The
    // empty test comes first, so CopyInto is not called with an empty source.
    if (source.empty() || !folder.CopyInto(source, name, copyPath)) return fr::kNewFileFailed;
    return fr::kOk;
}

uint16_t SaveVersion6File(CDocConverterBase& converter, std::u16string_view path, uint32_t saveFlags,
                          CLoadSaveOptions* options) {
    plat::ConversionLibrary& library = converter.Library();
    OpenedDocument document(library);
    plat::ClassInformation info;
    // The three steps depend on each other: the file is opened as a new one, switched to edit
    // access, and only then given a storage. Whichever fails, the result is 26.
    if (plat::Failed(library.OpenFile(path, true, document.file_)) ||
        plat::Failed(library.SetFileAccess(document.file_, plat::FileAccess::kEdit)) ||
        plat::Failed(library.CreateStorage(document.file_, Version6Description(), document.storage_, info))) {
        return fr::kNewFileFailed;
    }
    plat::ComPtr<plat::IStorage> storage;
    if (const plat::HRESULT hr = library.GetStorageInterface(document.storage_, storage); plat::Failed(hr)) {
        return MapLibraryResult(hr);
    }
    // A new storage has nothing to rewrite in place: the save is a whole one.
    if (options != nullptr) options->busy = 1;
    const uint16_t result =
        converter.SaveDocumentToStorage(storage.Get(), format_code::kVersion6, saveFlags & ~save_flag::kFast, options);
    // Cleared before the result is examined, so a failed save does not leave the caller's options
    // marked busy.
    if (options != nullptr) options->busy = 0;
    // The interface is let go before the commit and before the guard closes the storage.
    storage.Reset();
    if (result != fr::kOk) return result;
    // Reached only after a complete save; a failed one returns above without a commit.
    return MapLibraryResult(library.CommitStorage(document.storage_, u""));
}

uint16_t LegacyLoad(const LegacyContext& context, std::u16string_view path, std::u16string_view password,
                    int32_t kind, uint32_t loadFlags) {
    if (kind != legacy_kind::kVersion3 && kind != legacy_kind::kVersion4) return fr::kGeneralFailure;
    // A version-4 document, a file copied in and a load without a path are read from a private
    // copy; any other path goes to the reader as it is and is checked before anything is made.
    const bool readsCopy = path.empty() || (loadFlags & load_flag::kCopiedIn) != 0 || kind == legacy_kind::kVersion4;
    // Stays empty when a copy is to be read, and is then filled once the path of the copy is
    // known.
    std::string readerPath;
    if (!readsCopy) {
        if (const uint16_t checked = ReaderPath(path, readerPath); checked != fr::kOk) return checked;
    }
    PasswordField passwordField;
    // An empty password skips the conversion and leaves the field all zero. One that does not fit
    // ends the load with 11 before any folder exists.
    if (!password.empty() && !passwordField.Assign(password)) return fr::kWrongPassword;
    // Must live until the function returns: the private copy, the reader's output and the final
    // load all use files in it.
    LegacyTemporaryFolder folder;
    if (!folder.Create()) return fr::kLegacyResult302;
    std::string folderPath;
    if (const uint16_t checked = ReaderFolderPath(folder, folderPath); checked != fr::kOk) return checked;

    std::u16string readPath(path);
    if (readsCopy) {
        const std::u16string_view name = kind == legacy_kind::kVersion3 ? kVersion3Copy : kVersion4Copy;
        if (const uint16_t copied = CopyCurrentFile(context.converter, folder, name, readPath); copied != fr::kOk) {
            return copied;
        }
        // The copy must meet the same 64-byte limit. Its name is short, but the folder's own path
        // can make it too long.
        if (const uint16_t checked = ReaderPath(readPath, readerPath); checked != fr::kOk) return checked;
    }

    std::optional<int16_t> answer;
    {
        // The inner block frees the library before the intermediate is opened.
        ReaderLibrary reader;
        // The words carry raw addresses, so the strings and the password field must stay alive and
        // unchanged until Call returns.
        const plat::ModuleWord arguments[] = {
            kind == legacy_kind::kVersion3 ? kReaderVersion3 : kReaderVersion4,
            reinterpret_cast<plat::ModuleWord>(readerPath.c_str()),
            reinterpret_cast<plat::ModuleWord>(passwordField.Data()),
            reinterpret_cast<plat::ModuleWord>(folderPath.c_str()),
        };
        answer = reader.Call(plat::kLegacyToVersion6Entry, arguments);
    }
    // No answer at all means that the library could not be used (38), which is kept apart from an
    // answer that reports a failed conversion.
    if (!answer) return fr::kLibraryRefused;
    if (*answer != plat::legacy_answer::kDone) return LoadAnswerResult(*answer);
    // The name comes from the path actually read: "letter.qxw" loaded directly leads to
    // "letter.QBW" in the folder, while a copy leads to the copy's fixed name.
    const plat::PathParts parts = plat::ConversionLibrary::SplitPath(readPath);
    const std::u16string intermediate =
        folder.FilePath(plat::ConversionLibrary::JoinPath({u"", parts.name, u""}, kIntermediateExtension));
    // The intermediate goes with the folder when the load ends: nothing may be read from it
    // later, so the load is never a lazy one.
    return LoadVersion6File(LibraryOf(context), intermediate, [&context, loadFlags](plat::IStorage* storage) {
        // The lambda may hold context by reference because LoadVersion6File calls it before
        // returning. The handler sees an ordinary version-6 load, with the caller's remaining
        // flags and options.
        return context.handler.LoadFromStorage(storage, format_code::kVersion6, loadFlags & ~load_flag::kFast,
                                               context.options);
    });
}

uint16_t LegacySaveV4(const LegacyContext& context, uint32_t saveFlags) {
    CDocConverterBase* converter = context.converter;
    if (converter == nullptr || converter->DocumentObject() == nullptr) return fr::kGeneralFailure;
    // Checked first, so an empty document costs neither a folder nor an intermediate.
    if (converter->DocumentObject()->IsEmpty()) return fr::kLegacyResult413;
    LegacyTemporaryFolder folder;
    if (!folder.Create()) return fr::kLegacyResult302;
    const std::u16string intermediate = folder.FilePath(kSaveIntermediate);
    // The intermediate is committed and its handles are closed when this returns, so the library
    // can then open it by path.
    if (const uint16_t saved = SaveVersion6File(*converter, intermediate, saveFlags, context.options);
        saved != fr::kOk) {
        return saved;
    }
    const std::optional<std::string> readerPath = plat::Utf16ToCp932(intermediate);
    if (!readerPath) return fr::kNoMemory;

    std::optional<int16_t> answer;
    {
        ReaderLibrary reader;
        // The source goes as a path but the target as the handle of the converter's current
        // storage, so the library writes into a target that is already open.
        const plat::ModuleWord arguments[] = {
            reinterpret_cast<plat::ModuleWord>(readerPath->c_str()),
            static_cast<plat::ModuleWord>(converter->CurrentStorage()),
        };
        answer = reader.Call(plat::kVersion6ToVersion4Entry, arguments);
    }
    // A save has its own code for a library that cannot be used: 414, where a load gives 38.
    if (!answer) return fr::kLegacyResult414;
    if (*answer != plat::legacy_answer::kDone) return SaveAnswerResult(*answer);
    // Only answer 0 gets here; after any other the target is left uncommitted. The result of the
    // commit is the result of the save.
    return converter->CommitTarget();
}

}  // namespace vlk
