/*
 * Serves the thesaurus settings from one shared key group, which is made on first use and knows
 * how to write its own defaults. The macro procedures read, merge or reset that group. The
 * dictionary in use is found in two steps: "USEDIC" gives an entry name, and that entry gives the
 * file.
 */
#include "library/startup/thesaurus_settings.h"

#include <string>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/folder_paths.h"
#include "library/startup/registry_settings.h"
#include "library/startup/shared_key_group.h"

namespace klib {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

constexpr int32_t kDictionaryEntries = 10;

// Collects all default values in one array and writes them to the key in a single call.
void WriteThesaurusDefaults(std::u16string_view path) {
    CMacroValue defaults;
    defaults.MakeArray();
    MacroArray& values = *defaults.GetArray();
    SetTextValue(values.Slot(MacroArray::Key{std::u16string(u"REGDIC1")}), SearchFolderPath(u"VLDic") + u"Qdsame3.dsi");
    // Starts at 2 because the first entry already has its file. The names run from "REGDIC2" to
    // "REGDIC10", without leading zeros.
    for (int32_t entry = 2; entry <= kDictionaryEntries; ++entry) {
        const std::string digits = std::to_string(entry);
        const std::u16string name = u"REGDIC" + std::u16string(digits.begin(), digits.end());
        SetTextValue(values.Slot(MacroArray::Key{name}), u"");
    }
    SetTextValue(values.Slot(MacroArray::Key{std::u16string(u"USEDIC")}), u"REGDIC1");
    values.Slot(MacroArray::Key{std::u16string(u"REGDICCOUNT")}).SetLong(kDictionaryEntries);
    WriteKeyValues(path, defaults);
}

CSharedKeyGroup& ThesaurusSettings() {
    static CSharedKeyGroup group(kThesaurusKey, &WriteThesaurusDefaults);
    return group;
}

// The named text element of the settings; empty when there is none.
std::u16string TextElement(const CMacroValue& settings, const std::u16string& name) {
    // Settings that are not an array have no elements to look up.
    if (settings.GetType() != kelto::macro_type::kArray) return {};
    const CMacroValue* element = settings.GetArray()->Find(MacroArray::Key{name});
    // An element of another type, such as the number in "REGDICCOUNT", counts as missing.
    return element && IsTextValue(*element) ? TextOf(*element) : std::u16string();
}

}  // namespace

std::u16string ThesaurusDictionaryInUse() {
    CMacroValue settings;
    ThesaurusSettings().Read(settings);
    const std::u16string entry = TextElement(settings, u"USEDIC");
    // With the defaults, "USEDIC" holds "REGDIC1", so the text of "REGDIC1" is returned. An empty
    // "USEDIC" ends the search before the second look-up.
    return entry.empty() ? std::u16string() : TextElement(settings, entry);
}

void GetThesaurusReg(kelto::CMacroArgs&, CMacroValue& result) { ThesaurusSettings().Read(result); }

void SetThesaurusReg(kelto::CMacroArgs& args, CMacroValue&) {
    ThesaurusSettings().Merge(kelto::Dereferenced(*args.GetItem(0)));
}

// Writes to the path given by the caller, which need not be kThesaurusKey.
void RepairThesaurusRegKey(kelto::CMacroArgs& args, CMacroValue&) {
    kelto::CMacroString path;
    args.GetItem(0)->ToString(path);
    ThesaurusSettings().WriteDefaults(path.View());
}

void GetThesaurusUseDic(kelto::CMacroArgs&, CMacroValue& result) { SetTextValue(result, ThesaurusDictionaryInUse()); }

}  // namespace klib
