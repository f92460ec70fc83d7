#pragma once
// Fetches of http, https and ftp URLs, for the files a document links to. Every fetch is bounded:
// at most FetchLimits::maxBytes bytes, a connect and a total timeout, a few redirects and those
// only to http or https. The bytes go to the caller's sink as they arrive; the caller decides
// where they land and removes what a failed fetch left.
//
// The network is off until the process turns it on (the host does at start-up): test programs
// never reach it. A fetcher installed in place of the network (tests) is called instead, with the
// same scheme check and byte limit.

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace plat::net {

struct FetchLimits {
    uint64_t maxBytes = uint64_t{64} << 20;
    uint32_t connectTimeoutSeconds = 20;
    uint32_t totalTimeoutSeconds = 300;
    uint32_t maxRedirects = 5;
};

enum class FetchStatus : int32_t {
    kOk = 0,
    kNetworkOff,         // the network is turned off and no fetcher is installed
    kUnsupportedScheme,  // not http, https or ftp, or a redirect to another scheme
    kBadUrl,             // empty, holding a control character, or too long
    kNotFound,           // the server answered with an error status (http 4xx, 5xx)
    kTooLarge,           // more than maxBytes bytes
    kTimedOut,
    kSinkRefused,        // the sink answered false
    kOutOfMemory,
    kFailed,             // any other failure of the transfer
};

// Receives the next bytes of the body; false stops the fetch.
using FetchSink = std::function<bool(std::span<const uint8_t> bytes)>;
// A replacement of the network: fetches url within limits into sink.
using Fetcher = std::function<FetchStatus(std::string_view url, const FetchLimits& limits, const FetchSink& sink)>;

// The longest URL fetched, in bytes.
inline constexpr size_t kMaxUrlBytes = 8192;

// True for a URL whose scheme is http, https or ftp (ignoring ASCII case).
[[nodiscard]] bool IsFetchableUrl(std::string_view url);

// Fetches url (UTF-8) within limits into sink.
[[nodiscard]] FetchStatus FetchUrl(std::string_view url, const FetchLimits& limits, const FetchSink& sink);

// Turns the network on or off for the process (off at start).
void SetNetworkEnabled(bool enabled);
[[nodiscard]] bool NetworkEnabled();

// Installs a fetcher in place of the network (an empty one restores the network); returns the
// one it replaces.
Fetcher InstallFetcher(Fetcher fetcher);

}  // namespace plat::net
