#pragma once
// The rule switches of the search-expression library that IDocument exposes as boolean
// properties, one line each: the property's handler name (Get<name>, Put<name>) and the rule bits
// it reads and writes (plat::search_expression). Expanded into the handlers' declarations
// (vireon_document.h) and definitions (document_search_members.cpp).

#define KELTO_SEARCH_RULE_SWITCHES(X)               \
    X(MatchCase, kRuleCase)                         \
    X(MatchCode, kRuleWidth)                        \
    X(MatchKanaHiraKata, kRuleHiraKata)             \
    X(MatchKanaSmlLrg, kRuleSmallKana)              \
    X(MatchKanaDiZi, kRuleDiZi)                     \
    X(MatchKanaVaBa, kRuleVaBa)                     \
    X(MatchKanaTliTi, kRuleTiChi)                   \
    X(MatchDliZi, kRuleDiJi)                        \
    X(IgnoreKanaTyouon, kRuleIgnoreLongVowel)       \
    X(MatchKanaMinTyo, kRuleMinusLongVowel)         \
    X(MatchKanjNewOld, kRuleOldNewKanji)            \
    X(IgnoreSpace, kRuleIgnoreSpace)                \
    X(IgnoreDelimiter, kRuleIgnoreDelimiter)        \
    X(MatchRepeat, kRuleRepeatMark)                 \
    X(MatchKanaNewOld, kRuleOldNewKana)             \
    X(MatchKanaFyuHyu, kRuleFyuHyu)                 \
    X(MatchKanaSheSe, kRuleSheSe)                   \
    X(MatchKanaEiyaEia, kRuleIyaIa)                 \
    X(MatchKanaKusaKisa, kRuleKusaKisa)             \
    X(MatchKanaFoHo, kRuleFoHo)                     \
    X(MatchAlphKatuyou, kRuleInflection)            \
    X(MatchAlphEiBei, kRuleBritishAmerican)
