/*
 * Fetches a URL into the caller's sink, either through an installed fetcher or through libcurl.
 * FetchUrl checks the text and scheme first, then picks the path; on both paths the bytes pass
 * through Deliver, which counts them against the limit and notes why it stopped. Those notes
 * outrank the status the transfer itself reports. The network switch and the installed fetcher are
 * shared by the process, the first as an atomic and the second behind a mutex.
 */
#include "platform/net/url_fetch.h"

#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <new>
#include <utility>

#include "platform/util/ascii_case.h"

namespace plat::net {

namespace {

std::atomic<bool> g_networkEnabled{false};

std::mutex& FetcherMutex() {
    static std::mutex mutex;
    return mutex;
}

Fetcher& InstalledFetcher() {
    static Fetcher fetcher;
    return fetcher;
}

// The length is compared first, so a text shorter than the prefix fails without being cut.
bool HasPrefixNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCaseAscii<char>(text.substr(0, prefix.size()), prefix);
}

bool IsPlainUrlText(std::string_view url) {
    if (url.empty() || url.size() > kMaxUrlBytes) return false;
    for (const char c : url) {
        // Plain char may be signed: the UTF-8 byte 0xC3 would then be -61 and count as a control
        // character.
        const auto unit = static_cast<unsigned char>(c);
        if (unit <= 0x20 || unit == 0x7F) return false;
    }
    return true;
}

// What the transfer's write callback saw.
struct Transfer {
    const FetchSink* sink = nullptr;
    uint64_t maxBytes = 0;
    uint64_t received = 0;
    bool tooLarge = false;
    bool refused = false;
};

// Hands the bytes to the sink while they stay within the limit: more than that, or a refusal,
// ends the transfer (a count other than the one given aborts it).
bool Deliver(Transfer& transfer, std::span<const uint8_t> bytes) {
    // Subtracting keeps the test free of overflow, as received never passes maxBytes. With a limit
    // of 100 and 90 received, 11 more bytes exceed the 10 left and none of them reach the sink.
    if (bytes.size() > transfer.maxBytes - transfer.received) {
        transfer.tooLarge = true;
        return false;
    }
    transfer.received += bytes.size();
    // An empty piece counts as taken, and the sink is not called for it.
    if (bytes.empty()) return true;
    bool taken = false;
    try {
        taken = (*transfer.sink)(bytes);
    } catch (const std::bad_alloc&) {
        taken = false;  // the sink could not hold them; nothing may unwind through the library
    }
    transfer.refused = !taken;
    return taken;
}

size_t WriteBody(char* data, size_t size, size_t count, void* context) {
    auto& transfer = *static_cast<Transfer*>(context);
    const size_t bytes = size * count;
    // libcurl takes any count other than the one it offered as an error and ends the transfer, so
    // 0 stops it.
    return Deliver(transfer, {reinterpret_cast<const uint8_t*>(data), bytes}) ? bytes : 0;
}

FetchStatus StatusOf(CURLcode code, const Transfer& transfer) {
    // The flags come first because libcurl reports both stops merely as a failed write.
    if (transfer.tooLarge) return FetchStatus::kTooLarge;
    if (transfer.refused) return FetchStatus::kSinkRefused;
    switch (code) {
        case CURLE_OK: return FetchStatus::kOk;
        case CURLE_UNSUPPORTED_PROTOCOL: return FetchStatus::kUnsupportedScheme;
        case CURLE_URL_MALFORMAT: return FetchStatus::kBadUrl;
        case CURLE_HTTP_RETURNED_ERROR:
        case CURLE_REMOTE_FILE_NOT_FOUND: return FetchStatus::kNotFound;
        case CURLE_FILESIZE_EXCEEDED: return FetchStatus::kTooLarge;
        case CURLE_OPERATION_TIMEDOUT: return FetchStatus::kTimedOut;
        case CURLE_OUT_OF_MEMORY: return FetchStatus::kOutOfMemory;
        default: return FetchStatus::kFailed;
    }
}

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

FetchStatus FetchOverNetwork(const std::string& url, const FetchLimits& limits, Transfer& transfer) {
    static std::once_flag initialised;
    static CURLcode initResult = CURLE_OK;
    // The global set-up runs once per process, also when several threads fetch at the same time; a
    // failure is remembered and fails the later fetches too.
    std::call_once(initialised, [] { initResult = curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (initResult != CURLE_OK) return FetchStatus::kFailed;
    const std::unique_ptr<CURL, EasyDeleter> handle(curl_easy_init());
    if (!handle) return FetchStatus::kOutOfMemory;
    CURL* easy = handle.get();
    // One option that cannot be set gives up the fetch, so no transfer starts without its limits.
    // The size option lets libcurl stop early when the size is announced, while Deliver counts
    // what really arrives. Signals are off because fetches may run on several threads.
    const bool set =
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,ftp") == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(limits.maxRedirects)) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(limits.connectTimeoutSeconds)) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(limits.totalTimeoutSeconds)) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes)) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer) == CURLE_OK;
    if (!set) return FetchStatus::kFailed;
    return StatusOf(curl_easy_perform(easy), transfer);
}

}  // namespace

bool IsFetchableUrl(std::string_view url) {
    return HasPrefixNoCase(url, "http://") || HasPrefixNoCase(url, "https://") || HasPrefixNoCase(url, "ftp://");
}

FetchStatus FetchUrl(std::string_view url, const FetchLimits& limits, const FetchSink& sink) {
    if (!IsPlainUrlText(url)) return FetchStatus::kBadUrl;
    if (!IsFetchableUrl(url)) return FetchStatus::kUnsupportedScheme;
    Transfer transfer;
    transfer.sink = &sink;
    transfer.maxBytes = limits.maxBytes;
    try {
        Fetcher installed;
        {
            // The fetcher is copied under the lock and called outside it, so it may run long or
            // install another fetcher without blocking on this mutex.
            const std::lock_guard lock(FetcherMutex());
            installed = InstalledFetcher();
        }
        if (installed) {
            // The fetcher gets this wrapper in place of the caller's sink, which puts it under the
            // same byte limit as the network.
            const FetchSink bounded = [&transfer](std::span<const uint8_t> bytes) { return Deliver(transfer, bytes); };
            const FetchStatus status = installed(url, limits, bounded);
            // Checked before the fetcher's own status: it may answer success although its last
            // bytes were turned down.
            if (transfer.tooLarge) return FetchStatus::kTooLarge;
            if (transfer.refused) return FetchStatus::kSinkRefused;
            return status;
        }
        if (!NetworkEnabled()) return FetchStatus::kNetworkOff;
        return FetchOverNetwork(std::string(url), limits, transfer);
    } catch (const std::bad_alloc&) {
        return FetchStatus::kOutOfMemory;
    }
}

void SetNetworkEnabled(bool enabled) { g_networkEnabled.store(enabled); }

bool NetworkEnabled() { return g_networkEnabled.load(); }

Fetcher InstallFetcher(Fetcher fetcher) {
    const std::lock_guard lock(FetcherMutex());
    // Handing back the old fetcher lets a caller put it back afterwards.
    return std::exchange(InstalledFetcher(), std::move(fetcher));
}

}  // namespace plat::net
