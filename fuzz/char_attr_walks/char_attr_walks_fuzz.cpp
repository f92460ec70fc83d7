// Arbitrary bytes as a text with its attribute records, walked by the character attribute
// appliers, and as font arguments. The input:
//   byte 0: which attributes the change sets (bit 0 size, 1 spacing, 2 prohibit-divide,
//   3 underline, 4 style format, 5 decoration replace, 6 bold, 7 a cancel instead of a set);
//   byte 1: bit 0 changes only the text inside decoration fields, bit 1 sets a font keyword;
//   bytes 2-41: the record every unit starts with;
//   the rest: code units (two bytes each), at most 8,192; the same units also read as a font
//   keyword or name.
// Whatever the bytes, every walk ends, touches only the records of its units and changes no
// record outside the chunks it was given.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "control/editing/char_attr_apply.h"
#include "control/editing/char_font_settings.h"
#include "control/textstore/text_attr_record.h"
#include "platform/text/font_fixed_service.h"
#include "platform/text/font_service.h"

namespace {

using vlk::CCharAttrChange;
using vlk::CTextAttrRecord;
using A = vlk::ECharAttrCommand;

constexpr size_t kMostUnits = 8192;

void Check(bool condition) {
    if (!condition) std::abort();
}

class VectorChunks final : public vlk::char_attr_apply::IRecordChunks {
public:
    explicit VectorChunks(std::vector<CTextAttrRecord>& records) : records_(records) {}
    bool Read(int32_t at, int32_t n, CTextAttrRecord* out) override {
        Check(at >= 0 && n > 0 && static_cast<size_t>(at) + static_cast<size_t>(n) <= records_.size());
        std::memcpy(static_cast<void*>(out), records_.data() + at, sizeof(CTextAttrRecord) * static_cast<size_t>(n));
        return true;
    }
    bool Write(int32_t at, int32_t n, const CTextAttrRecord* in) override {
        Check(at >= 0 && n > 0 && static_cast<size_t>(at) + static_cast<size_t>(n) <= records_.size());
        std::memcpy(static_cast<void*>(records_.data() + at), in, sizeof(CTextAttrRecord) * static_cast<size_t>(n));
        return true;
    }

private:
    std::vector<CTextAttrRecord>& records_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 + CTextAttrRecord::kSize) return 0;
    const uint8_t which = data[0];
    const bool fieldsOnly = (data[1] & 1) != 0;
    const bool keyword = (data[1] & 2) != 0;
    CTextAttrRecord start{};
    start.ReadBytes(data + 2);
    data += 2 + CTextAttrRecord::kSize;
    size -= 2 + CTextAttrRecord::kSize;
    std::u16string units;
    for (size_t i = 0; i + 1 < size && units.size() < kMostUnits; i += 2) {
        units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    }
    std::vector<CTextAttrRecord> records(units.size(), start);
    VectorChunks chunks(records);
    if ((which & 0x80) != 0) {
        vlk::CCharAttrCancel cancel;
        cancel.flags = which & 0x7Fu;
        static_cast<void>(vlk::char_attr_apply::CancelInUnits(units, chunks, cancel, fieldsOnly));
    } else {
        CCharAttrChange change;
        if ((which & 0x01) != 0) change.Set(A::kCharSize, {0, 1050});
        if ((which & 0x02) != 0) change.Set(A::kCharSpace, {0, 512});
        if ((which & 0x04) != 0) change.Set(A::kProhibitDivide, {0, 1});
        if ((which & 0x08) != 0) change.Set(A::kUnderLine, {0, 2});
        if ((which & 0x10) != 0) change.Set(A::kStyleFormat, {0, 3});
        change.SetDecoReplace((which & 0x20) != 0);
        if ((which & 0x40) != 0) change.Set(A::kBold, {0, 1});
        if (keyword) change.SetSlotFont(1, vlk::font_setting::kItalic, 0, plat::FontDescription{});
        static_cast<void>(vlk::char_attr_apply::ApplyChangeToUnits(units, chunks, change, fieldsOnly));
    }
    Check(records.size() == units.size());
    static_cast<void>(vlk::char_attr_apply::GetFieldTextLength(units));

    // Names are looked up among the fixed faces, not the machine's.
    static plat::FixedFontService fixedFaces;
    const plat::ScopedFontService faces(fixedFaces);
    plat::FontDescription face;
    const int16_t kind = vlk::char_font_setting::ParseFontKeyword(units.substr(0, 80), face);
    Check(kind >= -1 && kind <= 5);
    return 0;
}
