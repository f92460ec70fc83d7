/*
 * Opens sample font files through FreeType and checks that a usable face comes back, or null for a
 * damaged file, a missing file or an index outside the faces.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/text/freetype_face.h"

namespace plat {
namespace {

TEST(FreeTypeFaceTest, OpensScalableFacesAndRefusesTheRest) {
    const std::string samples = KELTO_FONT_SAMPLES;
    const struct {
        const char* name;
        FontFileLocation file;
        bool opens;
    } cases[] = {
        {"a small face", {samples + "/horizontal-only.ttf", 0}, true},
        {"a cut-off file", {samples + "/truncated.ttf", 0}, false},
        {"no such file", {samples + "/missing.ttf", 0}, false},
        {"a negative index", {samples + "/horizontal-only.ttf", -1}, false},
        {"an index past the faces", {samples + "/horizontal-only.ttf", 5}, false},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<FreeTypeFace> face = FreeTypeFace::Open(c.file);
        EXPECT_EQ(face != nullptr, c.opens) << c.name;
        // A face that fails to open is already reported above, and the guard keeps that from
        // becoming a null access.
        if (face) {
            // FreeType sets units_per_EM to a meaningful value just for scalable faces.
            EXPECT_GT(face->Face()->units_per_EM, 0) << c.name;
        }
    }
}

}  // namespace
}  // namespace plat
