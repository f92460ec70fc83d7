#pragma once
// The font service over a catalogue of faces. The fixed-metrics and the fontconfig services
// differ only in where their catalogue comes from.

#include <utility>

#include "platform/text/font_catalog.h"
#include "platform/text/font_service.h"

namespace plat {

class CatalogFontService : public FontService {
public:
    explicit CatalogFontService(FontCatalog catalog) : catalog_(std::move(catalog)) {}

    [[nodiscard]] bool NormalizeFont(const FontDescription& requested, FontDescription& normalized) const override;
    [[nodiscard]] bool QueryFont(std::u16string_view name, uint32_t styleClass, FontDescription& out) const override;
    std::vector<FontDescription> InstalledFonts(uint32_t filter) const override;
    FontDescription DefaultDescription(DefaultFont which) const override;
    std::u16string DefaultFaceName(FontScript script) const override;
    [[nodiscard]] bool ExternalCharFont(int32_t kind, std::u16string_view name, FontDescription& out) const override;
    [[nodiscard]] bool FindFontFile(const FontDescription& requested, FontFileLocation& out) const override;

private:
    // The face of a name and the face name that descriptions of it carry: the face's own
    // name, or the given name when it is a well-known name that the face stands in for.
    const FontFace* ResolveFace(std::u16string_view name, std::u16string_view& describedName) const;
    // The face of a requested description and the style that draws it, as NormalizeFont
    // resolves them; null when no face has the name.
    const FontFace* ResolveDescription(const FontDescription& requested, std::u16string_view& faceName,
                                       FontEmphasisMatch& match) const;

    FontCatalog catalog_;
};

}  // namespace plat
