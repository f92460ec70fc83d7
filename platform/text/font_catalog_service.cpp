/*
 * Answers font queries by resolving a name to a catalogue face, choosing a style or emphasis of
 * it, and writing both into a FontDescription. NormalizeFont and FindFontFile share
 * ResolveDescription, so the file found belongs to the style that the normalized description
 * shows. The views and pointers passed between the helpers refer to the catalogue or to the
 * caller's name, and are used up before each query returns.
 */
#include "platform/text/font_catalog_service.h"

#include <algorithm>

namespace plat {

namespace {

void ApplyFace(const FontFace& face, std::u16string_view faceName, FontDescription& description) {
    description.SetFaceName(faceName);
    description.charSet = face.charSet;
    description.pitchAndFamily = face.pitchAndFamily;
    description.classBits = face.classBits;
}

void ApplyEmphasis(const FontEmphasisMatch& match, FontDescription& description) {
    description.SetStyleName(match.styleName);
    description.weight = std::max(description.weight, match.weight);
    description.italic = match.italic ? 1 : 0;
    // NormalizeFont passes a copy of the request, which may still carry simulation flags from an
    // earlier match; they are cleared before the new ones are set.
    description.flags &= ~(font_flag::kSimulatedBold | font_flag::kSimulatedItalic);
    if (match.simulatedBold) description.flags |= font_flag::kSimulatedBold;
    if (match.simulatedItalic) description.flags |= font_flag::kSimulatedItalic;
}

FontDescription DescribeFace(const FontFace& face, std::u16string_view faceName, const FontEmphasisMatch& match) {
    FontDescription description;
    ApplyFace(face, faceName, description);
    ApplyEmphasis(match, description);
    return description;
}

// Describes a style exactly as it is, with nothing simulated. The match points into the style,
// which must outlive it.
FontEmphasisMatch MatchOfStyle(const FontFaceStyle& style) {
    return {style.name, style.weight, style.italic, false, false, &style};
}

}  // namespace

// An installed face wins over a substitute. An alias is described by the face's first name, while
// a substituted name is kept as asked. describedName may view the name argument, and it is set
// even when the result is null.
const FontFace* CatalogFontService::ResolveFace(std::u16string_view name, std::u16string_view& describedName) const {
    if (const FontFace* face = catalog_.FindFace(name)) {
        describedName = face->names.front();
        return face;
    }
    describedName = name;
    return catalog_.FindSubstitute(name);
}

const FontFace* CatalogFontService::ResolveDescription(const FontDescription& requested, std::u16string_view& faceName,
                                                       FontEmphasisMatch& match) const {
    const FontFace* face = ResolveFace(requested.FaceName(), faceName);
    if (!face) return nullptr;
    // The named style stands unless weight or italic ask for an emphasis that it lacks.
    const bool named = !requested.StyleName().empty() && FontCatalog::MatchStyleName(*face, requested.StyleName(), match);
    // Bold and italic add up from the request and the named style. A style name of "Bold" with
    // italic set gives bold and italic; the named match is not italic, so MatchEmphasis is asked
    // for bold italic instead.
    const bool bold = requested.weight >= kBoldThreshold || (named && match.weight >= kBoldThreshold);
    const bool italic = requested.italic != 0 || (named && match.italic);
    if (!named || bold != (match.weight >= kBoldThreshold) || italic != match.italic) {
        match = FontCatalog::MatchEmphasis(*face, bold, italic);
    }
    return face;
}

bool CatalogFontService::NormalizeFont(const FontDescription& requested, FontDescription& normalized) const {
    std::u16string_view faceName;
    FontEmphasisMatch match;
    const FontFace* face = ResolveDescription(requested, faceName, match);
    if (!face) return false;
    // Fields that neither helper writes carry over from the request. Working on a copy leaves
    // normalized untouched on failure and lets it be the same object as requested.
    FontDescription result = requested;
    ApplyFace(*face, faceName, result);
    ApplyEmphasis(match, result);
    normalized = result;
    return true;
}

bool CatalogFontService::FindFontFile(const FontDescription& requested, FontFileLocation& out) const {
    std::u16string_view faceName;
    FontEmphasisMatch match;
    const FontFace* face = ResolveDescription(requested, faceName, match);
    // Built-in faces have no file and fail here. For a simulated emphasis the file is that of the
    // base style, so the caller still has to apply the simulation.
    if (!face || !match.drawnBy || match.drawnBy->file.empty()) return false;
    out = {match.drawnBy->file, match.drawnBy->fileIndex};
    return true;
}

bool CatalogFontService::QueryFont(std::u16string_view name, uint32_t styleClass, FontDescription& out) const {
    // Any bit outside the known emphases is refused.
    if ((styleClass & ~font_style_class::kAllEmphasis) != 0) return false;
    const FontKeyParts parts = SplitFontKey(name);
    std::u16string_view faceName;
    const FontFace* face = ResolveFace(parts.face, faceName);
    if (!face) return false;
    FontEmphasisMatch match;
    // Only kAsNamed reads the style part of the key, where an empty part means regular and an
    // unknown one fails. Otherwise the bold and italic bits decide and the style part is ignored.
    if (styleClass == font_style_class::kAsNamed) {
        if (!FontCatalog::MatchStyleName(*face, parts.style, match)) return false;
    } else {
        match = FontCatalog::MatchEmphasis(*face, (styleClass & font_style_class::kBold) != 0,
                                           (styleClass & font_style_class::kItalic) != 0);
    }
    out = DescribeFace(*face, faceName, match);
    return true;
}

std::vector<FontDescription> CatalogFontService::InstalledFonts(uint32_t filter) const {
    // With neither script bit set every face is selected; with both, a face of either script is.
    const uint32_t scripts = filter & (font_filter::kRomanFaces | font_filter::kJapaneseFaces);
    std::vector<FontDescription> fonts;
    for (const FontFace& face : catalog_.Faces()) {
        const bool selected = scripts == 0 ||
                              ((filter & font_filter::kJapaneseFaces) && (face.classBits & font_class::kJapanese)) ||
                              ((filter & font_filter::kRomanFaces) && (face.classBits & font_class::kRoman));
        if (!selected) continue;
        if (filter & font_filter::kRegularOnly) {
            // One entry per face, even for a face without a plain regular style, since
            // MatchEmphasis then falls back on another one.
            fonts.push_back(DescribeFace(face, face.names.front(), FontCatalog::MatchEmphasis(face, false, false)));
            continue;
        }
        for (const FontFaceStyle& style : face.styles) {
            fonts.push_back(DescribeFace(face, face.names.front(), MatchOfStyle(style)));
        }
    }
    return fonts;
}

FontDescription CatalogFontService::DefaultDescription(DefaultFont which) const {
    const FontFace* face = catalog_.FaceForRole(which == DefaultFont::kA ? FontRole::kJapaneseSans : FontRole::kJapaneseSerif);
    if (face) return DescribeFace(*face, face->names.front(), FontCatalog::MatchEmphasis(*face, false, false));
    // Without a face for the role, the description still carries a regular weight and style and
    // the Japanese character set, but no face name is set.
    FontDescription description;
    description.weight = kRegularWeight;
    description.charSet = kShiftJisCharSet;
    description.classBits = font_class::kJapanese;
    description.SetStyleName(kRegularStyleName);
    return description;
}

// Empty when the role has no face.
std::u16string CatalogFontService::DefaultFaceName(FontScript script) const {
    const FontFace* face = catalog_.FaceForRole(script == FontScript::kJapanese ? FontRole::kJapaneseSerif : FontRole::kRomanSerif);
    return face ? face->names.front() : std::u16string{};
}

// Kinds 0 and 1 are treated alike. A face name takes precedence over a file name, and well-known
// substitute names are not consulted.
bool CatalogFontService::ExternalCharFont(int32_t kind, std::u16string_view name, FontDescription& out) const {
    if (kind != 0 && kind != 1) return false;
    const FontFace* face = catalog_.FindFace(name);
    if (!face) face = catalog_.FindByFileStem(name);
    if (!face) return false;
    out = DescribeFace(*face, face->names.front(), FontCatalog::MatchEmphasis(*face, false, false));
    return true;
}

}  // namespace plat
