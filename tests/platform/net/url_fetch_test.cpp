/*
 * Checks that FetchUrl judges a URL before any transfer starts, and that it enforces the size
 * limit and the sink's refusal itself, whatever the fetcher behind it does. The first test runs
 * with the network off, so an accepted URL shows itself as kNetworkOff. The second swaps in a
 * fetcher that serves prepared chunks and puts the previous one back at the end.
 */
#include "platform/net/url_fetch.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace plat::net {
namespace {

TEST(UrlFetch, OnlyPlainHttpHttpsAndFtpUrlsAreFetchedAndTheNetworkIsOffInTests) {
    // Stops the test here if the network is on, as the accepted URLs below would otherwise be
    // fetched.
    ASSERT_FALSE(NetworkEnabled());
    const struct {
        std::string url;
        FetchStatus status;
    } cases[] = {
        {"http://h/a.gif", FetchStatus::kNetworkOff},
        {"HTTPS://h/a.gif", FetchStatus::kNetworkOff},
        {"ftp://h/a.gif", FetchStatus::kNetworkOff},
        {"file:///etc/passwd", FetchStatus::kUnsupportedScheme},
        {"gopher://h/a", FetchStatus::kUnsupportedScheme},
        {"/etc/passwd", FetchStatus::kUnsupportedScheme},
        {"http:/h", FetchStatus::kUnsupportedScheme},
        {"", FetchStatus::kBadUrl},
        {"http://h/a b.gif", FetchStatus::kBadUrl},
        {"http://h/a\n.gif", FetchStatus::kBadUrl},
        {"http://h/" + std::string(kMaxUrlBytes, 'a'), FetchStatus::kBadUrl},
    };
    int delivered = 0;
    // Counts its calls and then accepts; the count must stay at 0, since no case gets as far as
    // delivering bytes.
    const FetchSink sink = [&](std::span<const uint8_t>) { return ++delivered, true; };
    for (const auto& c : cases) EXPECT_EQ(FetchUrl(c.url, {}, sink), c.status) << c.url;
    EXPECT_EQ(delivered, 0);
}

TEST(UrlFetch, AnInstalledFetcherIsHeldToTheLimits) {
    std::vector<std::pair<std::string, size_t>> chunks;  // what the fetcher offers
    const Fetcher previous = InstallFetcher(
        [&](std::string_view url, const FetchLimits& limits, const FetchSink& sink) {
            EXPECT_EQ(url, "http://h/a.gif");
            EXPECT_EQ(limits.maxBytes, 10u);
            for (const auto& [bytes, count] : chunks) {
                // The fetcher reports a plain kFailed when told to stop. The expected kTooLarge
                // and kSinkRefused must therefore come from FetchUrl, which knows why it stopped.
                if (!sink({reinterpret_cast<const uint8_t*>(bytes.data()), count})) return FetchStatus::kFailed;
            }
            return FetchStatus::kOk;
        });
    FetchLimits limits;
    limits.maxBytes = 10;
    // The limit is inclusive: 6 + 4 = 10 bytes pass. With 6 + 5 = 11 the second chunk is withheld
    // whole, so the sink has seen 6.
    const struct {
        const char* what;
        std::vector<std::pair<std::string, size_t>> chunks;
        bool sinkTakes;
        FetchStatus status;
        size_t received;
    } cases[] = {
        {"within", {{"GIF89a", 6}, {"abcd", 4}}, true, FetchStatus::kOk, 10},
        {"one byte beyond", {{"GIF89a", 6}, {"abcde", 5}}, true, FetchStatus::kTooLarge, 6},
        {"refused by the sink", {{"GIF89a", 6}}, false, FetchStatus::kSinkRefused, 6},
    };
    for (const auto& c : cases) {
        chunks = c.chunks;
        std::vector<uint8_t> received;
        const FetchSink sink = [&](std::span<const uint8_t> bytes) {
            // The bytes are stored before the answer is given, so a refusing sink still counts the
            // 6 it was shown.
            received.insert(received.end(), bytes.begin(), bytes.end());
            return c.sinkTakes;
        };
        EXPECT_EQ(FetchUrl("http://h/a.gif", limits, sink), c.status) << c.what;
        EXPECT_EQ(received.size(), c.received) << c.what;
    }
    // The scheme check holds before any fetcher is asked.
    EXPECT_EQ(FetchUrl("file:///etc/passwd", limits, [](std::span<const uint8_t>) { return true; }),
              FetchStatus::kUnsupportedScheme);
    // The installed fetcher refers to the local chunks and must not outlive them. The checks above
    // are all EXPECTs, so a failed one does not skip this line.
    InstallFetcher(previous);
}

}  // namespace
}  // namespace plat::net
