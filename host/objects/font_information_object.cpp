/*
 * Filters a fixed font table by a bit mask and answers questions about the outcome. The factory
 * numbers each object it makes and passes on the mask; the constructor then copies the matching
 * fonts into fonts_, which the lookups below only read. Indexes seen by macros therefore count the
 * selected fonts, not the whole table.
 */
#include "host/objects/font_information_object.h"

#include "common/macro_string.h"
#include "host/objects/host_value.h"

namespace khost {
namespace {

struct HostFont {
    const char16_t* face;
    int32_t fontType;
    int32_t selectedBy;  // the mask bit that selects it
};
constexpr int32_t kJapaneseFontType = 1;
constexpr int32_t kLatinFontType = 2;
constexpr int32_t kJapaneseFontBit = 0x2000;
constexpr int32_t kLatinFontBit = 0x0400;
constexpr HostFont kHostFonts[] = {
    {u"ＭＳ 明朝", kJapaneseFontType, kJapaneseFontBit},
    {u"ＭＳ ゴシック", kJapaneseFontType, kJapaneseFontBit},
    {u"Times New Roman", kLatinFontType, kLatinFontBit},
    {u"Arial", kLatinFontType, kLatinFontBit},
};

}  // namespace

CFontInfoObject::CFontInfoObject(int32_t mask, int32_t serial) : mask_(mask), serial_(serial) {
    for (const HostFont& font : kHostFonts) {
        // The mask is tested font by font, so 0x2400 takes all four in table order, while 0x0400
        // alone makes Times New Roman 1 and Arial 2.
        if ((mask & font.selectedBy) != 0) fonts_.push_back({font.face, font.fontType});
    }
}

// Null stands for an index outside 1 to the font count, which the callers turn into "" or 0. The
// pointer goes into fonts_, so it must not outlive this object.
const CFontInfoObject::SelectedFont* CFontInfoObject::At(const kelto::CMacroArgs& args) const {
    const int64_t index = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    return index >= 1 && index <= static_cast<int64_t>(fonts_.size()) ? &fonts_[index - 1] : nullptr;
}

void CFontInformationFactory::CreateFontInfo(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // The counter belongs to this factory and rises before use, so its first object gets 1.
    const auto made = kelto::AdoptDispatch(new CFontInfoObject(args.GetItem(0)->ToLong(), ++made_));
    result.SetObject(made.Get(), kelto::macro_ref::kAddRef);
}

void CFontInfoObject::GetMask(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(mask_); }

void CFontInfoObject::GetSerial(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(serial_); }

void CFontInfoObject::GetFontCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(fonts_.size()));
}

void CFontInfoObject::GetFontName(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const SelectedFont* font = At(args);
    SetResultText(result, font ? font->face : std::u16string());
}

void CFontInfoObject::GetFontType(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const SelectedFont* font = At(args);
    result.SetLong(font ? font->fontType : 0);
}

void CFontInfoObject::GetFontIndex(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    kelto::CMacroString face;
    kelto::Dereferenced(*args.GetItem(0)).ToString(face);
    int32_t place = 0;
    for (size_t i = 0; i < fonts_.size() && place == 0; ++i) {
        if (fonts_[i].face == face.View()) place = static_cast<int32_t>(i + 1);
    }
    result.SetLong(place);
}

}  // namespace khost
