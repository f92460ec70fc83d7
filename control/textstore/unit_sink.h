#pragma once
// Sinks of UTF-16 units for the plain-text import: units are collected 256 at a time and
// flushed into their target.

#include <cstdint>
#include <string>

namespace vlk {

class CTextStore;

class CUnitSink {
public:
    static constexpr uint32_t kBufferUnits = 256;

    virtual ~CUnitSink() = default;
    CUnitSink(const CUnitSink&) = delete;
    CUnitSink& operator=(const CUnitSink&) = delete;

    // Flushes what is buffered.
    virtual void Finish() {
        if (count_ > 0) Flush();
    }
    virtual void Reset() { count_ = 0; }
    virtual void Flush() = 0;

    void Put(char16_t unit) {
        if (count_ == kBufferUnits) Flush();
        buffer_[count_++] = unit;
    }

protected:
    CUnitSink() = default;
    const char16_t* Buffered() const { return buffer_; }
    uint32_t BufferedCount() const { return count_; }

private:
    char16_t buffer_[kBufferUnits] = {};
    uint32_t count_ = 0;
};

// Inserts the units into a text store at an advancing position, with blank records; a failed
// insertion raises the class library's memory exception.
class CStoreSink final : public CUnitSink {
public:
    CStoreSink(CTextStore& store, int32_t pos) : store_(store), pos_(pos) {}
    void Flush() override;

private:
    CTextStore& store_;
    int32_t pos_;
};

// Appends the units to a string; running out of memory raises std::bad_alloc.
class CStringSink final : public CUnitSink {
public:
    explicit CStringSink(std::u16string& units) : units_(units) {}
    void Flush() override {
        units_.append(Buffered(), BufferedCount());
        Reset();
    }

private:
    std::u16string& units_;
};

}  // namespace vlk
