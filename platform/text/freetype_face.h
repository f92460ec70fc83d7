#pragma once
// One face of a font file read by FreeType, with a FreeType library of its own so that no two
// faces share FreeType state: each face is used under its user's own lock (the measuring
// service's, or the drawing library's). The measuring faces and the drawing faces both open
// their files here.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>

#include "platform/text/font_service.h"

namespace plat {

class FreeTypeFace {
public:
    // The face at the file's index; null when the file is missing or damaged, the index is
    // negative, or the face is not scalable, has no em size or no character map.
    static std::unique_ptr<FreeTypeFace> Open(const FontFileLocation& file);

    ~FreeTypeFace();
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;

    FT_Face Face() const { return face_; }

private:
    FreeTypeFace() = default;

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

}  // namespace plat
