#pragma once
// The RTF writer of plain text: a header with the code page 932 font table, then the text as
// paragraphs (\par), with \tab, \line and \page, the RTF special characters escaped and every
// character beyond ASCII as \uN. In Word mode each \uN is followed by its code page 932 bytes
// (\'hh, '?' when it has none) for readers that do not know \uN (\uc1 and a byte count per
// character); otherwise no fallback is written (\uc0).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/storage/storage.h"

namespace vlk {

class CRtfWriter {
public:
    explicit CRtfWriter(bool wordMode = false) : wordMode_(wordMode) {}

    void SetWordMode(bool wordMode) { wordMode_ = wordMode; }
    bool WordMode() const { return wordMode_; }

    // The RTF of a text (paragraph and line ends 10, 11, 13, tabs 9, page breaks 12; other units
    // below 32 and 0xFFFF are dropped).
    std::string Convert(std::u16string_view text) const;
    // Converts and writes; false when the data interface refuses the write.
    [[nodiscard]] bool Write(std::u16string_view text, plat::IStream* data) const;

private:
    bool wordMode_;
};

}  // namespace vlk
