/*
 * Stores and reads attribute words in a byte-addressed growable buffer, converting them to and
 * from little-endian through a stack array of 512 words, so no call allocates a temporary of the
 * text's size. Inserting and overwriting share PutWordPieces, filling repeats the insert, and the
 * run walk reads through ReadStoredWords. Positions are in words at the interface and become byte
 * offsets just before each buffer call.
 */
#include "control/records/stored_text_buffers.h"

#include <algorithm>
#include <array>

#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr uint32_t kWordPiece = 512;

// Hands the values to put as little-endian pieces of at most kWordPiece words, with the byte
// offset of each; put answers the bytes it took, and a piece not taken whole ends the walk.
// The words taken.
template <class Put>
size_t PutWordPieces(uint32_t at, std::span<const uint32_t> values, Put put) {
    std::array<uint8_t, kWordPiece * kStoredWordSize> piece{};
    size_t done = 0;
    while (done < values.size()) {
        // 1300 values go out as pieces of 512, 512 and 276 words.
        const size_t n = std::min<size_t>(kWordPiece, values.size() - done);
        plat::StoreInts<plat::ByteOrder::kLittle>(piece.data(), values.subspan(done, n));
        // at is widened before the multiplication, so with a 64-bit size_t a large word position
        // does not wrap.
        const size_t took = put((size_t{at} + done) * kStoredWordSize, std::span(piece.data(), n * kStoredWordSize));
        // A word taken only in part is not counted.
        done += took / kStoredWordSize;
        if (took < n * kStoredWordSize) break;
    }
    return done;
}

}  // namespace

bool StoredTextBuffers::Prepare() {
    // Existing buffers are kept for reuse, and after a failure the next call creates only the one
    // still absent.
    if (!bytes) bytes = plat::GrowableBuffer::Create(1);
    if (!words) words = plat::GrowableBuffer::Create(kStoredWordSize);
    length = 0;
    if (!bytes || !words) return false;
    bytes->Empty();
    words->Empty();
    return true;
}

bool InsertStoredWords(plat::GrowableBuffer& words, uint32_t at, std::span<const uint32_t> values) {
    const size_t done = PutWordPieces(at, values, [&](size_t offset, std::span<const uint8_t> bytes) {
        return words.Insert(offset, bytes) ? bytes.size() : 0;
    });
    if (done == values.size()) return true;
    // The pieces already inserted lie in one stretch from at, so a single removal restores the
    // buffer.
    words.Remove(size_t{at} * kStoredWordSize, done * kStoredWordSize);
    return false;
}

bool FillStoredWords(plat::GrowableBuffer& words, uint32_t at, uint32_t n, uint32_t value) {
    std::array<uint32_t, kWordPiece> piece;
    piece.fill(value);
    for (uint32_t done = 0; done < n;) {
        const uint32_t count = std::min(kWordPiece, n - done);
        // A failing call takes back its own piece only, not those of earlier rounds.
        if (!InsertStoredWords(words, at + done, std::span(piece.data(), count))) return false;
        done += count;
    }
    return true;
}

uint32_t OverwriteStoredWords(plat::GrowableBuffer& words, uint32_t at, std::span<const uint32_t> values) {
    return static_cast<uint32_t>(PutWordPieces(
        at, values, [&](size_t offset, std::span<const uint8_t> bytes) { return words.Overwrite(offset, bytes); }));
}

uint32_t ReadStoredWords(const plat::GrowableBuffer& words, uint32_t at, std::span<uint32_t> out) {
    std::array<uint8_t, kWordPiece * kStoredWordSize> piece{};
    uint32_t done = 0;
    while (done < out.size()) {
        const size_t n = std::min<size_t>(kWordPiece, out.size() - done);
        const size_t got = words.Read((size_t{at} + done) * kStoredWordSize, std::span(piece.data(), n * kStoredWordSize));
        // Trailing bytes that do not make a whole word are dropped, and out stays untouched past
        // the returned count.
        const size_t whole = got / kStoredWordSize;
        plat::LoadInts<plat::ByteOrder::kLittle>(piece.data(), out.subspan(done, whole));
        done += static_cast<uint32_t>(whole);
        if (whole < n) break;
    }
    return done;
}

int32_t WalkStoredWordRuns(const plat::GrowableBuffer& words, uint32_t count, uint32_t maxRun,
                           const StoredWordRun& run) {
    std::array<uint32_t, kWordPiece> piece{};
    uint32_t value = 0;
    uint32_t n = 0;
    for (uint32_t at = 0; at < count;) {
        const uint32_t wanted = std::min(kWordPiece, count - at);
        const uint32_t got = ReadStoredWords(words, at, std::span(piece.data(), wanted));
        // The array still holds the words of the previous round, so the part that was not read
        // must be cleared to count as 0.
        std::fill(piece.begin() + got, piece.begin() + wanted, 0u);
        for (uint32_t i = 0; i < wanted; ++i) {
            // value and n outlive a piece, so a run crossing the 512-word border is not split
            // there: 600 equal words with maxRun 255 come out as 255, 255 and 90. A maxRun of 0
            // sets no limit, as n is above 0 when compared.
            if (n > 0 && (piece[i] != value || n == maxRun)) {
                if (const int32_t code = run(value, n); code != 1) return code;
                n = 0;
            }
            value = piece[i];
            ++n;
        }
        at += wanted;
    }
    // The last run has no following word to trigger it, so it is handed out here; with count 0,
    // run is not called.
    return n > 0 ? run(value, n) : 1;
}

}  // namespace vlk
