#pragma once
// Bounded big-endian cursors over the caller's buffer, for the tagged sections of encoded
// style records. The writer never writes past its buffer: once a value does not fit it stops
// writing and reports the failure. The reader never reads past its data: a value that is not
// all there is reported as missing.

#include <cstddef>
#include <cstdint>
#include <span>

namespace vlk::attr_codec {

class SectionWriter {
public:
    explicit SectionWriter(std::span<uint8_t> out) : out_(out) {}

    // Appends value as its low `width` bytes (1, 2 or 4), most significant first.
    void Put(uint32_t value, uint32_t width);
    // Keeps `count` bytes for a later PutAt; returns their position.
    [[nodiscard]] size_t Reserve(size_t count);
    // Fills bytes kept by Reserve (nothing when the writer had failed there).
    void PutAt(size_t position, uint32_t value, uint32_t width);
    // The unused rest of the buffer, and the step over bytes written into it directly.
    std::span<uint8_t> Free() const { return failed_ ? std::span<uint8_t>{} : out_.subspan(position_); }
    void Advance(size_t count);
    void Fail() { failed_ = true; }
    // Back to an earlier position, forgetting a failure that happened after it.
    void Rewind(size_t position);

    size_t Position() const { return position_; }
    bool Failed() const { return failed_; }

private:
    bool Fits(size_t count) const { return !failed_ && count <= out_.size() - position_; }

    std::span<uint8_t> out_;
    size_t position_ = 0;
    bool failed_ = false;
};

class SectionReader {
public:
    explicit SectionReader(std::span<const uint8_t> data) : data_(data) {}

    // A value of `width` bytes (1, 2 or 4), most significant first; false, taking nothing,
    // when fewer bytes remain.
    [[nodiscard]] bool Take(uint32_t width, uint32_t& value);

    size_t Remaining() const { return data_.size() - position_; }
    std::span<const uint8_t> Rest() const { return data_.subspan(position_); }
    void Skip(size_t count) { position_ += count < Remaining() ? count : Remaining(); }

private:
    std::span<const uint8_t> data_;
    size_t position_ = 0;
};

}  // namespace vlk::attr_codec
