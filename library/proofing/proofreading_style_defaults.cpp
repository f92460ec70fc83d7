/*
 * Builds the arrays that the style keys hold when nothing usable is stored, and writes them in the
 * two repair procedures. BuildPelmoStyleDefaults picks the kind of array from the name: the
 * current-style state, the list of names, or one column of the check-item table. The built-in
 * marks link the two repairs: RepairPelmoRegKey2 sets a mark in the cached state, and later builds
 * for that style read it and give zeros.
 */
#include "library/proofing/proofreading_style_defaults.h"

#include <algorithm>
#include <string>

#include "common/runtime/macro_array.h"
#include "library/frame/macro_text_value.h"
#include "library/menus/toolbox_calls.h"
#include "library/proofing/proofing_registry.h"
#include "library/proofing/proofreading_style_cache.h"
#include "library/proofing/proofreading_style_keys.h"

namespace klib {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

// The columns follow kColumnStyles, not the list order of kPelmoBuiltInStyles. For
// "PunctuationMark" that means 0 for 論文・報告書, 1 for 手紙, 3 for 公用文 and 1 for 全部.
constexpr PelmoCheckItem kCheckItems[] = {
    {u"Yomiyasusa", {0, 0, 0, 1, 0}},
    {u"CheckStyle", {0, 0, 0, 0, 0}},
    {u"MissCheck", {1, 1, 1, 1, 0}},
    {u"UseOfKana", {1, 1, 1, 1, 0}},
    {u"OmissionRA", {1, 1, 1, 1, 0}},
    {u"MissDependency", {0, 0, 0, 1, 0}},
    {u"JosiRepeat", {0, 0, 0, 1, 0}},
    {u"AmbiguousDependency", {0, 0, 0, 1, 0}},
    {u"NegativeExpression", {0, 0, 0, 1, 0}},
    {u"PassiveVoice", {0, 0, 0, 1, 0}},
    {u"DemonstrativePronoun", {0, 0, 0, 1, 0}},
    {u"Style", {2, 1, 0, 2, 0}},
    {u"OkuriGana", {1, 1, 2, 1, 0}},
    {u"KanjiRange", {0, 0, 1, 1, 0}},
    {u"Haito", {0, 0, 0, 0, 0}},
    {u"Official", {0, 0, 1, 1, 0}},
    {u"UserWord", {0, 0, 0, 1, 0}},
    {u"KoyuRuby", {0, 0, 0, 1, 0}},
    {u"Homophone", {0, 0, 0, 1, 0}},
    {u"SpellCheck", {1, 1, 1, 1, 0}},
    {u"PunctuationMark", {0, 1, 3, 1, 0}},
    {u"CharKatakana", {0, 2, 2, 2, 0}},
    {u"CharNumber", {0, 0, 0, 1, 0}},
    {u"CharMark", {0, 0, 0, 2, 0}},
    {u"CharAlpha", {0, 0, 0, 1, 0}},
    {u"LimitSentence", {140, 140, 140, 140, 0}},
    {u"LimitSentenceEnabled", {0, 0, 0, 1, 0}},
    {u"LimitPunctuation", {60, 60, 60, 60, 0}},
    {u"LimitPunctuationEnabled", {0, 0, 0, 1, 0}},
    {u"LimitHiragana", {12, 12, 12, 12, 0}},
    {u"LimitHiraganaEnabled", {0, 0, 0, 1, 0}},
    {u"LimitKatakana", {12, 12, 12, 12, 0}},
    {u"LimitKatakanaEnabled", {0, 0, 0, 1, 0}},
    {u"LimitKanji", {12, 12, 12, 12, 0}},
    {u"LimitKanjiEnabled", {0, 0, 0, 1, 0}},
    {u"Kasane", {0, 0, 0, 1, 0}},
    {u"Heiretu", {0, 0, 0, 1, 0}},
    {u"Saire", {1, 1, 1, 1, 0}},
    {u"Kanyou", {1, 1, 1, 1, 0}},
    {u"Nankai", {0, 0, 1, 1, 0}},
    {u"Kyuji", {0, 0, 1, 1, 0}},
    {u"Syohyo", {1, 0, 1, 1, 0}},
    {u"Tani", {0, 0, 0, 1, 0}},
};
// Keeps the count published in the header equal to the number of rows.
static_assert(std::size(kCheckItems) == kPelmoCheckItemCount);

// The column of the defaults that a name selects.
constexpr std::u16string_view kColumnStyles[] = {u"論文・報告書", u"手紙", u"公用文", u"全部"};
// One past the last named column. The fifth value of a row is 0 throughout the table, so this
// column is the all-zero set.
constexpr size_t kOtherColumn = 4;

// The position of the name in kColumnStyles is the column: 公用文 gives 2, although it is the second
// name in the list of styles. An unlisted name gives 4.
size_t ColumnOf(std::u16string_view name) {
    const auto* hit = std::find(std::begin(kColumnStyles), std::end(kColumnStyles), name);
    return hit == std::end(kColumnStyles) ? kOtherColumn : static_cast<size_t>(hit - std::begin(kColumnStyles));
}

// The normal set selects the first built-in style and marks all four with 0. The blank set has an
// empty "Style" and leaves the marks as empty values, which WriteProofingKey leaves out of the
// key.
void BuildStateSet(CMacroValue& result, bool blank) {
    SetTextValue(result.GetArray()->Slot(NameKey(u"Style")), blank ? u"" : kPelmoBuiltInStyles[0]);
    for (const std::u16string_view style : kPelmoBuiltInStyles) {
        CMacroValue& mark = result.GetArray()->Slot(NameKey(style));
        if (!blank) mark.SetLong(0);
    }
}

void BuildListSet(CMacroValue& result, bool blank) {
    for (int32_t slot = 1; slot <= kPelmoStyleSlots; ++slot) {
        // Slots 1 to 4 take the built-in names and 5 to 7 stay free; slot 2 reads index 1, 公用文.
        // The test also keeps the index inside the array of four names.
        const bool named = !blank && slot <= static_cast<int32_t>(std::size(kPelmoBuiltInStyles));
        SetTextValue(result.GetArray()->Slot(MacroArray::Key{slot}), named ? kPelmoBuiltInStyles[slot - 1] : u"");
    }
}

// True when the built-in style's mark in the cached current-style key is the long 1.
bool IsMarkedZero(std::u16string_view name) {
    if (!IsBuiltInPelmoStyle(name)) return false;
    // Looks at the cache alone and starts no registry read, so a build inside a repair does not
    // lead back into reading the state key. While no state is cached, no style counts as marked.
    const CMacroValue* state = PelmoStyleCacheElement(u"PelmoStyle");
    if (!state || state->GetType() != kelto::macro_type::kArray) return false;
    const CMacroValue* mark = state->GetArray()->Find(NameKey(name));
    return mark && IsStoredNumber(*mark) && mark->ToLong() == 1;
}

std::u16string PathArgument(const kelto::CMacroArgs& args) { return TextOf(kelto::Dereferenced(*args.GetItem(0))); }

}  // namespace

std::span<const PelmoCheckItem> PelmoCheckItems() { return kCheckItems; }

bool IsPelmoCheckItem(std::u16string_view name) {
    return std::any_of(std::begin(kCheckItems), std::end(kCheckItems),
                       [&](const PelmoCheckItem& item) { return item.name == name; });
}

void BuildPelmoStyleDefaults(std::u16string_view name, CMacroValue& result) {
    result.Clear();
    result.MakeArray();
    // The name is replaced by one that no column carries, so a marked style ends in the zero
    // column below.
    if (IsMarkedZero(name)) name = kPelmoOtherStyle;
    if (name == u"PelmoStyle" || name == u"Blank_Style") return BuildStateSet(result, name == u"Blank_Style");
    if (name == u"Styles" || name == u"Blank_Styles") return BuildListSet(result, name == u"Blank_Styles");
    const size_t column = ColumnOf(name);
    for (const PelmoCheckItem& item : kCheckItems) result.GetArray()->Slot(NameKey(item.name)).SetLong(item.values[column]);
}

void GetPelmoStyleDefaultDataProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const std::u16string name = PathArgument(args);
    // Only the names of the default list have defaults of their own; the free slots' empty
    // string matches the empty name, which has none.
    const bool listed = IsBuiltInPelmoStyle(name);
    // "Default" is in no column and gives zeros. The replacement also keeps names such as
    // "PelmoStyle" or "Styles" from returning a state or a list where the caller expects check
    // items.
    BuildPelmoStyleDefaults(listed ? std::u16string_view(name) : u"Default", result);
}

void RepairPelmoRegKeyProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const std::u16string key = PathArgument(args);
    // Without the suffix, find gives npos and the whole key is kept. So a key ending in
    // "\手紙\Current" yields the component 手紙 and its column, while "\Common\Pelmo\PelmoStyle"
    // yields "PelmoStyle" and the state set.
    const std::u16string_view base = std::u16string_view(key).substr(0, key.find(kPelmoCurrentSuffix));
    const size_t slash = base.rfind(u'\\');
    const std::u16string_view component = slash == std::u16string_view::npos ? base : base.substr(slash + 1);
    CMacroValue defaults;
    BuildPelmoStyleDefaults(component, defaults);
    WriteProofingKey(key, defaults);
}

void RepairPelmoRegKey2Procedure(kelto::CMacroArgs& args, CMacroValue&) {
    const std::u16string key = PathArgument(args);
    const size_t current = key.find(kPelmoCurrentSuffix);
    // Keys without the suffix are not keys of check items, such as the state and the list; writing
    // zeros there would put check items in their place.
    if (current == std::u16string::npos) return;
    const std::u16string_view base = std::u16string_view(key).substr(0, current);
    const size_t slash = base.rfind(u'\\');
    const std::u16string_view component = slash == std::u16string_view::npos ? base : base.substr(slash + 1);
    if (IsBuiltInPelmoStyle(component)) {
        CMacroValue state;
        // The whole state is loaded first because it is written back as a whole: the merge
        // replaces this one mark and keeps the selected style and the other marks.
        LoadPelmoStyleState(state);
        CMacroValue mark;
        mark.MakeArray();
        mark.GetArray()->Slot(NameKey(component)).SetLong(1);
        MergeProofingArray(state, mark);
        // The cache is updated along with the key, since IsMarkedZero reads the mark from the
        // cache.
        StorePelmoStyleCacheElement(u"PelmoStyle", state);
        WriteProofingKey(kPelmoStyleStateKey, state);
    }
    CMacroValue zeros;
    BuildPelmoStyleDefaults(kPelmoOtherStyle, zeros);
    WriteProofingKey(key, zeros);
}

}  // namespace klib
