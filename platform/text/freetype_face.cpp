/*
 * Opens a font file with a private FreeType library, and the object owns whatever Open has
 * reached, so every early return releases it through the destructor.
 */
#include "platform/text/freetype_face.h"

namespace plat {

std::unique_ptr<FreeTypeFace> FreeTypeFace::Open(const FontFileLocation& file) {
    if (file.index < 0) return nullptr;
    auto opened = std::unique_ptr<FreeTypeFace>(new FreeTypeFace());
    if (FT_Init_FreeType(&opened->library_) != 0) {
        opened->library_ = nullptr;
        return nullptr;
    }
    if (FT_New_Face(opened->library_, file.path.c_str(), file.index, &opened->face_) != 0) {
        opened->face_ = nullptr;
        return nullptr;
    }
    const FT_Face face = opened->face_;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0 || face->charmap == nullptr) return nullptr;
    return opened;
}

FreeTypeFace::~FreeTypeFace() {
    // The face goes first, because FT_Done_FreeType also destroys the library's remaining faces.
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
}

}  // namespace plat
