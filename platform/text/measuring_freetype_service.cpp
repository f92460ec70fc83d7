#include "platform/text/measuring_freetype_service.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>

namespace plat {

namespace {

// One face of a font file with a FreeType library of its own, so that faces never share
// FreeType state; FaceMetrics calls ReadAdvance under its lock.
class FreeTypeFaceMetrics : public FaceMetrics {
public:
    ~FreeTypeFaceMetrics() override {
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }

    // The face, or null when the file cannot be read as a scalable face.
    static std::unique_ptr<FreeTypeFaceMetrics> Open(const FontFileLocation& file) {
        auto metrics = std::unique_ptr<FreeTypeFaceMetrics>(new FreeTypeFaceMetrics());
        if (FT_Init_FreeType(&metrics->library_) != 0) {
            metrics->library_ = nullptr;
            return nullptr;
        }
        if (file.index < 0 || FT_New_Face(metrics->library_, file.path.c_str(), file.index, &metrics->face_) != 0) {
            metrics->face_ = nullptr;
            return nullptr;
        }
        const FT_Face face = metrics->face_;
        if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0 || face->charmap == nullptr) return nullptr;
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
        const FT_UInt glyph = FT_Get_Char_Index(face_, code);
        if (glyph == 0) return {};
        GlyphAdvance advance;
        advance.found = true;
        advance.horizontal = Read(glyph, FT_LOAD_NO_SCALE);
        advance.vertical = FT_HAS_VERTICAL(face_) ? Read(glyph, FT_LOAD_NO_SCALE | FT_LOAD_VERTICAL_LAYOUT)
                                                  : static_cast<int16_t>(kFullCell);
        return advance;
    }

private:
    FreeTypeFaceMetrics() = default;

    int16_t Read(FT_UInt glyph, FT_Int32 flags) const {
        FT_Fixed advance = 0;
        if (FT_Get_Advance(face_, glyph, flags, &advance) != 0) return 0;
        return AdvanceIn1024ths(advance, face_->units_per_EM);
    }

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    FontLineMetrics horizontalLine_;
};

}  // namespace

bool FreeTypeMeasuringService::FaceKey(const FontDescription& resolved, std::string& key) const {
    FontFileLocation file;
    if (!Fonts().FindFontFile(resolved, file)) return false;
    key = file.path + '\n' + std::to_string(file.index);
    return true;
}

std::shared_ptr<const FaceMetrics> FreeTypeMeasuringService::LoadFace(const FontDescription& resolved) {
    FontFileLocation file;
    if (!Fonts().FindFontFile(resolved, file)) return nullptr;
    return FreeTypeFaceMetrics::Open(file);
}

}  // namespace plat
