/*
 * Measures with the real font files: the font service names the file, FreeType reads it, and font
 * units are converted to 1024ths of the em. FaceKey and LoadFace make the same lookup, so the key
 * names the file that is loaded. A face without a file fails in FaceKey.
 */
#include "platform/text/measuring_freetype_service.h"

#include "platform/text/freetype_face.h"

#include FT_ADVANCES_H

#include <utility>

namespace plat {

namespace {

// The advances of one face; FaceMetrics calls ReadAdvance under its lock.
class FreeTypeFaceMetrics : public FaceMetrics {
public:
    // The face's measures, or null when the file cannot be read as a scalable face.
    static std::unique_ptr<FreeTypeFaceMetrics> Open(const FontFileLocation& file) {
        std::unique_ptr<FreeTypeFace> opened = FreeTypeFace::Open(file);
        if (!opened) return nullptr;
        const FT_Face face = opened->Face();
        auto metrics = std::unique_ptr<FreeTypeFaceMetrics>(new FreeTypeFaceMetrics(std::move(opened)));
        // FreeType counts the descender as negative below the baseline, so it is negated: -256
        // becomes a depth of 256 before scaling. The face pointer stays valid after the move,
        // which transfers only ownership.
        metrics->horizontalLine_ = {AdvanceIn1024ths(face->ascender, face->units_per_EM),
                                    AdvanceIn1024ths(-static_cast<int64_t>(face->descender), face->units_per_EM)};
        return metrics;
    }

    FontLineMetrics LineMetrics(TextDirection direction) const override {
        if (direction == TextDirection::kVertical) return {kHalfCell, kHalfCell};
        return horizontalLine_;
    }

protected:
    GlyphAdvance ReadAdvance(char32_t code) const override {
        const FT_Face face = face_->Face();
        const FT_UInt glyph = FT_Get_Char_Index(face, code);
        // Index 0 is FreeType's missing glyph, so the default GlyphAdvance is returned without
        // found being set here.
        if (glyph == 0) return {};
        GlyphAdvance advance;
        advance.found = true;
        // FT_LOAD_NO_SCALE gives advances in font units, so no character size has to be set on the
        // face and Read can scale by units_per_EM alone.
        advance.horizontal = Read(glyph, FT_LOAD_NO_SCALE);
        // A face without vertical metrics advances a whole cell per glyph in vertical lines.
        advance.vertical = FT_HAS_VERTICAL(face) ? Read(glyph, FT_LOAD_NO_SCALE | FT_LOAD_VERTICAL_LAYOUT)
                                                  : static_cast<int16_t>(kFullCell);
        return advance;
    }

private:
    explicit FreeTypeFaceMetrics(std::unique_ptr<FreeTypeFace> face) : face_(std::move(face)) {}

    int16_t Read(FT_UInt glyph, FT_Int32 flags) const {
        FT_Fixed advance = 0;
        if (FT_Get_Advance(face_->Face(), glyph, flags, &advance) != 0) return 0;
        return AdvanceIn1024ths(advance, face_->Face()->units_per_EM);
    }

    std::unique_ptr<FreeTypeFace> face_;
    FontLineMetrics horizontalLine_;
};

}  // namespace

bool FreeTypeMeasuringService::FaceKey(const FontDescription& resolved, std::string& key) const {
    FontFileLocation file;
    if (!Fonts().FindFontFile(resolved, file)) return false;
    // The faces of a collection share one path, so the index is needed to tell them apart.
    key = file.path + '\n' + std::to_string(file.index);
    return true;
}

std::shared_ptr<const FaceMetrics> FreeTypeMeasuringService::LoadFace(const FontDescription& resolved) {
    FontFileLocation file;
    if (!Fonts().FindFontFile(resolved, file)) return nullptr;
    return FreeTypeFaceMetrics::Open(file);
}

}  // namespace plat
