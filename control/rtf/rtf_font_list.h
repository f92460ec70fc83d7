#pragma once
// The font table of an RTF document: every font of the document's font table in id order, its
// position in the list being its RTF font number. The maker's logical face names are written
// as the faces they stand for, each name in its font's code page.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/font_description.h"

namespace vlk {

class CFontTable;
class CRtfOutStream;

class CRtfFontList {
public:
    // Reads every font of the table (none without a table).
    void Load(const CFontTable* fonts);
    int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
    // The RTF font number of a document font id; -1 when it is not in the list.
    int32_t NumberOf(int16_t id) const;
    // The description of a document font id; null when it is not in the list.
    const plat::FontDescription* DescriptionOf(int16_t id) const;
    // The code page of the text of the font with the RTF number, -1 standing for the default
    // font 0: that of its character set; the Japanese code page for a number not in the list.
    uint32_t CodePageOf(int32_t number) const;

    // "{\fonttbl ... }" with CR LF; false when the stream failed.
    bool Write(CRtfOutStream& out) const;

private:
    struct Entry {
        int16_t Id = 0;
        plat::FontDescription Description;
        std::u16string Face;
    };
    std::vector<Entry> entries_;
};

}  // namespace vlk
