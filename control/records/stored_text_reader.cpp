/*
 * Serves stored text a byte or a word at a time from a window over a source that derived classes
 * supply. Peeks refill the window through Fill when it runs short at the cursor, and Fill calls
 * the virtual ReadBytes and ReadWords, so both sources share the same window handling. The length
 * set by Reset bounds what is asked of the source, and a source has to be bound before the first
 * peek. The array reader passes calls on to two buffers, while the field reader turns positions
 * into offsets within one record field.
 */
#include "control/records/stored_text_reader.h"

#include <algorithm>

#include "control/records/record_fields.h"
#include "control/records/stored_chars.h"
#include "control/records/stored_text_buffers.h"
#include "platform/base/exceptions.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

// Field words are read in pieces of at most 256 bytes.
constexpr uint32_t kFieldWordPiece = 64;

}  // namespace

void CStoredTextReader::Reset(uint32_t length) {
    window_.Empty();
    length_ = length;
}

void CStoredTextReader::Clear() {
    window_.Restart(0);
    length_ = 0;
}

// DropWindow comes first because it moves the window start to the cursor, which is where the
// reading begins. When nothing can be read, the window is recorded as empty before the exception
// leaves.
void CStoredTextReader::Fill() {
    DropWindow();
    // Nothing past the text's length is read, whatever the source holds beyond it.
    const uint32_t start = window_.Start();
    // The test on start keeps length_ - start from wrapping round when a Skip or Seek has gone
    // past the end.
    const uint32_t wanted = start < length_ ? std::min(kWindowSize, length_ - start) : 0;
    uint32_t fill = wanted != 0 ? ReadBytes(start, std::span(bytes_.data(), wanted)) : 0;
    // The fill shrinks to the number of words read, so every index in the window has both its byte
    // and its word.
    if (fill != 0) fill = ReadWords(start, std::span(words_.data(), fill));
    window_.Filled(fill);
    if (fill == 0) throw plat::CMemoryException();
}

// This does not promise n entries: with length 100 and the cursor at 90, asking for 20 fills 10
// and returns normally. The comparison is signed because Available is negative after a Skip past
// the window.
void CStoredTextReader::EnsureAvailable(uint32_t n) {
    if (Available() < int64_t{n}) Fill();
}

uint8_t CStoredTextReader::PeekByte() {
    EnsureAvailable(1);
    return bytes_[window_.Index()];
}

uint32_t CStoredTextReader::PeekWord() {
    EnsureAvailable(1);
    return words_[window_.Index()];
}

// The part beyond the window goes straight from the source into out, so neither window nor cursor
// moves. With a full window at position 0, length 200 and room for 300 entries, 128 come from the
// window and min(172, 72) = 72 from the source, giving 200. At the very end of the text a
// non-empty request raises in Fill instead of answering 0.
template <class Entry, class ReadSource>
uint32_t CStoredTextReader::PeekEntries(std::span<Entry> out, const std::array<Entry, kWindowSize>& window,
                                        ReadSource readSource) {
    EnsureAvailable(static_cast<uint32_t>(std::min<size_t>(out.size(), kWindowSize)));
    const auto copied = static_cast<uint32_t>(std::min<int64_t>(static_cast<int64_t>(out.size()), Available()));
    std::copy_n(window.begin() + window_.Index(), copied, out.begin());
    if (copied == out.size()) return copied;
    const uint32_t from = Tell() + copied;
    const uint32_t rest = from < length_ ? static_cast<uint32_t>(std::min<size_t>(out.size() - copied, length_ - from)) : 0;
    return copied + (rest != 0 ? readSource(from, out.subspan(copied, rest)) : 0);
}

uint32_t CStoredTextReader::PeekBytes(std::span<uint8_t> out) {
    return PeekEntries(out, bytes_, [this](uint32_t from, std::span<uint8_t> rest) { return ReadBytes(from, rest); });
}

uint32_t CStoredTextReader::PeekWords(std::span<uint32_t> out) {
    return PeekEntries(out, words_, [this](uint32_t from, std::span<uint32_t> rest) { return ReadWords(from, rest); });
}

// The sum is taken in 64 bits so that a cursor near the top of the 32-bit range cannot wrap past
// the length check. The second check is for a source that holds less than the length claims. The
// pointer leads into the window, so its bytes change with the next refill.
const uint8_t* CStoredTextReader::PeekByteSpan(uint32_t n) {
    if (n > kWindowSize || uint64_t{Tell()} + n > length_) throw plat::CMemoryException();
    EnsureAvailable(n);
    if (Available() < int64_t{n}) throw plat::CMemoryException();
    return bytes_.data() + window_.Index();
}

// A mismatched pair leaves an earlier binding and its length as they were. Reset keeps the window
// start, so binding again does not go back to position 0; Detach does, through Clear.
bool CStoredArrayReader::Attach(plat::GrowableBuffer* bytes, plat::GrowableBuffer* words, uint32_t length) {
    if (bytes != nullptr && words != nullptr && bytes->ElementSize() == 1 && words->ElementSize() == kStoredWordSize) {
        bytes_ = bytes;
        words_ = words;
        Reset(length);
    }
    return bytes_ != nullptr;
}

void CStoredArrayReader::Detach() {
    Clear();
    bytes_ = nullptr;
    words_ = nullptr;
}

// Dropping the window makes WindowStart equal to the cursor and also discards the cached words,
// which would be out of date after the overwrite.
void CStoredArrayReader::ReplaceWords(std::span<const uint32_t> words) {
    DropWindow();
    if (words_ == nullptr || OverwriteStoredWords(*words_, WindowStart(), words) < words.size()) {
        throw plat::CMemoryException();
    }
}

uint32_t CStoredArrayReader::ReadBytes(uint32_t position, std::span<uint8_t> out) {
    return bytes_ != nullptr ? static_cast<uint32_t>(bytes_->Read(position, out)) : 0;
}

uint32_t CStoredArrayReader::ReadWords(uint32_t position, std::span<uint32_t> out) {
    return words_ != nullptr ? ReadStoredWords(*words_, position, out) : 0;
}

// The checks come before any member changes, so a failed Open leaves an earlier binding in place.
// A count of 10 needs 18 + 10 * 5 = 68 bytes in the field.
int CStoredFieldReader::Open(const CRecordFields* record, uint16_t field) {
    if (record == nullptr || record->UnitSize(field) != 1) return 0;
    std::array<uint8_t, 2> count{};
    if (record->GetField(field, kNameSize, 2, count) != 2) return 0;
    const uint16_t n = plat::LoadLittle<uint16_t>(count.data());
    // The bytes and their words must be there before the count is believed.
    if (record->UnitCount(field) < kTextStart + uint64_t{n} * (1 + kStoredWordSize)) return 0;
    record_ = record;
    field_ = field;
    Reset(n);
    return 1;
}

void CStoredFieldReader::Close() {
    record_ = nullptr;
    field_ = 0;
    Clear();
}

// A name without a NUL counts as 16 bytes and so needs a maximum of at least 17. On failure the
// caller's name is untouched.
int CStoredFieldReader::ReadName(std::u16string& name, size_t maximum) const {
    std::array<uint8_t, kNameSize> bytes{};
    if (record_ == nullptr || record_->GetField(field_, 0, kNameSize, bytes) != kNameSize) return 0;
    const auto end = std::find(bytes.begin(), bytes.end(), uint8_t{0});
    if (static_cast<size_t>(end - bytes.begin()) >= maximum) return 0;
    std::u16string decoded = DecodeStoredString(bytes);
    if (decoded.empty()) return 0;
    name = std::move(decoded);
    return 1;
}

// Stopping at Length matters here because the words follow the text directly in the same field.
uint32_t CStoredFieldReader::ReadBytes(uint32_t position, std::span<uint8_t> out) {
    if (record_ == nullptr || position >= Length()) return 0;
    const auto n = static_cast<uint32_t>(std::min<size_t>(out.size(), Length() - position));
    return record_->GetField(field_, kTextStart + position, n, out);
}

// The words start after all N text bytes, so with N = 10 the word at position 3 lies at 18 + 10 +
// 12 = 40. A request for 100 words is read as 64 and then 36.
uint32_t CStoredFieldReader::ReadWords(uint32_t position, std::span<uint32_t> out) {
    if (record_ == nullptr || position >= Length()) return 0;
    const auto n = static_cast<uint32_t>(std::min<size_t>(out.size(), Length() - position));
    const uint32_t first = kTextStart + Length() + kStoredWordSize * position;
    std::array<uint8_t, kFieldWordPiece * kStoredWordSize> piece{};
    uint32_t done = 0;
    while (done < n) {
        const uint32_t want = std::min(kFieldWordPiece, n - done);
        // The division drops a word that was only partly read, and a short piece ends the loop.
        const uint32_t got =
            record_->GetField(field_, first + kStoredWordSize * done, want * kStoredWordSize, piece) / kStoredWordSize;
        plat::LoadInts<plat::ByteOrder::kLittle>(piece.data(), out.subspan(done, got));
        done += got;
        if (got < want) break;
    }
    return done;
}

}  // namespace vlk
