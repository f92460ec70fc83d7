#pragma once
// The character-format and character-effects chains of an area context: each level is built
// from the level above it and its own source and kept until its validity bit is cleared:
// document page layout, page style, the area's own format, paragraph style, paragraph data,
// then the character level (the imposed run record, the enclosing fields' records outermost
// first, the character style). A level whose source is absent is the level above it.

#include <cstdint>
#include <span>

#include "control/styles/layout_char_format.h"
#include "control/textstore/char_format.h"

namespace vlk {

struct CDocPageLayout;
struct CPageLayoutStyle;
struct CParaAttrData;
struct CTextAttrRecord;
struct CTextLayoutStyle;

// What each level is built from; every source but the document page layout may be absent.
struct CharChainSources {
    const CDocPageLayout* DocLayout = nullptr;
    const CPageLayoutStyle* PageStyle = nullptr;
    const CAreaFormat* AreaRecord = nullptr;
    SubAreaKind AreaFormatKind = SubAreaKind::kArea;
    SubAreaEffects AreaEffectsKind = SubAreaEffects::kDecoration;
    const CTextLayoutStyle* ParaStyle = nullptr;
    const CParaAttrData* ParaData = nullptr;
    const CTextAttrRecord* RunRecord = nullptr;
    std::span<const CTextAttrRecord> FieldsOutermostFirst;
    const CTextLayoutStyle* CharStyle = nullptr;
};

class CCharFormatChain {
public:
    enum class Level : uint8_t { kDoc, kPage, kArea, kStyle, kPara, kChar };
    static constexpr int32_t kLevelCount = 6;

    // Validity bits of the levels: the format in the low half, the effects in the high half.
    static constexpr uint32_t kDocBit = 1u << 0;
    static constexpr uint32_t kPageBit = 1u << 1;
    static constexpr uint32_t kStyleBit = 1u << 2;
    static constexpr uint32_t kParaBit = 1u << 3;
    static constexpr uint32_t kCharBit = 1u << 4;
    static constexpr uint32_t kAreaBit = 1u << 6;
    static constexpr uint32_t kEffectsShift = 16;
    // A level and every level below it, in both chains.
    static uint32_t BitsFrom(Level level);

    // The level, built when its bit is clear. A level that changes the layout sets changed.
    const CCharFormat& Format(Level level, const CharChainSources& sources, bool& changed);
    const CCharEffects& Effects(Level level, const CharChainSources& sources);

    uint32_t Validity() const { return validity_; }
    void Invalidate(uint32_t bits) {
        if ((bits & kParaBit) != 0) ++paraGeneration_;
        validity_ &= ~bits;
    }
    // Counts the invalidations of the paragraph level: the same count means the paragraph's
    // format and its sources are the ones last read.
    uint32_t ParaGeneration() const { return paraGeneration_; }

private:
    static uint32_t FormatBit(Level level);
    static bool HasSource(Level level, const CharChainSources& sources);
    void MergeFormatLevel(Level level, const CharChainSources& sources, CCharFormat& format);
    void MergeEffectsLevel(Level level, const CharChainSources& sources, CCharEffects& effects);

    uint32_t validity_ = 0;
    uint32_t paraGeneration_ = 0;
    CCharFormat formats_[kLevelCount] = {};
    CCharEffects effects_[kLevelCount] = {};
    // Where each level stands: its own slot, or the level above it when its source is absent.
    const CCharFormat* formatAt_[kLevelCount] = {};
    const CCharEffects* effectsAt_[kLevelCount] = {};
};

}  // namespace vlk
