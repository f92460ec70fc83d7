/*
 * Builds a catalog of eight faces from literals and passes it to CatalogFontService, without
 * looking at the fonts of the machine. One helper per kind of face fills in the script, character
 * set, pitch and styles, and FixedFontCatalog names the face for each role.
 */
#include "platform/text/font_fixed_service.h"

namespace plat {

namespace {

FontFace FixedJapaneseFace(std::u16string name, std::u16string localName, std::u16string fileStem, bool fixedPitch) {
    FontFace face;
    face.names = {std::move(name), std::move(localName)};
    face.fileStems = {std::move(fileStem)};
    face.classBits = font_class::kJapanese;
    face.charSet = kShiftJisCharSet;
    face.pitchAndFamily = FacePitchAndFamily(fixedPitch);
    face.styles = {{u"Regular", kRegularWeight, false, true}};
    return face;
}

FontFace FixedRomanFace(std::u16string name, std::u16string fileStem, std::u16string italicName) {
    FontFace face;
    face.names = {std::move(name)};
    face.fileStems = {std::move(fileStem)};
    face.classBits = font_class::kRoman;
    face.charSet = kAnsiCharSet;
    face.pitchAndFamily = FacePitchAndFamily(false);
    // The italic name is used twice, so it is copied here, not moved: "Oblique" also yields "Bold
    // Oblique".
    face.styles = {{u"Book", kRegularWeight, false, true},
                   {u"Bold", kBoldWeight, false, true},
                   {italicName, kRegularWeight, true, true},
                   {u"Bold " + italicName, kBoldWeight, true, true}};
    return face;
}

FontFace FixedExternalCharFace(std::u16string name) {
    FontFace face;
    // The name is copied before the next line moves it; in the other order the face would lose its
    // name. Class bits and styles are left at FontFace's defaults.
    face.names = {name};
    face.fileStems = {std::move(name)};
    face.charSet = kShiftJisCharSet;
    face.pitchAndFamily = FacePitchAndFamily(true);
    return face;
}

FontCatalog FixedFontCatalog() {
    std::vector<FontFace> faces = {
        FixedRomanFace(u"DejaVu Sans", u"DejaVuSans", u"Oblique"),
        FixedRomanFace(u"DejaVu Serif", u"DejaVuSerif", u"Italic"),
        FixedJapaneseFace(u"IPAGothic", u"IPAゴシック", u"ipag", true),
        FixedJapaneseFace(u"IPAMincho", u"IPA明朝", u"ipam", true),
        FixedJapaneseFace(u"IPAPGothic", u"IPA Pゴシック", u"ipagp", false),
        FixedJapaneseFace(u"IPAPMincho", u"IPA P明朝", u"ipamp", false),
        FixedExternalCharFace(u"QFGAIJ"),
        FixedExternalCharFace(u"QFHGAIJ"),
    };
    // These names go by role, not by the order of the faces above: Japanese serif and sans-serif,
    // their proportional forms, then Roman serif and sans-serif. Each must equal a face's first
    // name.
    return FontCatalog(std::move(faces), {u"IPAMincho", u"IPAGothic", u"IPAPMincho", u"IPAPGothic", u"DejaVu Serif", u"DejaVu Sans"});
}

}  // namespace

FixedFontService::FixedFontService() : CatalogFontService(FixedFontCatalog()) {}

}  // namespace plat
