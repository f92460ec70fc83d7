/*
 * Turns the text of a rule file into a lookup from element name to the lists that hold it. Load
 * reads the file into memory and hands it to Parse, which takes one line at a time, splits it with
 * SplitWords and lets ParseEntry read each word after the list's name. The first bad line or word
 * ends the parse with nullopt, so a caller gets a full rule set or none.
 */
#include "platform/modules/html/html_parser_rules.h"

#include <array>
#include <fstream>
#include <iterator>
#include <new>

namespace plat::html {
namespace {

// In the order of HtmlRuleList: Parse casts an index into this array to the enum, so both must
// change together.
constexpr std::array<std::string_view, kHtmlRuleListCount> kListNames = {
    "block", "cell", "break", "pre", "solid", "content", "raw", "hidden", "kept", "skip"};

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == ':' || c == '.';
}

bool IsName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (const char c : name)
        if (!IsNameChar(c)) return false;
    return true;
}

// '#' is no name character, so the two special words are let in by comparison.
bool IsElementName(std::string_view name) { return name == "#comment" || name == "#unknown" || IsName(name); }

// The words of a line, split at spaces and tabs.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        const size_t start = line.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) break;
        const size_t end = std::min(line.find_first_of(" \t", start), line.size());
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

// "name" or "name[cond,!cond]": the element name and its conditions; false when malformed.
bool ParseEntry(std::string_view word, std::string& name, std::vector<HtmlRuleCondition>& conditions) {
    const size_t open = word.find('[');
    name = std::string(word.substr(0, open));
    if (!IsElementName(name)) return false;
    if (open == std::string_view::npos) return true;
    if (word.back() != ']') return false;
    // For "a[name,!href]" open is 1 and the size 13, which leaves the 10 characters "name,!href".
    std::string_view list = word.substr(open + 1, word.size() - open - 2);
    while (true) {
        const size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        HtmlRuleCondition condition;
        if (!item.empty() && item.front() == '!') {
            condition.present = false;
            item.remove_prefix(1);
        }
        // This also refuses an empty item, as in "a[]", "a[name,]" or "a[!]".
        if (!IsName(item)) return false;
        condition.attribute = std::string(item);
        conditions.push_back(std::move(condition));
        if (comma == std::string_view::npos) return true;
        list.remove_prefix(comma + 1);
    }
}

}  // namespace

std::optional<HtmlParserRules> HtmlParserRules::Parse(std::string_view text) {
    if (text.size() > kMaxRuleFileBytes) return std::nullopt;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    HtmlParserRules rules;
    bool signed_ = false;
    try {
        while (!text.empty()) {
            const size_t end = std::min(text.find('\n'), text.size());
            std::string_view line = text.substr(0, end);
            // The last line may lack its '\n'; end is then the text's size, and the min keeps the
            // step inside the text.
            text.remove_prefix(std::min(end + 1, text.size()));
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (!signed_) {
                if (line != kParserRuleSignature) return std::nullopt;
                signed_ = true;
                continue;
            }
            const std::vector<std::string_view> words = SplitWords(line);
            if (words.empty() || words.front().starts_with('#')) continue;
            size_t list = 0;
            while (list < kListNames.size() && kListNames[list] != words.front()) ++list;
            if (list == kListNames.size()) return std::nullopt;
            for (size_t i = 1; i < words.size(); ++i) {
                std::string name;
                Entry entry{static_cast<HtmlRuleList>(list), {}};
                if (!ParseEntry(words[i], name, entry.conditions)) return std::nullopt;
                // A name may stand in several lists: "block p" and "pre p" make two entries, whose
                // bits 1 and 8 ListsOf joins to 9.
                rules.entries_[name].push_back(std::move(entry));
            }
        }
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    // Empty text never enters the loop, so the missing signature is caught here.
    if (!signed_) return std::nullopt;
    return rules;
}

std::optional<HtmlParserRules> HtmlParserRules::Load(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    // One byte more than the limit, so that a file that is too large fills the buffer and is
    // refused by the size check in Parse.
    std::string text(kMaxRuleFileBytes + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the end-of-file and fail bits, so only bad() tells of a
    // read error.
    if (file.bad()) return std::nullopt;
    text.resize(static_cast<size_t>(file.gcount()));
    return Parse(text);
}

}  // namespace plat::html
