/*
 * Turns a font request into a face that cairo draws and HarfBuzz measures, both from the same font
 * file, and answers questions about its glyphs. ForFont finds the file through the font services
 * and has Load open it once per file and style; later requests are met from process-wide lists.
 * The lookups on a loaded face fill their caches on first use, behind a mutex, a once flag or
 * atomics, so that threads can share one face.
 */
#include "platform/gfx/glyph_face.h"

#include <cairo-ft.h>
#include <hb-ot.h>
#include <hb.h>

#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/text/font_service.h"
#include "platform/text/freetype_face.h"

namespace plat::gfx {

namespace {

// Cairo tells user data apart by the key's address; its content does not matter.
cairo_user_data_key_t kGlyphFreeTypeKey;

// The FreeType face, released with the cairo face that draws it.
void ReleaseGlyphFreeType(void* face) { delete static_cast<FreeTypeFace*>(face); }

// Tries the current font service, then the machine's, then the machine's default face with the
// same weight, slant and charset. An unknown name therefore fails only when the default cannot be
// found either.
bool FindGlyphFile(const Font& font, FontFileLocation& file) {
    FontDescription wanted;
    wanted.SetFaceName(PlainFaceName(font));
    wanted.weight = font.weight;
    wanted.italic = font.italic ? 1 : 0;
    wanted.charSet = font.charset;
    if (CurrentFontService().FindFontFile(wanted, file)) return true;
    if (MachineFontService().FindFontFile(wanted, file)) return true;
    wanted.SetFaceName(MachineFontService().DefaultDescription(DefaultFont::kB).FaceName());
    return MachineFontService().FindFontFile(wanted, file);
}

}  // namespace

struct GlyphFace::Parts {
    // A lock-free direct-mapped memo of one lookup of a face, shared by the threads that draw with
    // it: each slot holds its key (plus one, so that 0 is empty) above the 32-bit answer. A lost
    // race only costs one more lookup.
    class LookupMemo {
    public:
        template <typename Lookup>
        uint32_t Find(uint32_t key, Lookup&& lookup) {
            // Keys 2048 apart share a slot and push each other out: codes 0x4E00 and 0x5600 both
            // fall on slot 1536. The tag comparison keeps one from getting the other's answer.
            std::atomic<uint64_t>& slot = slots_[key % kSlots];
            const uint64_t tagged = (uint64_t{key} + 1) << 32;
            // Relaxed order is enough because key and answer travel in one 64-bit value, so a
            // reader cannot see the key of one store with the answer of another.
            const uint64_t held = slot.load(std::memory_order_relaxed);
            if ((held & ~uint64_t{0xFFFFFFFF}) == tagged) return static_cast<uint32_t>(held);
            const uint32_t answer = lookup();
            slot.store(tagged | answer, std::memory_order_relaxed);
            return answer;
        }

    private:
        static constexpr size_t kSlots = 2048;
        std::array<std::atomic<uint64_t>, kSlots> slots_{};
    };

    hb_face_t* face = nullptr;
    hb_font_t* font = nullptr;
    unsigned int unitsPerEm = 1000;
    // Guards upright and tables. The memos and firstCodes have synchronisation of their own.
    mutable std::mutex mutex;
    mutable std::unordered_map<char32_t, uint32_t> upright;
    mutable LookupMemo nominal;   // code -> glyph
    mutable LookupMemo advances;  // glyph -> advance in font units
    // Each glyph's smallest basic-plane code (0: none), made at the first question.
    mutable std::once_flag firstCodesOnce;
    mutable std::atomic<bool> firstCodesMade{false};
    mutable std::vector<char16_t> firstCodes;
    // The tables asked for, by tag, each held until the face goes.
    mutable std::map<uint32_t, hb_blob_t*> tables;
    // Load can give up before the font or the face is made, hence the tests.
    ~Parts() {
        for (const auto& [tag, blob] : tables) hb_blob_destroy(blob);
        if (font) hb_font_destroy(font);
        if (face) hb_face_destroy(face);
    }
};

// Drops only this object's reference. The FreeType face goes with cairo's last one, which may be
// later.
GlyphFace::~GlyphFace() {
    if (cairoFace_) cairo_font_face_destroy(cairoFace_);
}

std::shared_ptr<const GlyphFace> GlyphFace::Load(const FontFileLocation& file, bool bold, bool italic) {
    std::unique_ptr<FreeTypeFace> hold = FreeTypeFace::Open(file);
    if (!hold) return nullptr;
    const FT_Face ft = hold->Face();
    auto glyphs = std::shared_ptr<GlyphFace>(new GlyphFace());
    glyphs->parts_ = std::make_unique<Parts>();
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.path.c_str());
    if (!blob) return nullptr;
    glyphs->parts_->face = hb_face_create(blob, static_cast<unsigned>(file.index));
    // The HarfBuzz face keeps its own reference to the file's bytes.
    hb_blob_destroy(blob);
    glyphs->parts_->unitsPerEm = hb_face_get_upem(glyphs->parts_->face);
    if (glyphs->parts_->unitsPerEm == 0) return nullptr;
    glyphs->parts_->font = hb_font_create(glyphs->parts_->face);
    hb_font_make_immutable(glyphs->parts_->font);
    const double ascender = ft->ascender, descender = -static_cast<double>(ft->descender);
    // The ascent's share of the whole height: 880 above and 120 below the baseline give 0.88.
    // Other signs leave the default in place.
    if (ascender > 0 && descender >= 0) glyphs->ascent_ = ascender / (ascender + descender);

    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(ft, 0);
    if (cairo_font_face_status(cairoFace) != CAIRO_STATUS_SUCCESS ||
        cairo_font_face_set_user_data(cairoFace, &kGlyphFreeTypeKey, hold.get(), ReleaseGlyphFreeType) != CAIRO_STATUS_SUCCESS) {
        // The cairo face goes first, while hold still owns the FreeType face it was made from.
        cairo_font_face_destroy(cairoFace);
        return nullptr;
    }
    // Cairo's user data now owns the FreeType face. Without the release it would be deleted twice.
    hold.release();
    unsigned int synthesize = 0;
    // Only a style the file lacks is synthesised; a file that is already bold would otherwise be
    // thickened again.
    if (bold && !(ft->style_flags & FT_STYLE_FLAG_BOLD)) synthesize |= CAIRO_FT_SYNTHESIZE_BOLD;
    if (italic && !(ft->style_flags & FT_STYLE_FLAG_ITALIC)) synthesize |= CAIRO_FT_SYNTHESIZE_OBLIQUE;
    if (synthesize) cairo_ft_font_face_set_synthesize(cairoFace, synthesize);
    glyphs->syntheticBold_ = (synthesize & CAIRO_FT_SYNTHESIZE_BOLD) != 0;
    glyphs->syntheticItalic_ = (synthesize & CAIRO_FT_SYNTHESIZE_OBLIQUE) != 0;
    glyphs->cairoFace_ = cairoFace;
    return glyphs;
}

std::shared_ptr<const GlyphFace> GlyphFace::ForFont(const Font& font) {
    const bool bold = font.weight >= kBoldThreshold;
    // The face found for a request is kept by the font service that found it, so that the font
    // service is asked once per face name; a flood of names starts the list again.
    constexpr size_t kMaxRequests = 4096;
    // The name goes in without its "@", so upright and vertical text share a face. Size and
    // colours are left out because they do not affect which file is chosen.
    std::u16string request(PlainFaceName(font));
    request += {u'\n', static_cast<char16_t>(bold), static_cast<char16_t>(font.italic), static_cast<char16_t>(font.charset)};
    const auto requestKey = std::make_pair(static_cast<const void*>(&CurrentFontService()), request);
    // The runs of a page mostly ask for one font after another: the thread's last answer saves
    // the lock and the search.
    thread_local std::pair<const void*, std::u16string> lastKey;
    thread_local std::shared_ptr<const GlyphFace> lastFace;
    if (lastFace && lastKey == requestKey) return lastFace;
    static std::mutex mutex;
    static std::map<std::pair<const void*, std::u16string>, std::shared_ptr<const GlyphFace>> requests;
    static std::map<std::string, std::shared_ptr<const GlyphFace>> faces;  // by file; null: cannot be read
    {
        const std::lock_guard lock(mutex);
        if (const auto found = requests.find(requestKey); found != requests.end()) {
            lastKey = requestKey;
            lastFace = found->second;
            return lastFace;
        }
    }
    // The search runs without the lock, so two threads may both look for the same request. They
    // still end with one face, since only the thread that adds the entry below loads it.
    FontFileLocation file;
    if (!FindGlyphFile(font, file)) return nullptr;
    const std::string key = file.path + '\n' + std::to_string(file.index) + (bold ? "b" : "") + (font.italic ? "i" : "");
    const std::lock_guard lock(mutex);
    // Different names that lead to the same file and style share one face. A failed load stays in
    // the list as null and is not tried again.
    auto [entry, added] = faces.try_emplace(key);
    if (added) entry->second = Load(file, bold, font.italic);
    // Only the names are forgotten. The faces stay loaded, so a repeated request costs a new
    // search but no new load.
    if (requests.size() >= kMaxRequests) requests.clear();
    requests[requestKey] = entry->second;
    return entry->second;
}

uint32_t GlyphFace::Glyph(char32_t code, bool upright) const {
    hb_codepoint_t glyph = parts_->nominal.Find(code, [&] {
        hb_codepoint_t found = 0;
        return hb_font_get_nominal_glyph(parts_->font, code, &found) ? found : 0;
    });
    // Glyph 0 means the face lacks the character, so there is no vertical form to look for.
    if (glyph == 0 || !upright) return glyph;
    const std::lock_guard lock(parts_->mutex);
    if (const auto found = parts_->upright.find(code); found != parts_->upright.end()) return found->second;
    // Shapes the single character as top-to-bottom Japanese text, which lets the font's own
    // substitutions choose the vertical form.
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(&code), 1, 0, 1);
    hb_buffer_set_direction(buffer, HB_DIRECTION_TTB);
    hb_buffer_set_script(buffer, HB_SCRIPT_HAN);
    hb_buffer_set_language(buffer, hb_language_from_string("ja", -1));
    static const hb_feature_t kFeatures[] = {{HB_TAG('v', 'e', 'r', 't'), 1, 0, ~0u},
                                             {HB_TAG('v', 'r', 't', '2'), 1, 0, ~0u}};
    hb_shape(parts_->font, buffer, kFeatures, 2);
    unsigned int count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    // Several glyphs or a missing one cannot stand for the character, so the nominal glyph is
    // kept. Either result is remembered for the next call.
    if (count == 1 && info[0].codepoint != 0) glyph = info[0].codepoint;
    hb_buffer_destroy(buffer);
    parts_->upright.emplace(code, glyph);
    return glyph;
}

// True only for the smallest code that leads to the glyph. If 0x2D and 0xAD share a glyph, 0x2D
// maps back and 0xAD does not.
bool GlyphFace::MapsBackTo(uint32_t glyph, char32_t code) const {
    if (glyph == 0 || code == 0 || code > 0xFFFF) return false;
    // The flag spares later calls the once machinery. It is set after firstCodes is filled, and
    // its release pairs with this acquire, so a thread that sees it also sees the full list.
    if (!parts_->firstCodesMade.load(std::memory_order_acquire)) std::call_once(parts_->firstCodesOnce, [this] {
        const unsigned int glyphs = hb_face_get_glyph_count(parts_->face);
        std::vector<char16_t> first(glyphs, 0);
        hb_set_t* codes = hb_set_create();
        hb_face_collect_unicodes(parts_->face, codes);
        // The set is walked in ascending order, so the first code seen for a glyph is its smallest.
        for (hb_codepoint_t c = HB_SET_VALUE_INVALID; hb_set_next(codes, &c) && c <= 0xFFFF;) {
            hb_codepoint_t g = 0;
            if (hb_font_get_nominal_glyph(parts_->font, c, &g) && g < glyphs && first[g] == 0)
                first[g] = static_cast<char16_t>(c);
        }
        hb_set_destroy(codes);
        parts_->firstCodes = std::move(first);
        parts_->firstCodesMade.store(true, std::memory_order_release);
    });
    return glyph < parts_->firstCodes.size() && parts_->firstCodes[glyph] == code;
}

std::span<const uint8_t> GlyphFace::Table(uint32_t tag) const {
    const std::lock_guard lock(parts_->mutex);
    auto [entry, added] = parts_->tables.try_emplace(tag, nullptr);
    // A table the font lacks gives an empty blob and so an empty span. The blob is held in the
    // map, which keeps the returned bytes valid as long as the face.
    if (added) entry->second = hb_face_reference_table(parts_->face, tag);
    unsigned int length = 0;
    const char* data = hb_blob_get_data(entry->second, &length);
    return {reinterpret_cast<const uint8_t*>(data), data ? length : 0};
}

std::string GlyphFace::PostScriptName() const {
    char buffer[64];
    unsigned int size = sizeof buffer;
    // Size goes in as the buffer's capacity and comes back as the length written, so a long name
    // is cut at 63 bytes.
    hb_ot_name_get_utf8(parts_->face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &size, buffer);
    std::string name;
    for (unsigned int i = 0; i < size && buffer[i] != 0; ++i) {
        const char c = buffer[i];
        // Keeps ASCII letters, digits and hyphens: "Foo Sans-Bold" becomes "FooSans-Bold".
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') name += c;
    }
    return name.empty() ? "Font" : name;
}

double GlyphFace::Advance(uint32_t glyph) const {
    // The memo holds unsigned values, so the advance is cast there and back, which preserves a
    // negative one. With 1000 units to the em, 500 units give 0.5.
    const auto units = static_cast<int32_t>(parts_->advances.Find(
        glyph, [&] { return static_cast<uint32_t>(hb_font_get_glyph_h_advance(parts_->font, glyph)); }));
    return static_cast<double>(units) / parts_->unitsPerEm;
}

}  // namespace plat::gfx
