/*
 * Builds the character format and the character effects level by level, from the document page
 * layout down to the character level, and caches the results. Asking for a level first asks for
 * the one above it, copies that result and merges the level's own source into the copy. The
 * validity word records which levels are built, and a level whose bit is set is returned without
 * looking at the sources. When a source changes, the caller must therefore clear the bits of its
 * level and of those below it, as BitsFrom gives them.
 */
#include "control/areas/char_format_chain.h"

#include "control/styles/page_layout_style.h"
#include "control/styles/style_char_format.h"
#include "control/styles/text_layout_style.h"
#include "control/textstore/para_attr_data.h"
#include "control/textstore/text_attr_record.h"

namespace vlk {
namespace {

using Level = CCharFormatChain::Level;

int32_t IndexOf(Level level) { return static_cast<int32_t>(level); }

}  // namespace

// Spelled out case by case because the bits do not follow the order of the levels: kArea is the
// third level but has bit 6.
uint32_t CCharFormatChain::FormatBit(Level level) {
    switch (level) {
        case Level::kDoc: return kDocBit;
        case Level::kPage: return kPageBit;
        case Level::kArea: return kAreaBit;
        case Level::kStyle: return kStyleBit;
        case Level::kPara: return kParaBit;
        case Level::kChar: return kCharBit;
    }
    return 0;
}

// For kPara the format bits are 0x18 (kParaBit and kCharBit), and the result is 0x180018 with the
// effects bits added.
uint32_t CCharFormatChain::BitsFrom(Level level) {
    uint32_t bits = 0;
    for (int32_t i = IndexOf(level); i < kLevelCount; ++i) {
        bits |= FormatBit(static_cast<Level>(i));
    }
    return bits | (bits << kEffectsShift);
}

bool CCharFormatChain::HasSource(Level level, const CharChainSources& sources) {
    switch (level) {
        case Level::kDoc: return true;
        case Level::kPage: return sources.PageStyle != nullptr;
        case Level::kArea: return sources.AreaRecord != nullptr;
        case Level::kStyle: return sources.ParaStyle != nullptr;
        case Level::kPara: return sources.ParaData != nullptr;
        case Level::kChar:
            return sources.RunRecord != nullptr || !sources.FieldsOutermostFirst.empty() || sources.CharStyle != nullptr;
    }
    return false;
}

void CCharFormatChain::MergeFormatLevel(Level level, const CharChainSources& sources, CCharFormat& format) {
    switch (level) {
        case Level::kDoc: format = MakeDocCharFormat(*sources.DocLayout); break;
        case Level::kPage: MergePageCharFormat(format, sources.PageStyle->Body); break;
        case Level::kArea: MergeSubAreaCharFormat(format, *sources.AreaRecord, sources.AreaFormatKind); break;
        case Level::kStyle: MergeStyleFormat(format, *sources.ParaStyle, false); break;
        case Level::kPara: MergeParaDataFormat(format, *sources.ParaData); break;
        case Level::kChar:
            // Each merge works on the result of the one before it, so the order of run record,
            // fields and character style matters; MergeEffectsLevel keeps the same order.
            if (sources.RunRecord != nullptr) MergeCharRecordFormat(format, *sources.RunRecord);
            for (const CTextAttrRecord& field : sources.FieldsOutermostFirst) MergeCharRecordFormat(format, field);
            if (sources.CharStyle != nullptr) MergeStyleFormat(format, *sources.CharStyle, true);
            break;
    }
}

void CCharFormatChain::MergeEffectsLevel(Level level, const CharChainSources& sources, CCharEffects& effects) {
    switch (level) {
        case Level::kDoc: effects = MakeDocCharEffects(*sources.DocLayout); break;
        case Level::kPage: MergePageCharEffects(effects, sources.PageStyle->Body); break;
        case Level::kArea: MergeSubAreaCharEffects(effects, *sources.AreaRecord, sources.AreaEffectsKind); break;
        case Level::kStyle: MergeStyleEffects(effects, *sources.ParaStyle); break;
        case Level::kPara: MergeParaDataEffects(effects, *sources.ParaData); break;
        case Level::kChar:
            if (sources.RunRecord != nullptr) MergeCharRecordEffects(effects, *sources.RunRecord);
            for (const CTextAttrRecord& field : sources.FieldsOutermostFirst) MergeCharRecordEffects(effects, field);
            if (sources.CharStyle != nullptr) MergeStyleEffects(effects, *sources.CharStyle);
            break;
    }
}

const CCharFormat& CCharFormatChain::Format(Level level, const CharChainSources& sources, bool& changed) {
    const int32_t i = IndexOf(level);
    const uint32_t bit = FormatBit(level);
    if ((validity_ & bit) != 0 && formatAt_[i] != nullptr) {
        return *formatAt_[i];
    }
    // The level above is built first and can set changed too; the recursion ends at kDoc, which
    // has nothing above it.
    const CCharFormat* above = level == Level::kDoc ? nullptr : &Format(static_cast<Level>(i - 1), sources, changed);
    if (above != nullptr && !HasSource(level, sources)) {
        // An absent source costs no copy: without a page style, kPage points at the document's
        // slot, and a rebuild of that slot shows through this pointer.
        formatAt_[i] = above;
    } else {
        // kDoc copies nothing, as its merge assigns the whole format.
        if (above != nullptr) formats_[i] = *above;
        MergeFormatLevel(level, sources, formats_[i]);
        formatAt_[i] = &formats_[i];
        changed |= formats_[i].Changed();
    }
    validity_ |= bit;
    return *formatAt_[i];
}

const CCharEffects& CCharFormatChain::Effects(Level level, const CharChainSources& sources) {
    const int32_t i = IndexOf(level);
    // The effects bits sit 16 above the format bits, so kPageBit (0x2) becomes 0x20000 and either
    // chain can be valid without the other.
    const uint32_t bit = FormatBit(level) << kEffectsShift;
    if ((validity_ & bit) != 0 && effectsAt_[i] != nullptr) {
        return *effectsAt_[i];
    }
    const CCharEffects* above = level == Level::kDoc ? nullptr : &Effects(static_cast<Level>(i - 1), sources);
    if (above != nullptr && !HasSource(level, sources)) {
        effectsAt_[i] = above;
    } else {
        if (above != nullptr) effects_[i] = *above;
        MergeEffectsLevel(level, sources, effects_[i]);
        effectsAt_[i] = &effects_[i];
    }
    validity_ |= bit;
    return *effectsAt_[i];
}

}  // namespace vlk
