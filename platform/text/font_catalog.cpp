/*
 * Normalizes a list of faces once, in the constructor, and then answers lookups by linear search
 * without changing it. Construction gives the plain styles fixed emphasis names, and MatchEmphasis
 * later relies on those names to tell which emphases a face really has. MatchStyleName turns a
 * style name into an emphasis or one of the face's own styles. Matches and returned faces point
 * into the catalogue's storage, so they must not outlive it.
 */
#include "platform/text/font_catalog.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "platform/text/font_description.h"
#include "platform/util/ascii_case.h"

namespace plat {

namespace {

// Face names that documents from other systems commonly carry, and the role whose face is
// used in their place when no face of that name is installed.
struct WellKnownFaceName {
    std::u16string_view name;
    FontRole role;
};
constexpr WellKnownFaceName kWellKnownFaceNames[] = {
    {u"ＭＳ 明朝", FontRole::kJapaneseSerif},
    {u"ＭＳ ゴシック", FontRole::kJapaneseSans},
    {u"ＭＳ Ｐ明朝", FontRole::kJapaneseSerifProportional},
    {u"ＭＳ Ｐゴシック", FontRole::kJapaneseSansProportional},
    {u"Times New Roman", FontRole::kRomanSerif},
    {u"Arial", FontRole::kRomanSans},
};

// A style name and the emphasis it asks for; several names may share one emphasis.
struct EmphasisName {
    std::u16string_view name;
    bool bold;
    bool italic;
};
// The first four are the names that the catalogue gives to the plain styles, in style order.
constexpr EmphasisName kEmphasisNames[] = {
    {kRegularStyleName, false, false},
    {kBoldStyleName, true, false},
    {kItalicStyleName, false, true},
    {kBoldItalicStyleName, true, true},
    {u"Regular", false, false},
    {u"Normal", false, false},
    {u"Book", false, false},
    {u"Roman", false, false},
    {u"Bold", true, false},
    {u"Italic", false, true},
    {u"Oblique", false, true},
    {u"Bold Italic", true, true},
    {u"Bold Oblique", true, true},
};

std::u16string_view NameOfEmphasis(bool bold, bool italic) {
    if (bold) return italic ? kBoldItalicStyleName : kBoldStyleName;
    return italic ? kItalicStyleName : kRegularStyleName;
}

bool IsBold(int32_t weight) { return weight >= kBoldThreshold; }

bool SameName(std::u16string_view a, std::u16string_view b) { return EqualsNoCaseAscii(a, b); }

// Keeps the first style of each name, ASCII case ignored. The inner loop runs from the end, so an
// erase only shifts styles that were already compared.
void RemoveDuplicateStyles(std::vector<FontFaceStyle>& styles) {
    for (size_t i = 0; i < styles.size(); ++i) {
        for (size_t j = styles.size(); j-- > i + 1;) {
            if (SameName(styles[i].name, styles[j].name)) styles.erase(styles.begin() + static_cast<ptrdiff_t>(j));
        }
    }
}

// Gives the emphasis names to the plain style of each emphasis: of normal width, upright or
// italic, and of the weight nearest 400 (weights 300-599) or 700 (600-900).
void NameEmphasisStyles(std::vector<FontFaceStyle>& styles) {
    for (const bool bold : {false, true}) {
        for (const bool italic : {false, true}) {
            const int32_t target = bold ? kBoldWeight : kRegularWeight;
            FontFaceStyle* best = nullptr;
            for (FontFaceStyle& style : styles) {
                if (!style.normalWidth || style.italic != italic || IsBold(style.weight) != bold) continue;
                if (style.weight < 300 || style.weight > 900) continue;
                // The strict comparison lets the earlier style win a tie: of weights 350 and 450,
                // both 50 away from 400, the one listed first becomes the regular style.
                if (!best || std::abs(style.weight - target) < std::abs(best->weight - target)) best = &style;
            }
            if (best) best->name = NameOfEmphasis(bold, italic);
        }
    }
}

// Orders the styles: the four emphases first (regular, bold, italic, bold italic), then the
// others by weight, slant and name, so that every catalogue lists them the same way.
void SortStyles(std::vector<FontFaceStyle>& styles) {
    // The position among the first four entries of kEmphasisNames, or 4 for any other name;
    // reordering those entries would change the order of the sorted styles.
    auto rank = [](const FontFaceStyle& style) {
        for (size_t emphasis = 0; emphasis < 4; ++emphasis) {
            if (style.name == kEmphasisNames[emphasis].name) return emphasis;
        }
        return size_t{4};
    };
    std::sort(styles.begin(), styles.end(), [&](const FontFaceStyle& a, const FontFaceStyle& b) {
        return std::tuple(rank(a), a.weight, a.italic, a.name) < std::tuple(rank(b), b.weight, b.italic, b.name);
    });
}

// An exact comparison is enough here, because NameEmphasisStyles wrote these very names. Null
// means that the face has no plain style of the emphasis.
const FontFaceStyle* FindEmphasisStyle(const FontFace& face, bool bold, bool italic) {
    const std::u16string_view name = NameOfEmphasis(bold, italic);
    for (const FontFaceStyle& style : face.styles) {
        if (style.name == name) return &style;
    }
    return nullptr;
}

}  // namespace

FontCatalog::FontCatalog(std::vector<FontFace> faces, const std::array<std::u16string, kFontRoleCount>& roleFaces)
    : faces_(std::move(faces)) {
    // Later code takes names.front() unchecked, here and in the font service, so nameless faces
    // must go first.
    std::erase_if(faces_, [](const FontFace& face) { return face.names.empty() || face.names.front().empty(); });
    for (FontFace& face : faces_) {
        // MatchEmphasis falls back on styles.front(), so no face may be left without a style.
        if (face.styles.empty()) face.styles.push_back({u"Regular", kRegularWeight, false, true});
        RemoveDuplicateStyles(face.styles);
        NameEmphasisStyles(face.styles);
        // Renaming can give a style a name that another style already carries, hence the second
        // pass.
        RemoveDuplicateStyles(face.styles);
        SortStyles(face.styles);
    }
    for (size_t role = 0; role < kFontRoleCount; ++role) {
        // FindFace searches the final list, so the index stays right. An index, unlike a pointer,
        // also stays valid when the catalogue is copied or moved.
        const FontFace* face = roleFaces[role].empty() ? nullptr : FindFace(roleFaces[role]);
        roleFaces_[role] = face ? static_cast<size_t>(face - faces_.data()) : faces_.size();
    }
}

// When several faces share a name, the first in catalogue order is returned.
const FontFace* FontCatalog::FindFace(std::u16string_view name) const {
    for (const FontFace& face : faces_) {
        for (const std::u16string& faceName : face.names) {
            if (SameName(faceName, name)) return &face;
        }
    }
    return nullptr;
}

// Does not check whether a face of that name is installed; callers that prefer the real face must
// try FindFace first.
const FontFace* FontCatalog::FindSubstitute(std::u16string_view name) const {
    for (const WellKnownFaceName& known : kWellKnownFaceNames) {
        if (SameName(known.name, name)) return FaceForRole(known.role);
    }
    return nullptr;
}

const FontFace* FontCatalog::FindByFileStem(std::u16string_view stem) const {
    for (const FontFace& face : faces_) {
        for (const std::u16string& fileStem : face.fileStems) {
            if (SameName(fileStem, stem)) return &face;
        }
    }
    return nullptr;
}

const FontFace* FontCatalog::FaceForRole(FontRole role) const {
    // A default-constructed catalogue has index 0 and no faces, so it too gives null.
    const size_t index = roleFaces_[static_cast<size_t>(role)];
    return index < faces_.size() ? &faces_[index] : nullptr;
}

FontEmphasisMatch FontCatalog::MatchEmphasis(const FontFace& face, bool bold, bool italic) {
    if (const FontFaceStyle* plain = FindEmphasisStyle(face, bold, italic)) {
        return {plain->name, plain->weight, plain->italic, false, false, plain};
    }
    // For bold italic the italic style is tried first, so that only the weight needs simulating,
    // then the bold style. After those come the regular style and, for a face with no fitting
    // plain style, its first style.
    const FontFaceStyle* base = bold ? FindEmphasisStyle(face, false, italic) : nullptr;
    if (!base && italic) base = FindEmphasisStyle(face, bold, false);
    if (!base) base = FindEmphasisStyle(face, false, false);
    if (!base) base = &face.styles.front();
    FontEmphasisMatch match;
    match.styleName = NameOfEmphasis(bold, italic);
    // A face with regular and italic of weight 400, asked for bold italic, is drawn by its italic:
    // weight max(400, 700) = 700, bold simulated, italic not. A base that is already heavier keeps
    // its weight.
    match.weight = bold ? std::max(base->weight, kBoldWeight) : base->weight;
    // The first-style fallback may be italic without being asked for, and the match then says so.
    match.italic = italic || base->italic;
    match.simulatedBold = bold && !IsBold(base->weight);
    match.simulatedItalic = italic && !base->italic;
    match.drawnBy = base;
    return match;
}

bool FontCatalog::MatchStyleName(const FontFace& face, std::u16string_view name, FontEmphasisMatch& match) {
    if (name.empty()) {
        match = MatchEmphasis(face, false, false);
        return true;
    }
    // Emphasis names come before the face's own styles, so "Oblique" succeeds even on a face
    // without an italic, with the slant simulated. On failure match is left unchanged.
    for (const EmphasisName& emphasis : kEmphasisNames) {
        if (SameName(emphasis.name, name)) {
            match = MatchEmphasis(face, emphasis.bold, emphasis.italic);
            return true;
        }
    }
    for (const FontFaceStyle& style : face.styles) {
        if (SameName(style.name, name)) {
            match = {style.name, style.weight, style.italic, false, false, &style};
            return true;
        }
    }
    return false;
}

}  // namespace plat
