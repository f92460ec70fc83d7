#include "control/fileio/file_data_interface.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/convlib/library_results.h"
#include "platform/text/text_code_set.h"
#include "platform/util/byte_order.h"
#include "platform/util/file_io.h"
#include "platform/util/utf16_string.h"

namespace vlk {

namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;

// What the two streams share: reference counting, the interfaces, the position and its moves.
class FileDataStreamBase : public plat::IStream {
public:
    plat::HRESULT QueryInterface(const plat::IID& iid, void** out) override {
        if (out == nullptr) return plat::E_POINTER;
        if (iid != plat::IID_IUnknown && iid != plat::IID_IStream) {
            *out = nullptr;
            return plat::E_NOINTERFACE;
        }
        AddRef();
        *out = static_cast<plat::IStream*>(this);
        return plat::S_OK;
    }
    uint32_t AddRef() override { return ++references_; }
    uint32_t Release() override {
        const uint32_t left = --references_;
        if (left == 0) delete this;
        return left;
    }

    plat::HRESULT Seek(int64_t move, uint32_t origin, uint64_t* newPosition) override {
        int64_t base = 0;
        switch (origin) {
            case plat::STREAM_SEEK_SET: break;
            case plat::STREAM_SEEK_CUR: base = static_cast<int64_t>(position_); break;
            case plat::STREAM_SEEK_END: base = static_cast<int64_t>(Size()); break;
            default: return plat::STG_E_INVALIDFUNCTION;
        }
        // base lies within 0..kMaxDataBytes, so neither sum can overflow, whatever the move.
        if ((move < 0 && base + move < 0) || (move > 0 && move > static_cast<int64_t>(kMaxDataBytes) - base)) {
            return plat::STG_E_INVALIDFUNCTION;
        }
        position_ = static_cast<uint64_t>(base + move);
        if (newPosition != nullptr) *newPosition = position_;
        return plat::S_OK;
    }

    plat::HRESULT Stat(plat::StatStg* out, uint32_t) override {
        if (out == nullptr) return plat::STG_E_INVALIDPOINTER;
        *out = plat::StatStg{};
        out->type = plat::STGTY_STREAM;
        out->size = Size();
        out->mode = Mode();
        return plat::S_OK;
    }

    // A second reader of the same bytes would not see the commit: not offered.
    plat::HRESULT Clone(plat::IStream** out) override {
        if (out != nullptr) *out = nullptr;
        return plat::STG_E_INVALIDFUNCTION;
    }

protected:
    virtual ~FileDataStreamBase() = default;
    virtual uint64_t Size() const = 0;
    virtual uint32_t Mode() const = 0;

    uint64_t position_ = 0;

private:
    std::atomic<uint32_t> references_{1};
};

// A load's stream: the file as it was at the open, read where the stream stands, nothing of it
// held in memory; or a text converted to the readers' form, held whole.
class FileReadStream final : public FileDataStreamBase {
public:
    explicit FileReadStream(std::unique_ptr<plat::FileReader> file) : file_(std::move(file)) {}
    explicit FileReadStream(std::vector<uint8_t> converted) : converted_(std::move(converted)) {}

    plat::HRESULT Read(void* buffer, uint32_t byteCount, uint32_t* bytesRead) override {
        if (bytesRead != nullptr) *bytesRead = 0;
        size_t got = 0;
        if (file_ == nullptr) {
            got = static_cast<size_t>(std::min<uint64_t>(byteCount, Size() - std::min(position_, Size())));
            if (got > 0) std::memcpy(buffer, converted_.data() + position_, got);
        } else if (file_->ReadAt(position_, std::span(static_cast<uint8_t*>(buffer), byteCount), &got) != 0) {
            return plat::STG_E_READFAULT;
        }
        position_ += got;
        if (bytesRead != nullptr) *bytesRead = static_cast<uint32_t>(got);
        return plat::S_OK;
    }
    plat::HRESULT Write(const void*, uint32_t, uint32_t* bytesWritten) override {
        if (bytesWritten != nullptr) *bytesWritten = 0;
        return plat::STG_E_ACCESSDENIED;
    }
    plat::HRESULT SetSize(uint64_t) override { return plat::STG_E_ACCESSDENIED; }
    plat::HRESULT Commit(uint32_t) override { return plat::STG_E_ACCESSDENIED; }

private:
    uint64_t Size() const override { return file_ != nullptr ? file_->Size() : converted_.size(); }
    uint32_t Mode() const override { return plat::STGM_READ; }

    std::unique_ptr<plat::FileReader> file_;
    std::vector<uint8_t> converted_;
};

// A save's stream. Its bytes go to a temporary beside the file as they are written (made at the
// first write), so that a long save holds no more than a buffer of them in memory; the commit
// puts the temporary in the file's place. A file error on the way is kept and answered by the
// commit, as a stream held whole in memory would answer it there; the bytes after it are
// dropped. Without a commit the temporary goes and the old file stays as it was. A committed
// stream takes no more bytes.
class FileWriteStream final : public FileDataStreamBase {
public:
    FileWriteStream(std::string path, std::string backupPath)
        : path_(std::move(path)), backupPath_(std::move(backupPath)) {}

    plat::HRESULT Read(void* buffer, uint32_t byteCount, uint32_t* bytesRead) override {
        if (bytesRead != nullptr) *bytesRead = 0;
        const uint64_t available = position_ < size_ ? size_ - position_ : 0;
        const auto count = static_cast<uint32_t>(std::min<uint64_t>(byteCount, available));
        if (count == 0) return plat::S_OK;
        size_t got = 0;
        if (OpenFile() != 0 || file_->ReadAt(position_, std::span(static_cast<uint8_t*>(buffer), count), &got) != 0) {
            return plat::STG_E_READFAULT;
        }
        position_ += got;
        if (bytesRead != nullptr) *bytesRead = static_cast<uint32_t>(got);
        return plat::S_OK;
    }

    plat::HRESULT Write(const void* data, uint32_t byteCount, uint32_t* bytesWritten) override {
        if (bytesWritten != nullptr) *bytesWritten = 0;
        if (committed_) return plat::STG_E_ACCESSDENIED;
        const uint64_t end = position_ + byteCount;
        if (end > kMaxDataBytes) return plat::STG_E_MEDIUMFULL;
        if (byteCount > 0 && OpenFile() == 0) {
            Remember(file_->WriteAt(position_, std::span(static_cast<const uint8_t*>(data), byteCount)));
        } else if (end > size_ && OpenFile() == 0) {
            Remember(file_->Resize(end));  // a write of nothing past the end still extends the stream
        }
        position_ = end;
        size_ = std::max(size_, end);
        if (bytesWritten != nullptr) *bytesWritten = byteCount;
        return plat::S_OK;
    }

    plat::HRESULT SetSize(uint64_t size) override {
        if (committed_) return plat::STG_E_ACCESSDENIED;
        if (size > kMaxDataBytes) return plat::STG_E_MEDIUMFULL;
        if (OpenFile() == 0) Remember(file_->Resize(size));
        size_ = size;
        return plat::S_OK;
    }

    plat::HRESULT Commit(uint32_t) override {
        if (committed_) return plat::S_OK;
        if (OpenFile() != 0) return plat::library_error::FromErrno(error_);
        if (!backupPath_.empty()) {
            if (const plat::HRESULT kept = KeepBackup(); plat::Failed(kept)) return kept;
        }
        if (const int error = file_->Commit()) {
            error_ = error;  // the temporary went with the failed step
            return plat::library_error::FromErrno(error);
        }
        committed_ = true;
        return plat::S_OK;
    }

private:
    uint64_t Size() const override { return size_; }
    uint32_t Mode() const override { return plat::STGM_READWRITE; }

    void Remember(int error) {
        if (error_ == 0) error_ = error;
    }

    // The temporary, made once; 0 or the error kept.
    int OpenFile() {
        if (error_ == 0 && file_ == nullptr) {
            auto file = std::make_unique<plat::FileReplacement>();
            Remember(file->Begin(path_, plat::NewFileAccess::Shared));
            if (error_ == 0) file_ = std::move(file);
        }
        return error_;
    }

    // The old file, when there is one, is kept under the backup path before it is replaced.
    plat::HRESULT KeepBackup() const {
        struct stat existing {};
        if (::stat(path_.c_str(), &existing) != 0) return plat::S_OK;
        std::vector<uint8_t> old;
        if (const int error = plat::ReadWholeFile(path_, kMaxDataBytes, false, old)) {
            return plat::library_error::FromErrno(error);
        }
        return plat::library_error::FromErrno(plat::ReplaceFileAtomically(backupPath_, old, plat::NewFileAccess::Shared));
    }

    std::string path_;
    std::string backupPath_;
    uint64_t size_ = 0;
    std::unique_ptr<plat::FileReplacement> file_;
    int error_ = 0;
    bool committed_ = false;
};

// The code set of a file's text that the readers do not take as it is; none for the others.
std::optional<plat::TextCodeSet> CodeSetToConvert(std::u16string_view codeSet) {
    const std::optional<plat::TextCodeSet> from = plat::TextCodeSetNamed(codeSet);
    if (from == plat::TextCodeSet::kShiftJis) return std::nullopt;
    return from;
}

// A file's text in that code set becomes little-endian UTF-16 after its byte-order mark. 0, or
// the errno of the failure.
int ConvertToReadersForm(plat::TextCodeSet from, std::vector<uint8_t>& bytes) {
    const std::optional<std::u16string> text =
        plat::DecodeTextCodeSet(from, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!text) return EINVAL;
    if ((text->size() + 1) > kMaxDataBytes / sizeof(char16_t)) return EFBIG;
    bytes.resize((text->size() + 1) * sizeof(char16_t));
    plat::StoreInt<plat::ByteOrder::kLittle, char16_t>(bytes.data(), kByteOrderMark);
    plat::StoreInts<plat::ByteOrder::kLittle, char16_t>(bytes.data() + sizeof(char16_t), *text);
    return 0;
}

}  // namespace

plat::HRESULT OpenFileDataInterface(plat::ConversionLibrary& library, int32_t storage, DataAccess access,
                                    std::u16string_view backupExtension, std::u16string_view codeSet,
                                    plat::ComPtr<plat::IStream>& out) {
    out.Reset();
    std::u16string fullPath;
    if (const plat::HRESULT hr = library.GetFullPath(storage, fullPath); plat::Failed(hr)) return hr;
    std::string path = plat::Utf16ToUtf8(fullPath);
    if (access == DataAccess::kRead) {
        if (const std::optional<plat::TextCodeSet> from = CodeSetToConvert(codeSet)) {
            std::vector<uint8_t> bytes;
            if (const int error = plat::ReadWholeFile(path, kMaxDataBytes, false, bytes)) {
                return plat::library_error::FromErrno(error);
            }
            if (const int error = ConvertToReadersForm(*from, bytes)) return plat::library_error::FromErrno(error);
            out = plat::ComPtr<plat::IStream>::Attach(new FileReadStream(std::move(bytes)));
            return plat::S_OK;
        }
        auto file = std::make_unique<plat::FileReader>();
        if (const int error = file->Open(path, kMaxDataBytes, false)) return plat::library_error::FromErrno(error);
        out = plat::ComPtr<plat::IStream>::Attach(new FileReadStream(std::move(file)));
        return plat::S_OK;
    }
    std::string backupPath;
    if (!backupExtension.empty()) {
        backupPath = std::filesystem::path(path).replace_extension(plat::Utf16ToUtf8(backupExtension)).string();
    }
    out = plat::ComPtr<plat::IStream>::Attach(new FileWriteStream(std::move(path), std::move(backupPath)));
    return plat::S_OK;
}

}  // namespace vlk
