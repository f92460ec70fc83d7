/*
 * Turns a command line into a macro array of options and files, guided by a table of known
 * options. The text is first cut into words, the table is reduced to a map from name to kind, and
 * one pass over the words then fills the result. Options are stored under their names and files
 * under running numbers, so both share one array.
 */
#include "host/objects/command_line_parser.h"

#include "host/objects/host_macros.h"

#include <map>
#include <string>
#include <vector>

#include "common/macro_string.h"
#include "common/runtime/macro_error.h"
#include "platform/util/ascii_case.h"

namespace khost {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

// Quotes switch blank-splitting off and on and are themselves dropped: a"b c"d gives the single
// word ab cd. An empty pair "" still yields an empty word, which is why inWord is kept apart from
// the word's length. A quote left open runs to the end of the text.
std::vector<std::u16string> SplitWords(std::u16string_view text) {
    std::vector<std::u16string> words;
    std::u16string word;
    bool inWord = false;
    bool quoted = false;
    for (const char16_t unit : text) {
        if (unit == u'"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (unit == u' ' || unit == u'\t')) {
            if (inWord) words.push_back(std::move(word));
            // The word may have been moved from, which leaves its content unspecified, so it is
            // cleared before reuse.
            word.clear();
            inWord = false;
        } else {
            word.push_back(unit);
            inWord = true;
        }
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

using OptionKinds = std::map<std::u16string, int32_t, plat::LessNoCaseAscii<char16_t>>;

// The kinds of the table's options by name (the first row of a name counts).
OptionKinds KindsOf(const MacroArray& options) {
    OptionKinds kinds;
    options.ForEach([&](const MacroArray::Key&, const CMacroValue& row) {
        if (row.GetType() != kelto::macro_type::kArray) return;
        const CMacroValue* rowName = row.GetArray()->Find(MacroArray::Key{std::u16string(u"name")});
        const CMacroValue* rowKind = row.GetArray()->Find(MacroArray::Key{std::u16string(u"option")});
        if (!rowName || !rowKind || rowName->GetType() != kelto::macro_type::kString) return;
        // A kind that is not a long counts as 0, which makes an option without a value.
        const int32_t kind = rowKind->GetType() == kelto::macro_type::kLong ? rowKind->ToLong() : 0;
        // emplace leaves an existing entry alone, so later rows of the same name, in any ASCII
        // letter case, have no effect.
        kinds.emplace(std::u16string(rowName->GetStringBuffer()->View()), kind);
    });
    return kinds;
}

// Only the table's options count: any other word, "/home/a.qkd" too, is a file.
bool IsOption(const std::u16string& word, const OptionKinds& kinds) {
    // A lone "/" is too short to be an option. The quotes are gone by now, so a quoted "/NAME"
    // still counts as one.
    return word.size() > 1 && word.front() == u'/' && kinds.contains(word.substr(1));
}

void Put(CMacroValue& result, const MacroArray::Key& key, const std::u16string& text) {
    const kelto::CMacroString holder = kelto::CMacroString::ConstructFromWide(text.c_str());
    CMacroValue value;
    value.SetString(holder);
    CMacroValue& slot = result.GetArray()->Slot(key);
    // An option repeated in the same spelling reaches a slot already filled; the later text
    // replaces the earlier.
    slot.Clear();
    slot.Copy(value);
}

}  // namespace

void SplitCommandLine(std::u16string_view text, const MacroArray& options, CMacroValue& result) {
    result.Clear();
    result.MakeArray();
    const std::vector<std::u16string> words = SplitWords(text);
    const OptionKinds kinds = KindsOf(options);
    int32_t position = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        if (!IsOption(words[i], kinds)) {
            // Only files advance the number. With an option P of kind 1, the line "a.qkd /p x b"
            // gives 1 = a.qkd, p = x and 2 = b.
            Put(result, MacroArray::Key{++position}, words[i]);
            continue;
        }
        const std::u16string name = words[i].substr(1);
        std::u16string value;
        const auto kind = kinds.find(name);
        // IsOption has confirmed the name, so the find cannot fail. Taking the value advances i,
        // which keeps that word from being stored again as a file.
        if (kind->second != 0 && i + 1 < words.size() && !IsOption(words[i + 1], kinds)) value = words[++i];
        Put(result, MacroArray::Key{name}, value);
    }
}

void ParseCommandLine(kelto::CMacroArgs& args, CMacroValue& result) {
    const CMacroValue* table = &kelto::Dereferenced(*args.GetItem(1));
    if (table->GetType() != kelto::macro_type::kArray) kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    kelto::CMacroString text;
    args.GetItem(0)->ToString(text);
    SplitCommandLine(text.View(), *table->GetArray(), result);
}

}  // namespace khost
