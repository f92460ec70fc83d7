/*
 * Brings a linked file from a URL or a local path into a local destination, after the query
 * functions have told which names need the network. Both transfers write through a
 * plat::FileReplacement in a fixed order: Begin, then WriteAt at growing offsets, then Commit. A
 * return before Commit gives the transfer up. Fetch statuses and errno values are translated to
 * HRESULTs on the way out.
 */
#include "control/fileio/linked_file_access.h"

#include <cstdint>
#include <new>
#include <vector>

#include "platform/convlib/library_results.h"
#include "platform/net/url_fetch.h"
#include "platform/storage/storage_result.h"
#include "platform/util/file_io.h"
#include "platform/util/utf16_string.h"

namespace vlk {

using plat::HRESULT;
using plat::S_OK;

namespace {

using plat::net::FetchStatus;

HRESULT ResultOfFetch(FetchStatus status) {
    switch (status) {
        case FetchStatus::kOk: return S_OK;
        case FetchStatus::kNotFound: return plat::STG_E_FILENOTFOUND;
        case FetchStatus::kBadUrl: return plat::STG_E_INVALIDNAME;
        case FetchStatus::kNetworkOff:
        case FetchStatus::kUnsupportedScheme: return plat::library_error::kNotSupported;
        case FetchStatus::kOutOfMemory: return plat::E_OUTOFMEMORY;
        // Statuses without a case of their own, such as kSinkRefused, become the general error.
        default: return plat::library_error::kGeneral;
    }
}

// An errno of a read or write (a file too large or not a regular file is a general failure).
using plat::library_error::FromErrno;

}  // namespace

HRESULT QuerySourceFetch(std::u16string_view source, bool& fetch) {
    fetch = plat::net::IsFetchableUrl(plat::Utf16ToUtf8(source));
    return S_OK;
}

HRESULT QueryDestinationFetch(std::u16string_view destination, bool& fetch) { return QuerySourceFetch(destination, fetch); }

HRESULT FetchLinkedFile(std::u16string_view url, const std::string& destination) {
    try {
        plat::FileReplacement replacement;
        if (const int error = replacement.Begin(destination, plat::NewFileAccess::Shared)) return FromErrno(error);
        uint64_t written = 0;
        int writeError = 0;
        // Appends each block at the running offset: after blocks of 1000 and 500 bytes the next
        // one goes to 1500. Returning false stops the fetch, and the cause stays in writeError.
        const plat::net::FetchSink sink = [&](std::span<const uint8_t> bytes) {
            writeError = replacement.WriteAt(written, bytes);
            written += bytes.size();
            return writeError == 0;
        };
        plat::net::FetchLimits limits;
        limits.maxBytes = kMaxLinkedFileBytes;
        const FetchStatus status = plat::net::FetchUrl(plat::Utf16ToUtf8(url), limits, sink);
        // Has to precede the general mapping, which would hide a failed write behind kGeneral.
        if (status == FetchStatus::kSinkRefused && writeError != 0) return FromErrno(writeError);
        if (status != FetchStatus::kOk) return ResultOfFetch(status);
        return FromErrno(replacement.Commit());
    } catch (const std::bad_alloc&) {
        return plat::E_OUTOFMEMORY;
    }
}

bool CanOpenLinkedFile(const std::string& source) {
    plat::FileReader reader;
    // SIZE_MAX lifts the size limit, so a true answer does not mean that CopyLinkedFile, which
    // stops at 64 MiB, will take the file.
    return reader.Open(source, SIZE_MAX, false) == 0;
}

HRESULT CopyLinkedFile(const std::string& source, const std::string& destination) {
    try {
        plat::FileReader reader;
        // Opened before the replacement begins, so an unreadable source ends the copy before the
        // destination is involved.
        if (const int error = reader.Open(source, kMaxLinkedFileBytes, false)) return FromErrno(error);
        plat::FileReplacement replacement;
        if (const int error = replacement.Begin(destination, plat::NewFileAccess::Shared)) return FromErrno(error);
        std::vector<uint8_t> block(size_t{65536});
        for (uint64_t offset = 0;;) {
            size_t got = 0;
            if (const int error = reader.ReadAt(offset, block, &got)) return FromErrno(error);
            // An empty read marks the end of the file. With full reads, 150000 bytes pass as
            // 65536, 65536 and 18928; an empty source still reaches Commit.
            if (got == 0) break;
            if (const int error = replacement.WriteAt(offset, std::span(block).first(got))) return FromErrno(error);
            offset += got;
        }
        return FromErrno(replacement.Commit());
    } catch (const std::bad_alloc&) {
        return plat::E_OUTOFMEMORY;
    }
}

}  // namespace vlk
