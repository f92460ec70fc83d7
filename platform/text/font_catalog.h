#pragma once
// The faces a font service knows: their names, scripts, pitch and styles, which face stands
// for each default role, and the lookups the services share: a face by one of its names, by a
// well-known name that stands for a role, or by its file name; a style by name or by emphasis.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/font_description.h"

namespace plat {

struct FontFaceStyle {
    // The face's own name of the style; the catalogue renames the plain styles of each
    // emphasis (the regular, bold, italic and bold italic styles) with the emphasis names.
    std::u16string name;
    int32_t weight = 400;  // 1-1000, 400 regular, 700 bold
    bool italic = false;
    bool normalWidth = true;  // neither condensed nor expanded
    std::string file = {};    // the font file that holds the style (UTF-8 path); "" for built-in faces
    int32_t fileIndex = 0;    // the style's face within a font collection file
};

struct FontFace {
    std::vector<std::u16string> names;      // names[0] is the face's own name, the rest aliases
    std::vector<std::u16string> fileStems;  // names of its font files without folder and extension
    uint32_t classBits = 0;                 // font_class bits
    uint8_t charSet = 0;
    uint8_t pitchAndFamily = 0;
    std::vector<FontFaceStyle> styles;      // at least one
};

// Pitch and family of a face: fixed-pitch faces count as modern, others are of any family.
constexpr uint8_t FacePitchAndFamily(bool fixedPitch) { return fixedPitch ? (kFixedPitch | kModernFamily) : kVariablePitch; }

// The faces that defaults and well-known names stand for.
enum class FontRole : uint8_t {
    kJapaneseSerif,
    kJapaneseSans,
    kJapaneseSerifProportional,
    kJapaneseSansProportional,
    kRomanSerif,
    kRomanSans,
};
inline constexpr size_t kFontRoleCount = 6;

// One emphasis or style of a face as a description shows it: its style name, weight and
// italic, and whether bold or italic must be simulated because the face has no such style.
struct FontEmphasisMatch {
    std::u16string_view styleName;
    int32_t weight = 400;
    bool italic = false;
    bool simulatedBold = false;
    bool simulatedItalic = false;
    const FontFaceStyle* drawnBy = nullptr;  // the face's style whose glyphs draw it
};

class FontCatalog {
public:
    FontCatalog() = default;
    // Takes the faces (a face without a name is dropped, one without styles gets a regular
    // style), names the plain style of each emphasis and puts those four first (regular,
    // bold, italic, bold italic), the other styles after them by weight, slant and name.
    // roleFaces holds, per role, a name of its face ("" none).
    FontCatalog(std::vector<FontFace> faces, const std::array<std::u16string, kFontRoleCount>& roleFaces);

    const std::vector<FontFace>& Faces() const { return faces_; }

    // The face one of whose names equals name (ASCII case ignored); null when none.
    const FontFace* FindFace(std::u16string_view name) const;
    // The face that a well-known face name of other systems stands for; null when the name is
    // not one of them or its role has no face.
    const FontFace* FindSubstitute(std::u16string_view name) const;
    // The face with a font file of that name (without folder and extension); null when none.
    const FontFace* FindByFileStem(std::u16string_view stem) const;
    const FontFace* FaceForRole(FontRole role) const;

    // The given emphasis of a face: its plain style of that emphasis, else the nearest plain
    // style with bold or italic simulated.
    static FontEmphasisMatch MatchEmphasis(const FontFace& face, bool bold, bool italic);
    // The style that a style name names: an emphasis name (also in its English forms, such as
    // "Bold Italic") gives MatchEmphasis, any other name the face's style of that name. An
    // empty name is the regular emphasis. False when the face has no such style.
    static bool MatchStyleName(const FontFace& face, std::u16string_view name, FontEmphasisMatch& match);

private:
    std::vector<FontFace> faces_;
    std::array<size_t, kFontRoleCount> roleFaces_{};  // index into faces_, faces_.size() for none
};

}  // namespace plat
