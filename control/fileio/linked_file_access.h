#pragma once
// The file code's access to the files an HTML page links to: the HTML conversion fetches or copies
// them into its conversion folder on import, and copies a document's files beside the HTML it
// writes on export.
//
// Every transfer replaces its destination atomically (a temporary beside it, renamed into place):
// a transfer that fails leaves the destination as it was and removes what it had written. At most
// kMaxLinkedFileBytes bytes are taken. Results are the conversion library's (library_results.h,
// STG_E_FILENOTFOUND, E_OUTOFMEMORY).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/hresult.h"

namespace vlk {

inline constexpr uint64_t kMaxLinkedFileBytes = uint64_t{64} << 20;

// Whether a source must be fetched over the network before it can be read (an http, https or
// ftp URL); S_OK always.
[[nodiscard]] plat::HRESULT QuerySourceFetch(std::u16string_view source, bool& fetch);
// The same test for a destination: one that needs the network is not written here.
[[nodiscard]] plat::HRESULT QueryDestinationFetch(std::u16string_view destination, bool& fetch);

// Fetches the network source url into the local file destination.
[[nodiscard]] plat::HRESULT FetchLinkedFile(std::u16string_view url, const std::string& destination);
// Whether source is a regular file that can be opened for reading (of any size).
[[nodiscard]] bool CanOpenLinkedFile(const std::string& source);
// Copies the local regular file source into the local file destination.
[[nodiscard]] plat::HRESULT CopyLinkedFile(const std::string& source, const std::string& destination);

}  // namespace vlk
