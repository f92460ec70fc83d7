#pragma once
// CMacroString: holder of one counted UTF-16 buffer of the automation runtime, either sharing a
// buffer it does not own (mode 1: the shared empty buffer or a borrowed buffer) or owning it
// (mode 2). Copies share what the source shares and duplicate what it owns, so a buffer is never
// freed twice; empty holders never allocate. CMacroBytes is the same for byte data.
//
// A holder that lets go of its buffer (Free, the destructor, any assignment) always ends on the
// shared empty buffer, never on the buffer it released.

#include <cstdint>
#include <memory>
#include <string_view>

#include "common/runtime/macro_buffer.h"

namespace kelto {

enum class MacroStringMode : uint32_t {
    kShared = 1,  // the holder does not own its buffer
    kOwned = 2,   // the holder is the only owner of its buffer
};

class CMacroString {
public:
    CMacroString() = default;  // mode 1 on the shared empty buffer
    ~CMacroString() { Free(); }

    // Shares when `other` shares, duplicates when it owns.
    CMacroString(const CMacroString& other);
    CMacroString& operator=(const CMacroString& other) { return AssignCopy(other); }
    // Takes the other holder's buffer and mode; the other ends empty.
    CMacroString(CMacroString&& other) noexcept;
    CMacroString& operator=(CMacroString&& other) noexcept;

    // Null or empty: the shared empty buffer; otherwise an owned copy with its NUL.
    static CMacroString ConstructFromWide(const char16_t* text);
    // Null or count 1: the shared empty buffer; otherwise an owned duplicate.
    static CMacroString ConstructFromBuffer(const MacroBuffer* buffer);
    static CMacroString ConstructCopy(const CMacroString& other) { return CMacroString(other); }
    // n copies of the unit and a NUL, owned (also for n = 0).
    static CMacroString ConstructRepeated(char16_t unit, uint32_t count);

    // Frees an owned buffer; the holder ends in mode 1 on the shared empty buffer.
    void Free();

    CMacroString& AssignWide(const char16_t* text);
    CMacroString& AssignCopy(const CMacroString& other);  // assigning a holder to itself changes nothing
    MacroBuffer* SetWide(const char16_t* text) { return AssignWide(text).GetBuffer(); }
    MacroBuffer* SetCopy(const CMacroString& other) { return AssignCopy(other).GetBuffer(); }
    CMacroString& AssignChar(char16_t unit);
    CMacroString& AssignBuffer(const MacroBuffer* buffer);
    CMacroString& AssignRepeated(char16_t unit, uint32_t count);
    // A new owned buffer of n units (count n, units left for the caller to fill).
    MacroBuffer* AllocBuffer(uint32_t units);
    // Takes `buffer` with the given mode (an owned buffer must come from the runtime).
    void Attach(MacroBuffer* buffer, MacroStringMode mode);

    CMacroString& AppendSz(const char16_t* text);
    CMacroString& AppendChars(const char16_t* text, uint32_t count);
    CMacroString& AppendString(const CMacroString& other);
    CMacroString& AppendChar(char16_t unit);
    void CatSz(const char16_t* text) { AppendSz(text); }
    void CatString(const CMacroString& other) { AppendString(other); }

    MacroStringMode GetMode() const { return mode_; }
    bool IsOwner() const { return mode_ == MacroStringMode::kOwned; }
    MacroBuffer* GetBuffer() const { return buffer_; }
    const char16_t* GetChars() const { return buffer_->Chars(); }
    uint32_t GetLength() const { return buffer_->Length(); }
    std::u16string_view View() const { return buffer_->View(); }
    // Declares the first n units (followed by a NUL the caller wrote) as the text. Only an owned
    // buffer with room for n + 1 units is changed; returns false otherwise.
    [[nodiscard]] bool SetLength(uint32_t length);
    // The unit at `index`; 0 for an index at or past the length.
    char16_t GetAt(uint32_t index) const;

    // Index of the first occurrence at or after `start`, or -1.
    int32_t FindChar(char16_t unit, uint32_t start) const;
    int32_t FindString(const char16_t* text, uint32_t start) const;
    // Slices; counts and starts are clamped (compared unsigned, so negative means "all").
    CMacroString Left(uint32_t count) const;
    CMacroString Right(uint32_t count) const;
    CMacroString Mid(uint32_t start, uint32_t count) const;

    // 0 when equal under the comparison flags (0 exact; 1, 2, 4 compare the mapped forms).
    int32_t Compare(const char16_t* text, uint32_t flags) const;
    bool IsEqualWide(const char16_t* text) const { return Compare(text, 0) == 0; }
    bool IsEqual(const CMacroString& other) const { return Compare(other.GetChars(), 0) == 0; }

    // In-place mappings (upper case, flag 2, flag 4); the holder ends owning the mapped text.
    void ToUpperInPlace() { MapInPlace(1); }
    void MapFlag2InPlace() { MapInPlace(2); }
    void MapFlag4InPlace() { MapInPlace(4); }

private:
    void MapInPlace(uint32_t flags);
    void Replace(MacroBuffer* buffer, MacroStringMode mode);

    MacroStringMode mode_ = MacroStringMode::kShared;
    MacroBuffer* buffer_ = SharedEmptyBuffer();
};
static_assert(sizeof(CMacroString) == 16);

bool IsWideEqualToString(const char16_t* text, const CMacroString& holder);

// Compare the first buffer's units, its NUL included, with the other string; 0 when equal
// (a prefix never compares equal); a null text is the empty string.
int32_t CompareStringBuffer(const MacroBuffer* buffer, const char16_t* text);
int32_t CompareStringBuffers(const MacroBuffer* first, const MacroBuffer* second);

// New runtime buffers.
MacroBuffer* DuplicateBuffer(const MacroBuffer* buffer);
inline MacroBuffer* DuplicateBuffer(const CMacroString& holder) { return DuplicateBuffer(holder.GetBuffer()); }
MacroBuffer* NewBufferFromWide(const char16_t* text);
MacroBuffer* NewBufferCopy(const char16_t* units, uint32_t count);

// Plain heap strings with their NUL; null on any failure, with nothing left allocated.
// Characters of the holder as UTF-16 (null for an empty string).
std::unique_ptr<char16_t[]> ToWideAlloc(const CMacroString& holder);
// A NUL-terminated code page 932 string as UTF-16 (null when it is not valid code page 932).
std::unique_ptr<char16_t[]> AnsiToWideAlloc(const char* text);
// Code page 932 of the holder's characters into count bytes, or 2 x count with doubleByte;
// null for an empty string, for text that does not fit or has no code page 932 form.
std::unique_ptr<char[]> ToAnsiAlloc(const CMacroString& holder, bool doubleByte);

// Byte data holder: mode 1 shares, mode 2 owns; a word travels with the buffer.
class CMacroBytes {
public:
    CMacroBytes() = default;
    ~CMacroBytes() { Release(); }
    CMacroBytes(const CMacroBytes&) = delete;
    CMacroBytes& operator=(const CMacroBytes&) = delete;

    // Releases owned data; the holder ends in mode 1 with no data and a zero word.
    void Release();
    // Takes `bytes` (owned ones must come from the runtime) after releasing the current data.
    void Attach(runtime::MacroByteBuffer* bytes, uint32_t word, MacroStringMode mode);

    MacroStringMode GetMode() const { return mode_; }
    runtime::MacroByteBuffer* GetData() const { return data_; }
    uint32_t GetWord() const { return word_; }

private:
    MacroStringMode mode_ = MacroStringMode::kShared;
    runtime::MacroByteBuffer* data_ = nullptr;
    uint32_t word_ = 0;
};
static_assert(sizeof(CMacroBytes) == 24);

}  // namespace kelto
