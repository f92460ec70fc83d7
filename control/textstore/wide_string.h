#pragma once
// A growable UTF-16 string that never holds a null text: an empty string points at one shared,
// never-freed empty constant, so empty strings cost no allocation and read without checks.
// The text is always terminated by a 0 unit at Length. Allocation failures raise the class
// library's memory exception.

#include <cstdint>
#include <string_view>

namespace vlk {

class CWString {
public:
    // Longest capacity a string may have.
    static constexpr int32_t kMaxCapacity = 0x7FFFFFFD;

    CWString() = default;
    CWString(const char16_t* units, int32_t n) { Assign(units, n); }
    explicit CWString(std::u16string_view text) { Assign(text.data(), static_cast<int32_t>(text.size())); }
    CWString(const CWString& other) { Assign(other); }
    CWString(CWString&& other) noexcept;
    CWString& operator=(const CWString& other) {
        Assign(other);
        return *this;
    }
    CWString& operator=(CWString&& other) noexcept;
    ~CWString() { Free(); }

    const char16_t* GetText() const { return text_; }
    int32_t GetLength() const { return length_; }
    int32_t GetCapacity() const { return capacity_; }
    bool IsEmpty() const { return length_ == 0; }
    std::u16string_view View() const { return {text_, static_cast<size_t>(length_)}; }

    // Frees the text and points at the shared empty constant.
    void Free();
    // Room for n units without keeping the content (the caller fills it).
    void SetCapacity(int32_t n, bool force = false);
    // Room for n units keeping min(Length, n) units of the content.
    void Resize(int32_t n, bool force = false);

    // n <= 0 gives the empty string.
    void Assign(const char16_t* units, int32_t n);
    void Assign(const char16_t* terminated);
    void Assign(const CWString& other);
    // n < 1 appends nothing.
    void Append(const char16_t* units, int32_t n);
    void Append(const char16_t* terminated);
    // The content becomes a followed by b.
    void AssignPair(const char16_t* a, int32_t na, const char16_t* b, int32_t nb);
    // A one-unit string, or the empty string for c = 0.
    void AssignChar(char16_t c);
    static CWString Concat(const CWString& a, const CWString& b);
    static CWString Concat(const CWString& a, const char16_t* terminated);

    // A writable text with room for at least n units; the content is kept.
    char16_t* GetBuffer(int32_t n);
    // Resize (n) and Length := n (negative n counts as 0), terminated. A memory shortage is
    // swallowed when the string already holds n units.
    void SetLengthKeep(int32_t n);
    // Length := n, or up to the first 0 unit when n is negative; at most Capacity.
    void ReleaseBuffer(int32_t n = -1);

    friend bool operator==(const CWString& a, const CWString& b) { return a.View() == b.View(); }

private:
    static char16_t* SharedEmpty();
    bool IsShared() const { return text_ == SharedEmpty(); }
    // Reallocates to n units (n > 0) keeping `keep` units.
    void Reallocate(int32_t n, bool force, int32_t keep);

    char16_t* text_ = SharedEmpty();
    int32_t length_ = 0;
    int32_t capacity_ = 0;
};

// Collects code units one by one and appends them to a target string in blocks of 128.
class CharAccumulator {
public:
    static constexpr int32_t kBlock = 128;

    CharAccumulator() = default;
    explicit CharAccumulator(CWString& target) { Attach(target); }
    ~CharAccumulator() { Detach(); }
    CharAccumulator(const CharAccumulator&) = delete;
    CharAccumulator& operator=(const CharAccumulator&) = delete;

    // Flushes to the previous target, then empties and takes the new one.
    void Attach(CWString& target);
    void Put(char16_t unit) {
        if (pending_ == kBlock) Flush();
        buffer_[pending_++] = unit;
    }
    void Flush();
    void Detach() {
        Flush();
        target_ = nullptr;
    }

private:
    CWString* target_ = nullptr;
    char16_t buffer_[kBlock] = {};
    int32_t pending_ = 0;
};

}  // namespace vlk
