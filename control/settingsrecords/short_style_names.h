#pragma once
// Short style names for the record streams: a style name goes into a 34-byte code-page 932
// field (at most 32 bytes of text), while the style sheet keeps UTF-16 names of any length. A
// fitting name stays as it is; a long one is cut and ends in a tilde and a number that makes
// it unique among the names written with the same list.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace vlk::settings_records {

inline constexpr size_t kStyleNameFieldSize = 34;
inline constexpr size_t kShortNameMaxBytes = 32;

// The 34-byte name field of a style record: the name's code-page 932 bytes (at most 32) and
// NULs; read back up to its first NUL, bytes that start no character read as U+FFFD.
void PutStyleNameField(std::span<uint8_t, kStyleNameFieldSize> field, std::string_view cp932Name);
std::u16string StyleNameOfField(std::span<const uint8_t, kStyleNameFieldSize> field);

// The working buffer of one name: its code-page 932 text, which bytes are lead (1) and trail
// (2) bytes of double-byte characters, and the tilde's position (-1 while there is none).
class CShortNameBuffer {
public:
    static constexpr uint8_t kSingle = 0;
    static constexpr uint8_t kLead = 1;
    static constexpr uint8_t kTrail = 2;

    // Takes the first bytes of a text that does not fit (at most 32) and marks its bytes.
    void Load(std::string_view text);
    // Cuts the text to end in a tilde and 0, one character before its end; false when no place
    // for the tilde is left.
    [[nodiscard]] bool PlaceTilde();
    // The number after the tilde plus one, growing a digit (moving the tilde left when the
    // text is full) when every digit overflows; false when the tilde cannot move.
    [[nodiscard]] bool Increment();
    const std::string& Text() const { return text_; }

private:
    // Moves the tilde one character left of `from`, closing over a double-byte character cut
    // in half; -1 when it would land before byte 1.
    int32_t TildeBefore(int32_t from) const;

    std::string text_;
    std::vector<uint8_t> kinds_;
    int32_t tilde_ = -1;
};

// The short names of one write of the style records.
class CShortNameList {
public:
    enum Result : int32_t {
        kUnchanged = 0,
        kShortened = 1,
        kFailed = 2,  // no code-page 932 form, or no unique short name left
    };

    // Marks a name that will be written as it is (a fitting name of the same write), so that no
    // short name takes it. Names that do not fit are ignored.
    void Reserve(std::u16string_view name);
    // The name as written: unchanged when its code-page 932 form fits in 32 bytes, else its
    // short name: the same cut of a long name gets 0, 1, 2 ... after the tilde in the order
    // the names come, skipping any name already written or reserved.
    [[nodiscard]] Result MakeShortName(std::u16string_view name, std::string& out);
    // Forgets every name.
    void Clear();

private:
    struct Entry {
        std::string name;
        uint32_t uses = 0;
    };

    std::vector<Entry> entries_;
    std::unordered_set<std::string> taken_;
};

}  // namespace vlk::settings_records
