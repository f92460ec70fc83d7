#pragma once
// Integers in byte buffers, big- or little-endian: the one codec behind every stored format.
//
// Three ways in, from least to most checked:
//   LoadInt / StoreInt (and LoadBig, LoadLittle, StoreBig, StoreLittle), LoadInts / StoreInts,
//   LoadUnsigned / StoreUnsigned: unchecked, for a caller that has already proved the bytes
//   are there (a fixed-size record, a buffer whose fill it tracks).
//   LoadAt / StoreAt: random access into a span; false, with nothing read or written, when the
//   value does not lie wholly inside it.
//   ByteReader / ByteWriter / ByteAppender: a cursor over a span (or a growing vector). A read or
//   write that does not fit fails, moves nothing and leaves the object failed for good, so a
//   run of calls can be checked once with Ok() at its end. A failed read answers 0 and never
//   touches a byte past the end; a failed write writes nothing.
//
// Signed values are stored as their two's-complement bits; char16_t and char32_t as their
// code units.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace plat {

enum class ByteOrder {
    kBig,     // most significant byte first
    kLittle,  // least significant byte first
};

// The integer types the codec moves: every integral type but bool.
template <class Value>
concept ByteOrderValue = std::integral<Value> && !std::same_as<std::remove_cv_t<Value>, bool>;

// ---- Unchecked loads and stores: sizeof(Value) bytes must be there. ----

namespace byte_order_detail {

// Byte i of a value in the order's position; written as one expression per width so that the
// compiler turns each load or store into a single move (and a byte swap where needed).
template <ByteOrder Order, size_t Width>
constexpr size_t Shift(size_t i) {
    return 8 * (Order == ByteOrder::kBig ? Width - 1 - i : i);
}

template <ByteOrder Order, size_t... I>
constexpr uint64_t Gather(const uint8_t* bytes, std::index_sequence<I...>) {
    return ((uint64_t{bytes[I]} << Shift<Order, sizeof...(I)>(I)) | ...);
}

template <ByteOrder Order, size_t... I>
constexpr void Scatter(uint8_t* bytes, uint64_t bits, std::index_sequence<I...>) {
    ((bytes[I] = static_cast<uint8_t>(bits >> Shift<Order, sizeof...(I)>(I))), ...);
}

}  // namespace byte_order_detail

template <ByteOrder Order, ByteOrderValue Value>
constexpr Value LoadInt(const uint8_t* bytes) {
    const uint64_t bits = byte_order_detail::Gather<Order>(bytes, std::make_index_sequence<sizeof(Value)>());
    return static_cast<Value>(static_cast<std::make_unsigned_t<Value>>(bits));
}

template <ByteOrder Order, ByteOrderValue Value>
constexpr void StoreInt(uint8_t* bytes, Value value) {
    const auto bits = static_cast<uint64_t>(static_cast<std::make_unsigned_t<Value>>(value));
    byte_order_detail::Scatter<Order>(bytes, bits, std::make_index_sequence<sizeof(Value)>());
}

template <ByteOrderValue Value>
constexpr Value LoadBig(const uint8_t* bytes) {
    return LoadInt<ByteOrder::kBig, Value>(bytes);
}
template <ByteOrderValue Value>
constexpr Value LoadLittle(const uint8_t* bytes) {
    return LoadInt<ByteOrder::kLittle, Value>(bytes);
}
template <ByteOrderValue Value>
constexpr void StoreBig(uint8_t* bytes, Value value) {
    StoreInt<ByteOrder::kBig>(bytes, value);
}
template <ByteOrderValue Value>
constexpr void StoreLittle(uint8_t* bytes, Value value) {
    StoreInt<ByteOrder::kLittle>(bytes, value);
}

// values.size() consecutive values; values.size() * sizeof(Value) bytes must be there.
template <ByteOrder Order, ByteOrderValue Value>
constexpr void LoadInts(const uint8_t* bytes, std::span<Value> values) {
    for (size_t i = 0; i < values.size(); ++i) values[i] = LoadInt<Order, Value>(bytes + i * sizeof(Value));
}
template <ByteOrder Order, ByteOrderValue Value>
constexpr void StoreInts(uint8_t* bytes, std::span<const Value> values) {
    for (size_t i = 0; i < values.size(); ++i) StoreInt<Order>(bytes + i * sizeof(Value), values[i]);
}

// Field widths chosen at run time (1 to 4 bytes): the low `width` bytes of value.
template <ByteOrder Order>
constexpr uint32_t LoadUnsigned(const uint8_t* bytes, uint32_t width) {
    uint32_t value = 0;
    for (uint32_t i = 0; i < width; ++i) value = (value << 8) | bytes[Order == ByteOrder::kBig ? i : width - 1 - i];
    return value;
}
template <ByteOrder Order>
constexpr void StoreUnsigned(uint8_t* bytes, uint32_t value, uint32_t width) {
    for (uint32_t i = 0; i < width; ++i) {
        bytes[Order == ByteOrder::kBig ? width - 1 - i : i] = static_cast<uint8_t>(value);
        value >>= 8;
    }
}

// A four-letter tag as the 32-bit value whose big-endian bytes are the letters.
constexpr uint32_t FourCharTag(const char (&letters)[5]) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(letters[0]), static_cast<uint8_t>(letters[1]),
                              static_cast<uint8_t>(letters[2]), static_cast<uint8_t>(letters[3])};
    return LoadBig<uint32_t>(bytes);
}

// ---- Checked random access. ----

// True when `size` bytes from offset lie inside a span of `length` bytes.
constexpr bool FitsAt(size_t length, size_t offset, size_t size) {
    return offset <= length && size <= length - offset;
}

// The value at offset; false, value unchanged, when it does not lie wholly inside bytes.
template <ByteOrder Order, ByteOrderValue Value>
[[nodiscard]] constexpr bool LoadAt(std::span<const uint8_t> bytes, size_t offset, Value& value) {
    if (!FitsAt(bytes.size(), offset, sizeof(Value))) return false;
    value = LoadInt<Order, Value>(bytes.data() + offset);
    return true;
}

// Stores value at offset; false, nothing written, when it does not lie wholly inside bytes.
template <ByteOrder Order, ByteOrderValue Value>
[[nodiscard]] constexpr bool StoreAt(std::span<uint8_t> bytes, size_t offset, Value value) {
    if (!FitsAt(bytes.size(), offset, sizeof(Value))) return false;
    StoreInt<Order>(bytes.data() + offset, value);
    return true;
}

// ---- Cursors. ----

// Reads values one after another from a span it does not own.
template <ByteOrder Order>
class ByteReader {
public:
    constexpr explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // The next value; 0 when it does not fit (see the file comment).
    template <ByteOrderValue Value>
    constexpr Value Read() {
        const uint8_t* at = Claim(sizeof(Value));
        return at ? LoadInt<Order, Value>(at) : Value{0};
    }
    constexpr uint8_t U8() { return Read<uint8_t>(); }
    constexpr uint16_t U16() { return Read<uint16_t>(); }
    constexpr uint32_t U32() { return Read<uint32_t>(); }
    constexpr uint64_t U64() { return Read<uint64_t>(); }
    constexpr int16_t I16() { return Read<int16_t>(); }
    constexpr int32_t I32() { return Read<int32_t>(); }

    // Fills values from the next values.size() * sizeof(Value) bytes; all or nothing.
    template <ByteOrderValue Value>
    [[nodiscard]] constexpr bool ReadInts(std::span<Value> values) {
        if (!ok_ || values.size() > Remaining() / sizeof(Value)) return Fail();
        LoadInts<Order>(Claim(values.size() * sizeof(Value)), values);
        return true;
    }
    // Copies the next out.size() bytes; all or nothing.
    [[nodiscard]] bool ReadBytes(std::span<uint8_t> out) {
        const uint8_t* at = Claim(out.size());
        if (at && !out.empty()) std::memcpy(out.data(), at, out.size());
        return at != nullptr;
    }
    [[nodiscard]] constexpr bool Skip(size_t count) { return Claim(count) != nullptr; }

    // False once any read has failed.
    constexpr bool Ok() const { return ok_; }
    constexpr size_t Position() const { return position_; }
    constexpr size_t Remaining() const { return bytes_.size() - position_; }

private:
    // The start of the next `count` bytes, now consumed; null, and failed, when they are not there.
    constexpr const uint8_t* Claim(size_t count) {
        if (!ok_ || count > Remaining()) {
            ok_ = false;
            return nullptr;
        }
        const uint8_t* at = bytes_.data() + position_;
        position_ += count;
        return at;
    }
    constexpr bool Fail() {
        ok_ = false;
        return false;
    }

    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
    bool ok_ = true;
};

// Writes values one after another into a span it does not own.
template <ByteOrder Order>
class ByteWriter {
public:
    constexpr explicit ByteWriter(std::span<uint8_t> bytes) : bytes_(bytes) {}

    // Each write is all or nothing; whether all fitted is Ok() (see the file comment).
    template <ByteOrderValue Value>
    constexpr void Write(Value value) {
        if (uint8_t* at = Claim(sizeof(Value))) StoreInt<Order>(at, value);
    }
    template <ByteOrderValue Value>
    constexpr void WriteInts(std::span<const Value> values) {
        if (!ok_ || values.size() > Remaining() / sizeof(Value)) {
            ok_ = false;
            return;
        }
        StoreInts<Order>(Claim(values.size() * sizeof(Value)), values);
    }
    void WriteBytes(std::span<const uint8_t> bytes) {
        uint8_t* at = Claim(bytes.size());
        if (at && !bytes.empty()) std::memcpy(at, bytes.data(), bytes.size());
    }
    // False once any write has failed.
    constexpr bool Ok() const { return ok_; }
    constexpr size_t Position() const { return position_; }
    constexpr size_t Remaining() const { return bytes_.size() - position_; }

private:
    constexpr uint8_t* Claim(size_t count) {
        if (!ok_ || count > Remaining()) {
            ok_ = false;
            return nullptr;
        }
        uint8_t* at = bytes_.data() + position_;
        position_ += count;
        return at;
    }

    std::span<uint8_t> bytes_;
    size_t position_ = 0;
    bool ok_ = true;
};

// Appends values to a vector it does not own. Growing the vector may throw std::bad_alloc.
template <ByteOrder Order>
class ByteAppender {
public:
    explicit ByteAppender(std::vector<uint8_t>& bytes) : bytes_(bytes) {}

    template <ByteOrderValue Value>
    void Append(Value value) {
        const size_t at = bytes_.size();
        bytes_.resize(at + sizeof(Value));
        StoreInt<Order>(bytes_.data() + at, value);
    }
    template <ByteOrderValue Value>
    void AppendInts(std::span<const Value> values) {
        const size_t at = bytes_.size();
        bytes_.resize(at + values.size() * sizeof(Value));
        StoreInts<Order>(bytes_.data() + at, values);
    }
    void AppendBytes(std::span<const uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }

private:
    std::vector<uint8_t>& bytes_;
};

using BigEndianReader = ByteReader<ByteOrder::kBig>;
using LittleEndianReader = ByteReader<ByteOrder::kLittle>;
using BigEndianWriter = ByteWriter<ByteOrder::kBig>;
using LittleEndianWriter = ByteWriter<ByteOrder::kLittle>;
using BigEndianAppender = ByteAppender<ByteOrder::kBig>;
using LittleEndianAppender = ByteAppender<ByteOrder::kLittle>;

}  // namespace plat
