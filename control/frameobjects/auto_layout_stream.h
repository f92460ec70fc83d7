#pragma once
// The "AutoLayout" stream of a document: the card kind, the postcard status words and every
// area with its rectangle and its slots' texts and font names. Big-endian integers, doubles as
// big-endian IEEE values, strings as zero-terminated big-endian UTF-16.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vlk {

class CAlAreaList;

inline constexpr const char* kAutoLayoutStreamName = "AutoLayout";

struct AlStoredFrame {
    int32_t type = 0;
    std::u16string text;
    std::array<std::u16string, 4> fontNames;  // Japanese, kana, Roman, numeric
};

struct AlStoredArea {
    int32_t type = 0;
    int32_t page = 0;
    double top = 0;
    double left = 0;
    double width = 0;
    double height = 0;
    std::vector<AlStoredFrame> frames;
};

struct AlStoredLayout {
    int32_t cardKind = 0;
    uint32_t status = 0;
    uint32_t statusEnable = 0;
    int32_t currentRecord = 0;
    std::vector<AlStoredArea> areas;
};

namespace al_stream {
inline constexpr int32_t kOk = 1;
inline constexpr int32_t kCreateFailed = -1;
inline constexpr int32_t kReadFailed = -2;
inline constexpr int32_t kWriteFailed = -3;
inline constexpr int32_t kBadVersion = -21;
}  // namespace al_stream

// The stream's bytes for the list and the status words.
std::vector<uint8_t> EncodeAutoLayout(const CAlAreaList& list, uint32_t status, uint32_t statusEnable,
                                      int32_t currentRecord);
// The stream parsed: kOk; kBadVersion for other version words; kReadFailed when the bytes end
// early, a count promises more than the bytes hold or a length is not a finite number.
int32_t DecodeAutoLayout(std::span<const uint8_t> bytes, AlStoredLayout& out);

}  // namespace vlk
