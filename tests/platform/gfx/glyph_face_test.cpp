#include "platform/gfx/glyph_face.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace plat::gfx {
namespace {

std::shared_ptr<const GlyphFace> FaceOf(std::u16string face) {
    Font font;
    font.face = std::move(face);
    font.height = 16;
    return GlyphFace::ForFont(font);
}

// Lookups are remembered per face: asking again, after keys that share the remembered places
// (codes and glyphs 2,048 apart among them), must give the first answers.
TEST(GlyphFaceTest, RepeatedLookupsGiveTheFirstAnswers) {
    const auto face = FaceOf(u"IPAPGothic");
    ASSERT_NE(face, nullptr);
    constexpr char32_t kFirstCode = 0x4E00;
    constexpr uint32_t kCount = 3 * 2048;
    std::vector<uint32_t> glyphs(kCount);
    std::vector<double> advances(kCount);
    for (uint32_t i = 0; i < kCount; ++i) {
        glyphs[i] = face->Glyph(kFirstCode + i, false);
        advances[i] = face->Advance(i);
    }
    for (uint32_t i = kCount; i-- > 0;) {
        ASSERT_EQ(face->Glyph(kFirstCode + i, false), glyphs[i]) << i;
        ASSERT_EQ(face->Advance(i), advances[i]) << i;
    }
    // The answers are the face's own: distinct glyphs for the ideographs it has, varied advances.
    EXPECT_GT(std::set<uint32_t>(glyphs.begin(), glyphs.end()).size(), kCount / 4);
    EXPECT_GT(std::set<double>(advances.begin(), advances.end()).size(), 10u);
}

// A glyph maps back to a character only when the character map leads from no smaller code to it:
// what a PDF reader finds for a glyph written without its text.
TEST(GlyphFaceTest, AGlyphMapsBackOnlyToItsSmallestCode) {
    const auto face = FaceOf(u"IPAMincho");
    ASSERT_NE(face, nullptr);
    const uint32_t ideograph = face->Glyph(U'文', false);
    ASSERT_NE(ideograph, 0u);
    EXPECT_TRUE(face->MapsBackTo(ideograph, U'文'));
    EXPECT_FALSE(face->MapsBackTo(ideograph, U'字'));
    EXPECT_FALSE(face->MapsBackTo(0, U'文'));
    EXPECT_FALSE(face->MapsBackTo(ideograph, 0x2000B));  // above the basic plane: never
    // The upright alternate of a vertical comma has no code of its own.
    const uint32_t upright = face->Glyph(U'、', true);
    ASSERT_NE(upright, face->Glyph(U'、', false));
    EXPECT_FALSE(face->MapsBackTo(upright, U'、'));
    // Codes that share a glyph (two dashes, the wave dash and the full-width tilde): only the
    // smaller maps back.
    for (const auto& [smaller, larger] : {std::pair{U'\u2014', U'\u2015'}, {U'\u301C', U'\uFF5E'}}) {
        const uint32_t shared = face->Glyph(larger, false);
        ASSERT_EQ(face->Glyph(smaller, false), shared);
        EXPECT_TRUE(face->MapsBackTo(shared, smaller));
        EXPECT_FALSE(face->MapsBackTo(shared, larger));
    }
}

}  // namespace
}  // namespace plat::gfx
