#pragma once
// The element lists of the HTML parser "vlhp.dll", read from its rule file (HP_SetRuleFile).
//
// The rule file is a small UTF-8 text file. Its first line is the signature "vlhp rules 1";
// every further line is empty, a comment starting with '#', or a list: the list's name and then
// element names separated by spaces or tabs. Names are ASCII lower case letters, digits and
// "-_:."; "#comment" stands for comments and "#unknown" for elements that the tokenizer does
// not know. An element name may carry conditions in brackets: "a[name,!href]" is an A element
// with a NAME and without an HREF. The lists:
//
//   block    the element stands in paragraphs of its own: the paragraph before it ends at its
//            start, and its last paragraph ends at its end
//   cell     a table cell: like block, and its text always ends with a paragraph end, also
//            when the cell is empty
//   break    a paragraph end at the element (BR)
//   pre      white space inside is kept as written and each line ends a paragraph
//   solid    the element stands in the text as one kSolidUnit
//   content  the text the element holds is its event's content, with white space collapsed,
//            and is not shown
//   raw      as content, the text as written (scripts, style sheets)
//   hidden   what the element holds is not shown: its elements come as events at the
//            element's end position, their text left out (the PARAMs and fallback of an APPLET)
//   kept     the element is a solid whose content is the markup it holds as the page has it
//            (a comment's: its text); what it holds gives no events
//   skip     the element and all it holds are left out
//
// An element in no list is shown as its text. A file that cannot be read, is larger than
// kMaxRuleFileBytes, lacks the signature or holds a line that is none of the above is refused.

#include <functional>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plat::html {

inline constexpr std::string_view kParserRuleSignature = "vlhp rules 1";
inline constexpr size_t kMaxRuleFileBytes = 64 * 1024;

enum class HtmlRuleList : uint8_t { kBlock, kCell, kBreak, kPre, kSolid, kContent, kRaw, kHidden, kKept, kSkip };
inline constexpr size_t kHtmlRuleListCount = 10;

// What a rule's condition asks of an element's attributes: present, or absent.
struct HtmlRuleCondition {
    std::string attribute;
    bool present = true;
};

class HtmlParserRules {
public:
    // The rules of a rule file's text; nullopt when the text is not a valid rule file.
    [[nodiscard]] static std::optional<HtmlParserRules> Parse(std::string_view text);
    // The rules of the file at path; nullopt when it cannot be read or is not valid.
    [[nodiscard]] static std::optional<HtmlParserRules> Load(const std::filesystem::path& path);

    // The lists (bit 1 << HtmlRuleList) that hold an element of that name with the conditions
    // of one of its entries met; present(name) tells whether the element has the attribute of
    // that lower-case name.
    template <typename Present>
    [[nodiscard]] uint32_t ListsOf(std::string_view element, Present&& present) const {
        const auto found = entries_.find(element);
        if (found == entries_.end()) return 0;
        uint32_t lists = 0;
        for (const Entry& entry : found->second) {
            bool met = true;
            for (const HtmlRuleCondition& condition : entry.conditions)
                met = met && present(condition.attribute) == condition.present;
            if (met) lists |= ListBit(entry.list);
        }
        return lists;
    }
    // Whether an element without attributes (a comment) is in the list.
    [[nodiscard]] bool Has(HtmlRuleList list, std::string_view element) const {
        return (ListsOf(element, [](std::string_view) { return false; }) & ListBit(list)) != 0;
    }

    [[nodiscard]] static constexpr uint32_t ListBit(HtmlRuleList list) {
        return uint32_t{1} << static_cast<uint32_t>(list);
    }

private:
    struct Entry {
        HtmlRuleList list;
        std::vector<HtmlRuleCondition> conditions;  // all of them must hold
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    std::unordered_map<std::string, std::vector<Entry>, NameHash, std::equal_to<>> entries_;
};

}  // namespace plat::html
