/*
 * Collects the glyphs and texts shown in each face while pages are drawn, then writes the font
 * objects from them. PdfFonts keeps one PdfFont per face, and Use hands back the code and width to
 * show while marking the glyph. The faces are held by reference and read again in Write, so they
 * must outlive the fonts. Write belongs after the last Use, because the subset, the widths and the
 * text map come from what was marked.
 */
#include "platform/gfx/pdf/pdf_fonts.h"

#include <cmath>

#include "platform/gfx/glyph_face.h"
#include "platform/gfx/pdf/pdf_number.h"
#include "platform/gfx/pdf/to_unicode.h"
#include "platform/util/byte_order.h"

namespace plat::gfx::pdf {

namespace {

TableReader ReaderOf(const GlyphFace& face) {
    return [&face](uint32_t tag) { return face.Table(tag); };
}

// The six capitals that mark a cut-down font's name: from the font's number and the glyphs it
// keeps, so that fonts cut down to other glyphs (in this document or in one joined to it) are
// named apart.
std::string SubsetTag(int32_t number, const std::vector<bool>& used) {
    uint64_t hash = 14695981039346656037ull ^ static_cast<uint32_t>(number);
    for (uint32_t id = 0; id < used.size(); ++id) {
        if (!used[id]) continue;
        hash = (hash ^ id) * 1099511628211ull;
    }
    std::string tag(6, 'A');
    for (char& c : tag) {
        // Takes the hash's base 26 digits, lowest first: 27 would give BBAAAA.
        c = static_cast<char>('A' + hash % 26);
        hash /= 26;
    }
    return tag;
}

}  // namespace

PdfFont::PdfFont(const GlyphFace& face, uint32_t object, int32_t number)
    : face_(face), object_(object), number_(number), metrics_(ReadTrueTypeMetrics(ReaderOf(face))) {
    // Without metrics the vectors stay empty, so Has refuses every glyph and Use must not be
    // called.
    if (!metrics_) return;
    used_.assign(metrics_->glyphCount, false);
    widths_.assign(metrics_->glyphCount, 0);
    text_.resize(metrics_->glyphCount);
}

// The slower part of Use, for a glyph's first showing or a text it has not shown as its first. The
// caller must have checked Has, as the index is not tested here.
PdfFont::Shown PdfFont::Mark(uint32_t glyph, std::string_view utf8) {
    if (!used_[glyph]) {
        used_[glyph] = true;
        // Rounded to three decimals, so the width returned for placing text is the same one
        // written in the font: an advance of 0.5561523 em becomes 556.1523 and then 556.152.
        widths_[glyph] = std::round(std::fmin(1e6, std::fmax(-1e6, face_.Advance(glyph) * 1000)) * 1000) / 1000;
    }
    // A glyph first used without text still has an empty entry, so the first known text takes the
    // plain glyph id.
    if (text_[glyph].empty()) {
        text_[glyph] = utf8;
        return {glyph, widths_[glyph]};
    }
    const auto [entry, added] = sharedCodes_.try_emplace({glyph, std::string(utf8)}, 0);
    if (added) {
        // Shared codes follow the glyph ids without gaps: in a face of 1000 glyphs the first is
        // 1000 and the next 1001.
        const size_t code = used_.size() + sharedGlyphs_.size();
        // Two-byte codes only: past them the glyph shows its first text.
        if (code > 0xFFFF) {
            // The entry was added with code 0 as a placeholder; left in place, it would count as
            // found the next time and show glyph 0.
            sharedCodes_.erase(entry);
            return {glyph, widths_[glyph]};
        }
        entry->second = static_cast<uint32_t>(code);
        sharedGlyphs_.push_back(glyph);
    }
    return {entry->second, widths_[glyph]};
}

// Two bytes for each code, high byte first: the ids map to themselves, then each shared code maps
// to its glyph. With 1000 glyphs, code 1000 is read at byte 2000.
std::vector<uint8_t> PdfFont::CodeToGlyphMap() const {
    if (sharedGlyphs_.empty()) return {};
    std::vector<uint8_t> map;
    map.reserve(2 * (used_.size() + sharedGlyphs_.size()));
    BigEndianAppender out(map);
    for (uint32_t id = 0; id < used_.size(); ++id) out.Append(static_cast<uint16_t>(id));
    for (const uint32_t glyph : sharedGlyphs_) out.Append(static_cast<uint16_t>(glyph));
    return map;
}

std::string PdfFont::CidFont(const std::string& name, uint32_t descriptor, uint32_t cidToGid) const {
    std::string out = "<</Type/Font/Subtype/CIDFontType2/BaseFont/" + name +
                      "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor ";
    AppendInt(out, descriptor);
    // Reserve never returns 0, so 0 can stand for having no map stream, in which case codes are
    // glyph ids.
    if (cidToGid != 0) {
        out += " 0 R/CIDToGIDMap ";
        AppendInt(out, cidToGid);
        out += " 0 R/W[";
    } else {
        out += " 0 R/CIDToGIDMap/Identity/W[";
    }
    // Runs of consecutive glyphs share one entry: first id, then their widths.
    for (uint32_t id = 0; id < used_.size();) {
        if (!used_[id]) {
            ++id;
            continue;
        }
        AppendInt(out, id);
        out += '[';
        for (; id < used_.size() && used_[id]; ++id) {
            AppendReals(out, widths_[id]);
        }
        out.back() = ']';
    }
    // The shared codes are consecutive from the glyph count on, so a single run covers them, each
    // with the width of the glyph it shows.
    if (!sharedGlyphs_.empty()) {
        AppendInt(out, static_cast<int64_t>(used_.size()));
        out += '[';
        for (const uint32_t glyph : sharedGlyphs_) AppendReals(out, widths_[glyph]);
        out.back() = ']';
    }
    out += "]>>";
    return out;
}

std::string PdfFont::Descriptor(const std::string& name, uint32_t fontFile) const {
    const FaceMetrics& m = *metrics_;
    std::string out = "<</Type/FontDescriptor/FontName/" + name + "/Flags 4/FontBBox[";
    for (const int32_t v : {m.xMin, m.yMin, m.xMax, m.yMax}) {
        AppendInt(out, v);
        out += ' ';
    }
    out.back() = ']';
    out += "/ItalicAngle 0/Ascent ";
    AppendInt(out, m.ascent);
    out += "/Descent ";
    AppendInt(out, m.descent);
    // The cap height is given as the ascent, and the stem width is a constant rather than measured
    // from the face.
    out += "/CapHeight ";
    AppendInt(out, m.ascent);
    out += "/StemV 80/FontFile2 ";
    AppendInt(out, fontFile);
    out += " 0 R>>";
    return out;
}

void PdfFont::Write(PdfFile& file) const {
    // A face that cannot be embedded writes nothing. ResourceEntries leaves it out as well, and
    // its reserved number ends up listed as free.
    if (!metrics_) return;
    // All four numbers are reserved first because the objects name one another before they are
    // written.
    const uint32_t cid = file.Reserve(), descriptor = file.Reserve(), fontFile = file.Reserve(),
                   toUnicode = file.Reserve();
    const std::string name = SubsetTag(number_, used_) + "+" + face_.PostScriptName();
    std::string type0 = "<</Type/Font/Subtype/Type0/BaseFont/" + name + "/Encoding/Identity-H/DescendantFonts[";
    AppendInt(type0, cid);
    type0 += " 0 R]/ToUnicode ";
    AppendInt(type0, toUnicode);
    type0 += " 0 R>>";
    file.WriteObject(object_, type0);
    const std::vector<uint8_t> codeToGlyph = CodeToGlyphMap();
    const uint32_t cidToGid = codeToGlyph.empty() ? 0 : file.Reserve();
    if (cidToGid != 0) file.WriteStream(cidToGid, "", codeToGlyph);
    file.WriteObject(cid, CidFont(name, descriptor, cidToGid));
    file.WriteObject(descriptor, Descriptor(name, fontFile));
    // Shared codes need nothing extra here, since Mark sets used_ for the glyph itself before
    // giving it another code.
    const std::vector<uint8_t> subset = SubsetTrueType(ReaderOf(face_), used_);
    std::string entries = "/Length1 ";
    AppendInt(entries, static_cast<int64_t>(subset.size()));
    file.WriteStream(fontFile, entries, subset);
    std::map<uint32_t, std::string> textByCode;
    for (uint32_t id = 0; id < text_.size(); ++id)
        if (!text_[id].empty()) textByCode.emplace(id, text_[id]);
    // These cannot collide with the ids above, because they start at the glyph count.
    for (const auto& [shared, code] : sharedCodes_) textByCode.emplace(code, shared.second);
    file.WriteStream(toUnicode, "", ToUnicodeMap(textByCode));
}

PdfFont* PdfFonts::For(const GlyphFace* face, PdfFile& file) {
    if (!face) return nullptr;
    // Consecutive batches in one face skip the map lookup.
    if (face == lastFace_) return lastFont_;
    auto [entry, added] = byFace_.try_emplace(face, nullptr);
    if (added) {
        // The object number is reserved at first use and filled by Write, and resource numbers
        // count from 1 in the order of first use.
        fonts_.push_back(std::make_unique<PdfFont>(*face, file.Reserve(), static_cast<int32_t>(fonts_.size() + 1)));
        entry->second = fonts_.back().get();
    }
    lastFace_ = face;
    lastFont_ = entry->second;
    return lastFont_;
}

std::string PdfFonts::ResourceEntries() const {
    std::string out;
    for (const auto& font : fonts_)
        if (font->Embeddable()) AppendResourceEntry(out, 'F', font->Number(), font->Object());
    return out;
}

void PdfFonts::WriteAll(PdfFile& file) const {
    for (const auto& font : fonts_) font->Write(file);
}

}  // namespace plat::gfx::pdf
