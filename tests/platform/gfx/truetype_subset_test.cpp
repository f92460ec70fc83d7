// Cutting a TrueType face down for a PDF: the glyphs used (and their components) keep their
// outlines under their own ids, the rest are emptied, and damaged tables never make the copy
// read outside them or grow past the face's own size.

#include "platform/gfx/pdf/truetype_subset.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <optional>
#include <vector>

#include "platform/gfx/glyph_face.h"
#include "platform/util/byte_order.h"

namespace plat::gfx::pdf {
namespace {

uint32_t Read32(std::span<const uint8_t> b, size_t at) { return LoadBig<uint32_t>(&b[at]); }

// A table of a font file made by SubsetTrueType, found through its table directory.
std::span<const uint8_t> TableOf(std::span<const uint8_t> file, uint32_t tag) {
    const size_t count = size_t{file[4]} << 8 | file[5];
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = 12 + 16 * i;
        if (Read32(file, entry) != tag) continue;
        const size_t offset = Read32(file, entry + 8), length = Read32(file, entry + 12);
        if (offset + length > file.size()) return {};
        return file.subspan(offset, length);
    }
    return {};
}

// The outline bytes of each glyph of a subset (long loca).
std::vector<size_t> GlyphSizes(std::span<const uint8_t> file) {
    const auto loca = TableOf(file, FourCharTag("loca"));
    std::vector<size_t> sizes;
    for (size_t at = 4; at + 4 <= loca.size(); at += 4) sizes.push_back(Read32(loca, at) - Read32(loca, at - 4));
    return sizes;
}

// A small face built table by table: long loca over the given outlines.
struct HandMadeFace {
    std::map<uint32_t, std::vector<uint8_t>> tables;

    explicit HandMadeFace(const std::vector<std::vector<uint8_t>>& outlines) {
        std::vector<uint8_t> head(54, 0), hhea(36, 0), maxp(6, 0), loca, glyf;
        head[18] = 0x03, head[19] = 0xE8;  // 1000 units per em
        head[51] = 1;                      // long loca
        maxp[4] = static_cast<uint8_t>(outlines.size() >> 8), maxp[5] = static_cast<uint8_t>(outlines.size());
        BigEndianAppender locaOut(loca);
        for (const auto& outline : outlines) {
            locaOut.Append(static_cast<uint32_t>(glyf.size()));
            glyf.insert(glyf.end(), outline.begin(), outline.end());
        }
        locaOut.Append(static_cast<uint32_t>(glyf.size()));
        tables = {{FourCharTag("head"), head}, {FourCharTag("hhea"), hhea},
                  {FourCharTag("maxp"), maxp}, {FourCharTag("loca"), loca},
                  {FourCharTag("glyf"), glyf}};
    }
    TableReader Reader() const {
        return [this](uint32_t tag) -> std::span<const uint8_t> {
            const auto found = tables.find(tag);
            return found == tables.end() ? std::span<const uint8_t>{} : std::span<const uint8_t>(found->second);
        };
    }
};

// A simple glyph of n bytes (one contour), and a composite one of the given components.
std::vector<uint8_t> Simple(size_t n) {
    std::vector<uint8_t> g(n, 0x11);
    g[0] = 0, g[1] = 1;
    return g;
}
std::vector<uint8_t> Composite(std::vector<uint16_t> components) {
    std::vector<uint8_t> g = {0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0};
    for (size_t i = 0; i < components.size(); ++i) {
        const uint16_t flags = i + 1 < components.size() ? 0x20 : 0;  // more components follow
        for (const uint16_t v : {flags, components[i]}) g.insert(g.end(), {uint8_t(v >> 8), uint8_t(v)});
        g.insert(g.end(), {0, 0});  // byte arguments
    }
    return g;
}

TEST(TrueTypeSubsetTest, UsedGlyphsAndTheirComponentsKeepTheirOutlines) {
    // Glyph 3 is made of 1 and of itself (a loop a damaged face may hold); 4 is never used.
    const HandMadeFace face({Simple(12), Simple(16), Simple(20), Composite({1, 3}), Simple(24)});
    const std::vector<uint8_t> file = SubsetTrueType(face.Reader(), {false, false, false, true});
    ASSERT_FALSE(file.empty());
    const std::vector<size_t> sizes = GlyphSizes(file);
    ASSERT_EQ(sizes.size(), 5u) << "every glyph keeps its id";
    EXPECT_EQ(sizes[0], 12u) << "the missing glyph is always kept";
    EXPECT_EQ(sizes[1], 16u) << "a component of a used glyph";
    EXPECT_EQ(sizes[2], 0u);
    EXPECT_GT(sizes[3], 0u);
    EXPECT_EQ(sizes[4], 0u);
    const auto head = TableOf(file, FourCharTag("head"));
    ASSERT_EQ(head.size(), 54u);
    EXPECT_EQ(head[51], 1) << "long loca";
    // The whole file sums to the magic number once its adjustment is in place.
    uint32_t sum = 0;
    for (size_t at = 0; at + 4 <= file.size(); at += 4) sum += Read32(file, at);
    EXPECT_EQ(sum, 0xB1B0AFBAu);
}

TEST(TrueTypeSubsetTest, DamagedTablesGiveNoFileOrEmptyGlyphs) {
    const std::vector<bool> all(8, true);
    {
        HandMadeFace face({Simple(12), Simple(16)});
        face.tables[FourCharTag("loca")].resize(8);  // one entry short
        EXPECT_FALSE(ReadTrueTypeMetrics(face.Reader()));
        EXPECT_TRUE(SubsetTrueType(face.Reader(), all).empty());
    }
    for (const uint32_t missing : {FourCharTag("head"), FourCharTag("glyf"), FourCharTag("maxp")}) {
        HandMadeFace face({Simple(12)});
        face.tables.erase(missing);
        EXPECT_TRUE(SubsetTrueType(face.Reader(), all).empty()) << missing;
    }
    {
        // Glyph 1 ends past glyf, glyph 2 runs backwards: both kept empty.
        HandMadeFace face({Simple(12), Simple(16), Simple(20)});
        auto& loca = face.tables[FourCharTag("loca")];
        loca[11] = 0xFF;   // glyph 1's end (glyph 2's start) far past glyf
        const std::vector<uint8_t> file = SubsetTrueType(face.Reader(), all);
        ASSERT_FALSE(file.empty());
        EXPECT_EQ(GlyphSizes(file), (std::vector<size_t>{12, 0, 0}));
    }
    {
        // Every entry spans the whole glyf table: the copy stays within glyf's own size.
        HandMadeFace face(std::vector<std::vector<uint8_t>>(200, std::vector<uint8_t>{}));
        face.tables[FourCharTag("glyf")] = Simple(4000);
        auto& loca = face.tables[FourCharTag("loca")];
        for (size_t at = 4; at < loca.size(); at += 8) loca[at + 2] = 0x0F, loca[at + 3] = 0xA0;
        const std::vector<uint8_t> file = SubsetTrueType(face.Reader(), std::vector<bool>(200, true));
        ASSERT_FALSE(file.empty());
        EXPECT_LE(TableOf(file, FourCharTag("glyf")).size(), 4000u + 4 * 200);
    }
}

// A real face: FreeType reads the cut-down file, finds the used glyph's outline under its id and
// none for another.
TEST(TrueTypeSubsetTest, FreeTypeReadsTheSubsetOfARealFace) {
    Font font;
    font.face = u"IPAMincho";
    font.height = 16;
    const auto face = GlyphFace::ForFont(font);
    ASSERT_NE(face, nullptr);
    const uint32_t used = face->Glyph(U'文', false), unused = face->Glyph(U'字', false);
    ASSERT_NE(used, 0u);
    std::vector<bool> marks(used + 1, false);
    marks[used] = true;
    const std::vector<uint8_t> file = SubsetTrueType([&](uint32_t tag) { return face->Table(tag); }, marks);
    ASSERT_FALSE(file.empty());
    EXPECT_LT(file.size(), face->Table(FourCharTag("glyf")).size() / 4);

    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face ft = nullptr;
    ASSERT_EQ(FT_New_Memory_Face(library, file.data(), static_cast<FT_Long>(file.size()), 0, &ft), 0);
    const auto points = [&](uint32_t glyph) {
        return FT_Load_Glyph(ft, glyph, FT_LOAD_NO_SCALE) == 0 ? ft->glyph->outline.n_points : -1;
    };
    EXPECT_GT(points(used), 0);
    EXPECT_EQ(points(unused), 0);
    FT_Done_Face(ft);
    FT_Done_FreeType(library);
}

}  // namespace
}  // namespace plat::gfx::pdf
