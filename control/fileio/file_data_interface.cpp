#include "control/fileio/file_data_interface.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/convlib/library_results.h"
#include "platform/storage/stream_room.h"
#include "platform/util/file_io.h"
#include "platform/util/utf16_string.h"

namespace vlk {

namespace {

// A stream over bytes in memory whose commit writes them to a file.
class FileDataStream final : public plat::IStream, public plat::IStreamRoom {
public:
    FileDataStream(std::string path, std::vector<uint8_t> bytes, DataAccess access, std::string backupPath)
        : path_(std::move(path)), bytes_(std::move(bytes)), access_(access), backupPath_(std::move(backupPath)) {}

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

    plat::HRESULT Read(void* buffer, uint32_t byteCount, uint32_t* bytesRead) override {
        const uint64_t available = position_ < bytes_.size() ? bytes_.size() - position_ : 0;
        const auto count = static_cast<uint32_t>(std::min<uint64_t>(byteCount, available));
        if (count > 0) std::memcpy(buffer, bytes_.data() + position_, count);
        position_ += count;
        if (bytesRead != nullptr) *bytesRead = count;
        return plat::S_OK;
    }

    plat::HRESULT Write(const void* data, uint32_t byteCount, uint32_t* bytesWritten) override {
        if (bytesWritten != nullptr) *bytesWritten = 0;
        if (access_ != DataAccess::kWrite) return plat::STG_E_ACCESSDENIED;
        const uint64_t end = position_ + byteCount;
        if (end > kMaxDataBytes) return plat::STG_E_MEDIUMFULL;
        if (end > bytes_.size()) bytes_.resize(static_cast<size_t>(end));
        if (byteCount > 0) std::memcpy(bytes_.data() + position_, data, byteCount);
        position_ = end;
        if (bytesWritten != nullptr) *bytesWritten = byteCount;
        return plat::S_OK;
    }

    void ReserveRoom(uint64_t bytes) override {
        if (access_ != DataAccess::kWrite) return;
        try {
            bytes_.reserve(static_cast<size_t>(std::min(bytes, kMaxDataBytes)));
        } catch (const std::bad_alloc&) {
            // the bytes grow as they are written instead
        } catch (const std::length_error&) {
        }
    }

    plat::HRESULT Seek(int64_t move, uint32_t origin, uint64_t* newPosition) override {
        int64_t base = 0;
        switch (origin) {
            case plat::STREAM_SEEK_SET: break;
            case plat::STREAM_SEEK_CUR: base = static_cast<int64_t>(position_); break;
            case plat::STREAM_SEEK_END: base = static_cast<int64_t>(bytes_.size()); break;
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

    plat::HRESULT SetSize(uint64_t size) override {
        if (access_ != DataAccess::kWrite) return plat::STG_E_ACCESSDENIED;
        if (size > kMaxDataBytes) return plat::STG_E_MEDIUMFULL;
        bytes_.resize(static_cast<size_t>(size));
        return plat::S_OK;
    }

    plat::HRESULT Commit(uint32_t) override {
        if (access_ != DataAccess::kWrite) return plat::STG_E_ACCESSDENIED;
        if (!backupPath_.empty()) {
            if (const plat::HRESULT kept = KeepBackup(); plat::Failed(kept)) return kept;
        }
        return plat::library_error::FromErrno(
            plat::ReplaceFileAtomically(path_, bytes_, plat::NewFileAccess::Shared));
    }

    plat::HRESULT Stat(plat::StatStg* out, uint32_t) override {
        if (out == nullptr) return plat::STG_E_INVALIDPOINTER;
        *out = plat::StatStg{};
        out->type = plat::STGTY_STREAM;
        out->size = bytes_.size();
        out->mode = access_ == DataAccess::kWrite ? plat::STGM_READWRITE : plat::STGM_READ;
        return plat::S_OK;
    }

    // A second reader of the same bytes would not see the commit: not offered.
    plat::HRESULT Clone(plat::IStream** out) override {
        if (out != nullptr) *out = nullptr;
        return plat::STG_E_INVALIDFUNCTION;
    }

private:
    ~FileDataStream() = default;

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

    std::atomic<uint32_t> references_{1};
    std::string path_;
    std::vector<uint8_t> bytes_;
    uint64_t position_ = 0;
    DataAccess access_;
    std::string backupPath_;
};

}  // namespace

plat::HRESULT OpenFileDataInterface(plat::ConversionLibrary& library, int32_t storage, DataAccess access,
                                    std::u16string_view backupExtension, plat::ComPtr<plat::IStream>& out) {
    out.Reset();
    std::u16string fullPath;
    if (const plat::HRESULT hr = library.GetFullPath(storage, fullPath); plat::Failed(hr)) return hr;
    const std::string path = plat::Utf16ToUtf8(fullPath);
    std::vector<uint8_t> bytes;
    if (access == DataAccess::kRead) {
        if (const int error = plat::ReadWholeFile(path, kMaxDataBytes, false, bytes)) {
            return plat::library_error::FromErrno(error);
        }
    }
    std::string backupPath;
    if (access == DataAccess::kWrite && !backupExtension.empty()) {
        backupPath = std::filesystem::path(path).replace_extension(plat::Utf16ToUtf8(backupExtension)).string();
    }
    out = plat::ComPtr<plat::IStream>::Attach(new FileDataStream(path, std::move(bytes), access, std::move(backupPath)));
    return plat::S_OK;
}

}  // namespace vlk
