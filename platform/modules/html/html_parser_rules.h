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
//   source   the markup the element holds is its event's content (the PARAMs of an APPLET)
//   kept     the element, with all it holds, is kept as its source text: a solid whose content
//            is that source
//   skip     the element and all it holds are left out
//
// An element in no list is shown as its text. A file that cannot be read, is larger than
// kMaxRuleFileBytes, lacks the signature or holds a line that is none of the above is refused.

#include <array>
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

enum class HtmlRuleList : uint8_t { kBlock, kCell, kBreak, kPre, kSolid, kContent, kRaw, kSource, kKept, kSkip };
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

    // Whether an element of that name is in the list with the conditions of one of its entries
    // met; present(name) tells whether the element has the attribute of that lower-case name.
    template <typename Present>
    [[nodiscard]] bool Has(HtmlRuleList list, std::string_view element, Present&& present) const {
        const auto* entries = Find(list, element);
        if (!entries) return false;
        for (const Entry& entry : *entries) {
            bool met = true;
            for (const HtmlRuleCondition& condition : entry) met = met && present(condition.attribute) == condition.present;
            if (met) return true;
        }
        return false;
    }
    // The same for an element without attributes (a comment).
    [[nodiscard]] bool Has(HtmlRuleList list, std::string_view element) const {
        return Has(list, element, [](std::string_view) { return false; });
    }

private:
    using Entry = std::vector<HtmlRuleCondition>;  // all of them must hold
    [[nodiscard]] const std::vector<Entry>* Find(HtmlRuleList list, std::string_view element) const;

    std::array<std::unordered_map<std::string, std::vector<Entry>>, kHtmlRuleListCount> lists_;
};

}  // namespace plat::html
