/*
 * Builds the replacement text in one pass from left to right, copying plain units and resolving
 * each backslash pair as it is met.
 */
#include "control/find/replacement_template.h"

namespace vlk {

std::optional<std::u16string> ExpandReplacementTemplate(const std::vector<std::u16string>& groups,
                                                        std::u16string_view replacementTemplate) {
    std::u16string out;
    size_t nextGroup = 0;
    for (size_t at = 0; at < replacementTemplate.size(); ++at) {
        const char16_t unit = replacementTemplate[at];
        if (unit != u'\\') {
            out.push_back(unit);
            continue;
        }
        // This steps onto the unit after the backslash, and the loop's own increment then passes
        // it, so a pair is consumed whole.
        if (++at == replacementTemplate.size()) {
            out.push_back(u'\\');
            break;
        }
        switch (replacementTemplate[at]) {
        case u'?':
            if (nextGroup >= groups.size()) return std::nullopt;
            // Group text goes in as it is, so a backslash inside it is not expanded.
            out += groups[nextGroup++];
            break;
        case u'\\':
            out.push_back(u'\\');
            break;
        case u'n':
            out.push_back(u'\n');
            break;
        case u't':
            out.push_back(u'\t');
            break;
        case u'*':
            return std::nullopt;
        default:
            break;
        }
    }
    return out;
}

}  // namespace vlk
