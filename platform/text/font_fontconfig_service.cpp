/*
 * Reads the installed fonts through fontconfig once, groups them into faces by family, and chooses
 * a face for each role. ListFcFaces gathers and sorts the faces; ChooseFcRoleFace then searches
 * that list, asking fontconfig for a match when no preferred face is there. All text is copied out
 * of fontconfig's objects, so the catalog does not depend on the configuration, which is destroyed
 * before the catalog is returned.
 */
#include "platform/text/font_fontconfig_service.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/util/ascii_case.h"
#include "platform/util/utf16_string.h"

namespace plat {

namespace {

std::u16string FcText(const FcChar8* text) { return Utf8ToUtf16(reinterpret_cast<const char*>(text)); }

// A property that is missing, or holds neither a double nor an integer (a range, for instance),
// gives the fallback.
double FcNumber(const FcPattern* pattern, const char* object, double fallback) {
    double number = 0;
    if (FcPatternGetDouble(pattern, object, 0, &number) == FcResultMatch) return number;
    int integer = 0;
    if (FcPatternGetInteger(pattern, object, 0, &integer) == FcResultMatch) return integer;
    return fallback;
}

bool FcSupportsLang(const FcPattern* pattern, const char* lang) {
    FcLangSet* langs = nullptr;
    if (FcPatternGetLangSet(pattern, FC_LANG, 0, &langs) != FcResultMatch) return false;
    // Only a full match counts, not one for another territory of the language. The set still
    // belongs to the pattern and must not be freed here.
    return FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(lang)) == FcLangEqual;
}

void AddUnique(std::vector<std::u16string>& names, std::u16string name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
}

// Adds one font of the list to the face of its first family name.
void AddFcFont(const FcPattern* pattern, std::vector<FontFace>& faces, std::map<std::u16string, size_t>& faceIndex) {
    std::vector<std::u16string> families;
    FcChar8* text = nullptr;
    // The loop ends when fontconfig reports no string at index i. A font can list the same family
    // more than once, so repeats are dropped while the order is kept.
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &text) == FcResultMatch; ++i) AddUnique(families, FcText(text));
    if (families.empty() || families.front().empty()) return;

    // The index recorded for a new family is the place the push_back below will fill: with two
    // faces present it is 2. Indices stay right when the vector grows, where pointers would not.
    auto [found, added] = faceIndex.try_emplace(families.front(), faces.size());
    if (added) {
        FontFace face;
        const bool japanese = FcSupportsLang(pattern, "ja");
        // The first font listed for a family settles the script, character set and pitch of the
        // face; later fonts add only names, file stems and styles. Japanese is tested first, so a
        // face that supports both languages is Japanese.
        face.classBits = japanese ? font_class::kJapanese : FcSupportsLang(pattern, "en") ? font_class::kRoman : 0;
        face.charSet = japanese ? kShiftJisCharSet : kAnsiCharSet;
        // Dual-width fonts count as fixed pitch together with monospaced and character-cell ones,
        // whose spacing values are higher.
        face.pitchAndFamily = FacePitchAndFamily(FcNumber(pattern, FC_SPACING, FC_PROPORTIONAL) >= FC_DUAL);
        faces.push_back(std::move(face));
    }
    // Taken only after the push_back, which may move the faces in memory.
    FontFace& face = faces[found->second];
    // The family used as the map key comes first, so names.front() is the face's own name, never
    // empty and unique among the faces.
    for (std::u16string& family : families) AddUnique(face.names, std::move(family));
    if (FcPatternGetString(pattern, FC_FILE, 0, &text) == FcResultMatch) {
        AddUnique(face.fileStems, Utf8ToUtf16(std::filesystem::path(reinterpret_cast<const char*>(text)).stem().string()));
    }
    FontFaceStyle style;
    style.name = FcPatternGetString(pattern, FC_STYLE, 0, &text) == FcResultMatch ? FcText(text) : u"Regular";
    // Fontconfig has its own weight scale, converted here to the 0-1000 one: its regular 80
    // becomes 400 and its bold 200 becomes 700. Fractions are cut off.
    style.weight = static_cast<int32_t>(FcWeightToOpenTypeDouble(FcNumber(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR)));
    // Oblique fonts count as italic too.
    style.italic = FcNumber(pattern, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
    style.normalWidth = FcNumber(pattern, FC_WIDTH, FC_WIDTH_NORMAL) == FC_WIDTH_NORMAL;
    if (FcPatternGetString(pattern, FC_FILE, 0, &text) == FcResultMatch) {
        style.file = reinterpret_cast<const char*>(text);
        style.fileIndex = static_cast<int32_t>(FcNumber(pattern, FC_INDEX, 0));
    }
    face.styles.push_back(std::move(style));
}

std::vector<FontFace> ListFcFaces(FcConfig* config) {
    std::vector<FontFace> faces;
    FcPattern* all = FcPatternCreate();
    // Listed fonts carry only the properties named here; one left out would silently read as its
    // fallback in AddFcFont. The list is variadic, so its end must be a null of pointer type.
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_SPACING, FC_LANG,
                                            FC_FILE, FC_INDEX, static_cast<char*>(nullptr));
    // The empty pattern sets no condition, so every font of the configuration is listed. A failed
    // allocation leads to an empty list of faces.
    FcFontSet* fonts = (all && objects) ? FcFontList(config, all, objects) : nullptr;
    if (fonts) {
        std::map<std::u16string, size_t> faceIndex;
        for (int i = 0; i < fonts->nfont; ++i) AddFcFont(fonts->fonts[i], faces, faceIndex);
        FcFontSetDestroy(fonts);
    }
    if (objects) FcObjectSetDestroy(objects);
    if (all) FcPatternDestroy(all);
    // Names that differ only in case are ordered by exact comparison, so the result does not
    // depend on the order in which fontconfig lists fonts. ChooseFcRoleFace's last resort relies
    // on this.
    std::sort(faces.begin(), faces.end(), [](const FontFace& a, const FontFace& b) {
        const int order = CompareNoCaseAscii<char16_t>(a.names.front(), b.names.front());
        return order != 0 ? order < 0 : a.names.front() < b.names.front();
    });
    return faces;
}

// The family that fontconfig matches for a generic family in a language; "" when none.
std::u16string MatchFcFamily(FcConfig* config, const char* generic, const char* lang) {
    std::u16string family;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return family;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(generic));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
    // Both substitutions must come before FcFontMatch: the first applies the configuration's
    // rules, which expand generic families, and the second fills in properties still unset.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // The match is the nearest font and may lack the language asked for, so the caller checks the
    // script of the face again.
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcChar8* text = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &text) == FcResultMatch) family = FcText(text);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return family;
}

struct FcRoleChoice {
    std::u16string_view preferred[2];  // faces taken first, when installed
    const char* generic;
    const char* lang;
    uint32_t classBit;
};
// Indexed by role number, so the entries must stay in role order. The proportional Japanese roles
// fall back on the fixed-pitch IPA face before fontconfig is asked.
constexpr FcRoleChoice kFcRoleChoices[kFontRoleCount] = {
    {{u"IPAMincho", u""}, "serif", "ja", font_class::kJapanese},
    {{u"IPAGothic", u""}, "sans-serif", "ja", font_class::kJapanese},
    {{u"IPAPMincho", u"IPAMincho"}, "serif", "ja", font_class::kJapanese},
    {{u"IPAPGothic", u"IPAGothic"}, "sans-serif", "ja", font_class::kJapanese},
    {{u"", u""}, "serif", "en", font_class::kRoman},
    {{u"", u""}, "sans-serif", "en", font_class::kRoman},
};

// The own name of the face for a role: a preferred face, else fontconfig's match, else the
// first face of the role's script; "" when the script has no face.
std::u16string ChooseFcRoleFace(FcConfig* config, const std::vector<FontFace>& faces, const FcRoleChoice& choice) {
    // Compares every name of a face, so a localized family name finds it as well, and skips faces
    // without the role's script bit even when the name fits.
    auto faceOfClass = [&](std::u16string_view name) -> const FontFace* {
        for (const FontFace& face : faces) {
            if ((face.classBits & choice.classBit) == 0) continue;
            for (const std::u16string& faceName : face.names) {
                if (EqualsNoCaseAscii<char16_t>(faceName, name)) return &face;
            }
        }
        return nullptr;
    };
    for (const std::u16string_view preferred : choice.preferred) {
        if (const FontFace* face = preferred.empty() ? nullptr : faceOfClass(preferred)) return face->names.front();
    }
    const std::u16string matched = MatchFcFamily(config, choice.generic, choice.lang);
    if (const FontFace* face = matched.empty() ? nullptr : faceOfClass(matched)) return face->names.front();
    for (const FontFace& face : faces) {
        if (face.classBits & choice.classBit) return face.names.front();
    }
    return {};
}

FontCatalog FontconfigCatalog() {
    // This configuration is separate from fontconfig's current one and is owned here, hence the
    // destroy below once the roles, which still query it, are chosen.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    std::vector<FontFace> faces = ListFcFaces(config);
    std::array<std::u16string, kFontRoleCount> roles;
    for (size_t role = 0; role < kFontRoleCount; ++role) roles[role] = ChooseFcRoleFace(config, faces, kFcRoleChoices[role]);
    FcConfigDestroy(config);
    return FontCatalog(std::move(faces), roles);
}

}  // namespace

FontconfigFontService::FontconfigFontService() : CatalogFontService(FontconfigCatalog()) {}

}  // namespace plat
