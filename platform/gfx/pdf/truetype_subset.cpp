/*
 * Reads a TrueType face's metrics and builds a smaller font file holding only the outlines in use.
 * Both entry points first check the required tables through one reader and give an empty result if
 * that fails. Subsetting marks the used glyphs and the components they refer to, then copies their
 * outlines into a new glyf table with a matching loca. Glyph ids stay as they were, so the other
 * tables can be copied unchanged, apart from two fields of head. The table directory and checksums
 * are made last, from the finished tables.
 */
#include "platform/gfx/pdf/truetype_subset.h"

#include <algorithm>
#include <array>

#include "platform/util/byte_order.h"

namespace plat::gfx::pdf {

namespace {

// These readers do not check the range themselves; callers compare sizes first.
uint16_t U16(std::span<const uint8_t> b, size_t at) { return LoadBig<uint16_t>(&b[at]); }
int16_t S16(std::span<const uint8_t> b, size_t at) { return LoadBig<int16_t>(&b[at]); }
uint32_t U32(std::span<const uint8_t> b, size_t at) { return LoadBig<uint32_t>(&b[at]); }

void Put16(std::vector<uint8_t>& out, size_t at, uint32_t v) { StoreBig(&out[at], static_cast<uint16_t>(v)); }
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) { StoreBig(&out[at], v); }

// The least sizes accepted, which cover every field read or patched here.
constexpr size_t kHeadSize = 54, kHheaSize = 36, kMaxpSize = 6;

// The head, hhea, maxp, loca and glyf tables, checked against each other.
struct GlyfFace {
    // Views of what the table reader returned, not copies, so that data must outlive this object.
    std::span<const uint8_t> head, hhea, maxp, loca, glyf;
    uint32_t glyphCount = 0;
    bool longLoca = false;

    static std::optional<GlyfFace> Read(const TableReader& tables) {
        GlyfFace f{tables(FourCharTag("head")), tables(FourCharTag("hhea")), tables(FourCharTag("maxp")),
                   tables(FourCharTag("loca")), tables(FourCharTag("glyf"))};
        if (f.head.size() < kHeadSize || f.hhea.size() < kHheaSize || f.maxp.size() < kMaxpSize || f.glyf.empty())
            return std::nullopt;
        // Thousandths divides by this value.
        if (U16(f.head, 18) == 0) return std::nullopt;  // units per em
        f.glyphCount = U16(f.maxp, 4);
        f.longLoca = S16(f.head, 50) == 1;
        // One entry more than there are glyphs, since a glyph ends where the next begins: 100
        // glyphs need 202 bytes in the short form.
        if (f.glyphCount == 0 || f.loca.size() < (size_t{f.glyphCount} + 1) * (f.longLoca ? 4 : 2)) return std::nullopt;
        return f;
    }

    // The bytes of a glyph's outline; empty for a glyph without one or with a damaged entry.
    std::span<const uint8_t> Glyph(uint32_t id) const {
        // The short form stores half the offset, so an entry of 50 means byte 100. The id must be
        // below glyphCount, as the end is read from the entry after it.
        const size_t start = longLoca ? U32(loca, id * 4) : size_t{U16(loca, id * 2)} * 2;
        const size_t end = longLoca ? U32(loca, id * 4 + 4) : size_t{U16(loca, id * 2 + 2)} * 2;
        if (start >= end || end > glyf.size()) return {};
        return glyf.subspan(start, end - start);
    }
};

// The glyphs a composite glyph is made of (none for a simple or damaged one).
template <typename Visit>
void ForEachComponent(std::span<const uint8_t> glyph, Visit&& visit) {
    // A negative contour count marks a composite; its component records follow the 10-byte header.
    if (glyph.size() < 10 || S16(glyph, 0) >= 0) return;
    constexpr uint16_t kWords = 0x1, kScale = 0x8, kMore = 0x20, kXYScale = 0x40, kTwoByTwo = 0x80;
    size_t at = 10;
    for (;;) {
        if (at + 4 > glyph.size()) return;
        const uint16_t flags = U16(glyph, at);
        visit(U16(glyph, at + 2));
        // Steps over the flags, the glyph index and the two arguments, which are words or bytes,
        // then over the optional scale. Flags 0x29 (words, one scale, more) make a record of 4 + 4
        // + 2 = 10 bytes.
        at += 4 + ((flags & kWords) ? 4 : 2);
        at += (flags & kScale) ? 2 : (flags & kXYScale) ? 4 : (flags & kTwoByTwo) ? 8 : 0;
        if (!(flags & kMore)) return;
    }
}

uint32_t Checksum(std::span<const uint8_t> bytes) {
    uint32_t sum = 0;
    size_t i = 0;
    // The sum wraps modulo 2^32, as the font format defines it.
    for (; i + 4 <= bytes.size(); i += 4) sum += U32(bytes, i);
    uint32_t last = 0;
    // The last one to three bytes count as a word padded with zeros: 12 34 adds 0x12340000.
    for (size_t k = 0; i + k < bytes.size(); ++k) last |= uint32_t{bytes[i + k]} << (24 - 8 * k);
    return sum + last;
}

int32_t Thousandths(int32_t units, uint32_t unitsPerEm) {
    // Multiplied in 64 bits and cut towards zero: 1536 units of a 2048-unit em give 750.
    return static_cast<int32_t>(int64_t{units} * 1000 / int64_t{unitsPerEm});
}

}  // namespace

std::optional<FaceMetrics> ReadTrueTypeMetrics(const TableReader& tables) {
    const auto face = GlyfFace::Read(tables);
    if (!face) return std::nullopt;
    const uint32_t em = U16(face->head, 18);
    FaceMetrics m;
    m.glyphCount = face->glyphCount;
    m.xMin = Thousandths(S16(face->head, 36), em);
    m.yMin = Thousandths(S16(face->head, 38), em);
    m.xMax = Thousandths(S16(face->head, 40), em);
    m.yMax = Thousandths(S16(face->head, 42), em);
    m.ascent = Thousandths(S16(face->hhea, 4), em);
    m.descent = Thousandths(S16(face->hhea, 6), em);
    return m;
}

std::vector<uint8_t> SubsetTrueType(const TableReader& tables, const std::vector<bool>& used) {
    const auto face = GlyfFace::Read(tables);
    if (!face) return {};
    const uint32_t count = face->glyphCount;
    // The glyphs kept: those used and, through a worklist, their components (each glyph once).
    std::vector<bool> kept(count, false);
    std::vector<uint32_t> work;
    // Marks a glyph before queueing it, so composites that refer to each other cannot loop, and
    // ignores component ids outside the face.
    const auto keep = [&](uint32_t id) {
        if (id < count && !kept[id]) {
            kept[id] = true;
            work.push_back(id);
        }
    };
    keep(0);  // the missing glyph
    // `used` may be shorter or longer than the glyph count; only the common range is read.
    for (uint32_t id = 0; id < std::min<size_t>(count, used.size()); ++id)
        if (used[id]) keep(id);
    while (!work.empty()) {
        const uint32_t id = work.back();
        work.pop_back();
        ForEachComponent(face->Glyph(id), keep);
    }

    std::vector<uint8_t> glyf, loca;
    loca.reserve((size_t{count} + 1) * 4);
    BigEndianAppender locaOut(loca);
    // Outlines of a sound face do not overlap, so the kept ones fit in glyf's own size (with their
    // padding); loca entries that share bytes cannot make the copy larger than that.
    const size_t limit = face->glyf.size() + 4 * size_t{count};
    for (uint32_t id = 0; id < count; ++id) {
        // Every glyph gets an entry, kept or not. One left out starts and ends at the same offset,
        // which means no outline, and the ids after it do not shift.
        locaOut.Append(static_cast<uint32_t>(glyf.size()));
        if (!kept[id]) continue;
        const auto outline = face->Glyph(id);
        // Allows for up to 3 bytes of padding; an outline that would pass the limit is left empty.
        if (glyf.size() + outline.size() + 3 > limit) continue;
        glyf.insert(glyf.end(), outline.begin(), outline.end());
        // Rounds up to a multiple of 4: 13 bytes become 16.
        glyf.resize((glyf.size() + 3) & ~size_t{3});
    }
    // The closing entry, which gives the last glyph its end.
    locaOut.Append(static_cast<uint32_t>(glyf.size()));
    std::vector<uint8_t> head(face->head.begin(), face->head.end());
    // Must be zero while the checksums of head and of the whole file are taken.
    Put32(head, 8, 0);   // checksum adjustment, set below
    Put16(head, 50, 1);  // long loca

    struct Table {
        uint32_t tag;
        std::span<const uint8_t> bytes;
    };
    // The entries only view `glyf`, `head` and `loca`, so those vectors must not change from here
    // on.
    std::vector<Table> out = {{FourCharTag("cvt "), tables(FourCharTag("cvt "))},
                              {FourCharTag("fpgm"), tables(FourCharTag("fpgm"))},
                              {FourCharTag("glyf"), glyf},
                              {FourCharTag("head"), head},
                              {FourCharTag("hhea"), face->hhea},
                              {FourCharTag("hmtx"), tables(FourCharTag("hmtx"))},
                              {FourCharTag("loca"), loca},
                              {FourCharTag("maxp"), face->maxp},
                              {FourCharTag("prep"), tables(FourCharTag("prep"))}};
    // The tables that are not required may be missing and then get no directory entry.
    std::erase_if(out, [](const Table& t) { return t.bytes.empty(); });  // already sorted by tag
    const auto tableCount = static_cast<uint16_t>(out.size());
    // Finds the largest power of two within the table count for the header's search fields: 9
    // tables give 8 and 3, hence 128, 3 and 16 below.
    uint16_t power = 1, log2 = 0;
    while (power * 2 <= tableCount) power *= 2, ++log2;
    std::vector<uint8_t> file(12 + 16 * size_t{tableCount});
    Put32(file, 0, 0x00010000);
    Put16(file, 4, tableCount);
    Put16(file, 6, power * 16u);
    Put16(file, 8, log2);
    Put16(file, 10, tableCount * 16u - power * 16u);
    size_t headAt = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        // The directory's size is a multiple of 4 and each table is padded, so every table starts
        // on a 4-byte boundary.
        const size_t entry = 12 + 16 * i, at = file.size();
        if (out[i].tag == FourCharTag("head")) headAt = at;
        Put32(file, entry, out[i].tag);
        Put32(file, entry + 4, Checksum(out[i].bytes));
        Put32(file, entry + 8, static_cast<uint32_t>(at));
        // The length leaves out the padding added below.
        Put32(file, entry + 12, static_cast<uint32_t>(out[i].bytes.size()));
        file.insert(file.end(), out[i].bytes.begin(), out[i].bytes.end());
        file.resize((file.size() + 3) & ~size_t{3});
    }
    // With this value stored, the checksum of the whole file comes to 0xB1B0AFBA. Read has made
    // sure that head is present, so headAt was set in the loop.
    Put32(file, headAt + 8, 0xB1B0AFBA - Checksum(file));
    return file;
}

}  // namespace plat::gfx::pdf
