/*
 * Converts 16-bit and 32-bit integers between memory and a fixed byte order while moving them
 * through streams or out of a local file. Four templates do the stream work: ReadValue and
 * WriteValue move one value, ReadUnits and WriteUnits move arrays in pieces through a stack
 * buffer. The public stream functions only choose the byte order and the way a result is reported.
 * SourceReadU16s runs its own loop, because a LocalFile has a different read call. Stream traffic
 * passes through ReadStream and WriteStream and continues at the stream's current position.
 */
#include "control/fileio/stream_values.h"

#include <algorithm>

#include "control/fileio/storage_calls.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

// A multiple of both unit sizes, 2 and 4, so a full piece never splits a unit.
constexpr uint32_t kPieceBytes = 128;

using plat::ByteOrder;

// One value: S_OK, the failing read's result, or STG_E_ACCESSDENIED when it came back short.
// The value is left alone unless S_OK.
template <ByteOrder Order, class Unit>
[[nodiscard]] plat::HRESULT ReadValue(plat::IStream* stream, Unit* value) {
    // Checked before the read, so that a null value pointer does not use up bytes of the stream.
    if (!stream || !value) return plat::STG_E_INVALIDPOINTER;
    uint8_t bytes[sizeof(Unit)];
    uint32_t read = 0;
    const plat::HRESULT hr = ReadStream(stream, bytes, sizeof bytes, &read);
    if (plat::Failed(hr)) return hr;
    // Bytes already taken by a short read are not given back: the stream stays where the read left
    // it.
    if (read != sizeof bytes) return plat::STG_E_ACCESSDENIED;
    *value = plat::LoadInt<Order, Unit>(bytes);
    return plat::S_OK;
}

// The value is encoded into a local buffer and sent in one call. A short write may leave part of
// it in the stream, because nothing seeks back.
template <ByteOrder Order, class Unit>
[[nodiscard]] plat::HRESULT WriteValue(plat::IStream* stream, Unit value) {
    if (!stream) return plat::STG_E_INVALIDPOINTER;
    uint8_t bytes[sizeof(Unit)];
    plat::StoreInt<Order>(bytes, value);
    uint32_t written = 0;
    const plat::HRESULT hr = WriteStream(stream, bytes, sizeof bytes, &written);
    if (plat::Failed(hr)) return hr;
    return written == sizeof bytes ? plat::S_OK : plat::STG_E_ACCESSDENIED;
}

// The single-value forms that report every failure as the short-transfer code.
[[nodiscard]] plat::HRESULT AsShortTransfer(plat::HRESULT hr) {
    // The test is for S_OK itself, so a different success code would also turn into
    // STG_E_ACCESSDENIED.
    return hr == plat::S_OK ? plat::S_OK : plat::STG_E_ACCESSDENIED;
}

// Fills units piece by piece and returns the last call's result, so a caller must compare
// *unitsRead with count to notice the end of the stream.
template <ByteOrder Order, class Unit>
[[nodiscard]] plat::HRESULT ReadUnits(plat::IStream* stream, Unit* units, uint32_t count, uint32_t* unitsRead) {
    if (unitsRead) *unitsRead = 0;
    if (!stream || (!units && count > 0)) return plat::STG_E_INVALIDPOINTER;
    // Computed in 64 bits because the byte total can pass 32 bits: 0x80000000 values of 4 bytes
    // are 0x200000000 bytes.
    const uint64_t totalBytes = uint64_t{count} * sizeof(Unit);
    uint64_t doneBytes = 0;
    uint8_t piece[kPieceBytes];
    plat::HRESULT hr = plat::S_OK;
    do {
        const uint32_t ask = static_cast<uint32_t>(std::min<uint64_t>(kPieceBytes, totalBytes - doneBytes));
        uint32_t got = 0;
        hr = ReadStream(stream, piece, ask, &got);
        // Limits the reported count to what was asked for, so the conversion cannot run past piece
        // or units.
        got = std::min(got, ask);
        // Every earlier piece was whole, so doneBytes is a multiple of the unit size.
        Unit* out = units + doneBytes / sizeof(Unit);
        // Bytes delivered along with a failing result still count. An incomplete unit is left out:
        // 7 bytes of 16-bit units give 3 units.
        plat::LoadInts<Order>(piece, std::span<Unit>(out, got / sizeof(Unit)));
        doneBytes += got;
        if (plat::Failed(hr) || got < ask) break;
    } while (doneBytes < totalBytes);
    if (unitsRead) *unitsRead = static_cast<uint32_t>(doneBytes / sizeof(Unit));
    return hr;
}

template <ByteOrder Order, class Unit>
[[nodiscard]] plat::HRESULT WriteUnits(plat::IStream* stream, const Unit* units, uint32_t count, uint32_t* unitsWritten) {
    if (unitsWritten) *unitsWritten = 0;
    if (!stream || (!units && count > 0)) return plat::STG_E_INVALIDPOINTER;
    constexpr uint32_t kPieceUnits = kPieceBytes / sizeof(Unit);
    uint8_t piece[kPieceBytes];
    uint64_t doneBytes = 0;
    plat::HRESULT hr = plat::S_OK;
    // With a count of 0 the loop is not entered: no write is made and the result is S_OK.
    for (uint32_t at = 0; at < count;) {
        const uint32_t n = std::min(kPieceUnits, count - at);
        plat::StoreInts<Order>(piece, std::span<const Unit>(units + at, n));
        const uint32_t bytes = n * sizeof(Unit);
        uint32_t wrote = 0;
        hr = WriteStream(stream, piece, bytes, &wrote);
        // Of 100 16-bit units the first piece takes 64. If the second, of 72 bytes, stops after
        // 41, doneBytes is 169 and 84 units are reported.
        doneBytes += std::min(wrote, bytes);
        // A short write would leave a gap if the next piece followed it.
        if (plat::Failed(hr) || wrote < bytes) break;
        at += n;
    }
    if (unitsWritten) *unitsWritten = static_cast<uint32_t>(doneBytes / sizeof(Unit));
    return hr;
}

}  // namespace

int ReadStreamU16(plat::IStream* stream, uint16_t* value) {
    return ReadValue<ByteOrder::kBig>(stream, value) == plat::S_OK ? 1 : 0;
}

int ReadStreamU32(plat::IStream* stream, uint32_t* value) {
    return ReadValue<ByteOrder::kBig>(stream, value) == plat::S_OK ? 1 : 0;
}

int WriteStreamU16(plat::IStream* stream, uint16_t value) {
    return WriteValue<ByteOrder::kBig>(stream, value) == plat::S_OK ? 1 : 0;
}

int WriteStreamU32(plat::IStream* stream, uint32_t value) {
    return WriteValue<ByteOrder::kBig>(stream, value) == plat::S_OK ? 1 : 0;
}

plat::HRESULT ReadStreamU32BE(plat::IStream* stream, uint32_t* value) {
    return ReadValue<ByteOrder::kBig>(stream, value);
}

plat::HRESULT WriteStreamU32BE(plat::IStream* stream, uint32_t value) {
    return WriteValue<ByteOrder::kBig>(stream, value);
}

plat::HRESULT WriteStreamU16BE(plat::IStream* stream, uint16_t value) {
    return WriteValue<ByteOrder::kBig>(stream, value);
}

plat::HRESULT ReadStreamWideChars(plat::IStream* stream, char16_t* units, uint32_t unitCount, uint32_t* unitsRead) {
    return ReadUnits<ByteOrder::kBig>(stream, units, unitCount, unitsRead);
}

plat::HRESULT WriteStreamWideChars(plat::IStream* stream, const char16_t* units, uint32_t unitCount,
                                   uint32_t* unitsWritten) {
    return WriteUnits<ByteOrder::kBig>(stream, units, unitCount, unitsWritten);
}

plat::HRESULT ReadStreamU32Array(plat::IStream* stream, uint32_t* values, uint32_t valueCount, uint32_t* valuesRead) {
    return ReadUnits<ByteOrder::kBig>(stream, values, valueCount, valuesRead);
}

plat::HRESULT WriteStreamU32Array(plat::IStream* stream, const uint32_t* values, uint32_t valueCount,
                                  uint32_t* valuesWritten) {
    return WriteUnits<ByteOrder::kBig>(stream, values, valueCount, valuesWritten);
}

// Not the counterpart of StreamWriteU16: the bytes 12 34 are read here as 0x1234, while
// StreamWriteU16 stores 0x1234 as 34 12.
plat::HRESULT StreamReadU16(plat::IStream* stream, uint16_t* value) {
    return AsShortTransfer(ReadValue<ByteOrder::kBig>(stream, value));
}

plat::HRESULT StreamReadU32(plat::IStream* stream, uint32_t* value) {
    return AsShortTransfer(ReadValue<ByteOrder::kLittle>(stream, value));
}

plat::HRESULT StreamWriteU16(plat::IStream* stream, uint16_t value) {
    return AsShortTransfer(WriteValue<ByteOrder::kLittle>(stream, value));
}

plat::HRESULT StreamWriteU32(plat::IStream* stream, uint32_t value) {
    return AsShortTransfer(WriteValue<ByteOrder::kLittle>(stream, value));
}

plat::HRESULT StreamReadU16s(plat::IStream* stream, uint16_t* values, uint32_t count, uint32_t* valuesRead) {
    return ReadUnits<ByteOrder::kLittle>(stream, values, count, valuesRead);
}

plat::HRESULT StreamReadU32s(plat::IStream* stream, uint32_t* values, uint32_t count, uint32_t* valuesRead) {
    return ReadUnits<ByteOrder::kLittle>(stream, values, count, valuesRead);
}

plat::HRESULT StreamWriteU16s(plat::IStream* stream, const uint16_t* values, uint32_t count, uint32_t* valuesWritten) {
    return WriteUnits<ByteOrder::kLittle>(stream, values, count, valuesWritten);
}

plat::HRESULT StreamWriteU32s(plat::IStream* stream, const uint32_t* values, uint32_t count, uint32_t* valuesWritten) {
    return WriteUnits<ByteOrder::kLittle>(stream, values, count, valuesWritten);
}

uint32_t SourceReadU16s(plat::LocalFile& source, uint16_t* values, uint32_t count) {
    if (!values && count > 0) return 0;
    const uint64_t totalBytes = uint64_t{count} * 2;
    uint64_t doneBytes = 0;
    uint8_t piece[kPieceBytes];
    do {
        const auto ask = static_cast<size_t>(std::min<uint64_t>(kPieceBytes, totalBytes - doneBytes));
        size_t got = 0;
        // A read error discards this call's bytes, unlike ReadUnits; the values of earlier pieces
        // stay.
        if (source.Read(std::span<uint8_t>(piece, ask), &got) != 0) break;
        got = std::min(got, ask);
        plat::LoadInts<ByteOrder::kLittle>(piece, std::span<uint16_t>(values + doneBytes / 2, got / 2));
        doneBytes += got;
        if (got < ask) break;
    } while (doneBytes < totalBytes);
    return static_cast<uint32_t>(doneBytes / 2);
}

}  // namespace vlk
