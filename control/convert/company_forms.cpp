/*
 * Writes out the first company abbreviation in a text, in place: one enclosed character, or one
 * character between brackets, gives way to its full form from two constant tables. At each
 * position the enclosed table is tried before the bracketed shape.
 */
#include "control/convert/company_forms.h"

#include <array>
#include <string_view>

namespace vlk {

namespace {

struct CompanyForm {
    char16_t abbreviation;
    std::u16string_view full;
};

constexpr std::array<CompanyForm, 2> kEnclosedForms = {{{u'㈱', u"株式会社"}, {u'㈲', u"有限会社"}}};

constexpr std::array<CompanyForm, 7> kParenthesisedForms = {{
    {u'株', u"株式会社"},
    {u'有', u"有限会社"},
    {u'資', u"合資会社"},
    {u'名', u"合名会社"},
    {u'財', u"財団法人"},
    {u'社', u"社団法人"},
    {u'宗', u"宗教法人"},
}};

// The full form of abbreviation in forms, or empty.
template <size_t N>
std::u16string_view FullFormOf(const std::array<CompanyForm, N>& forms, char16_t abbreviation) {
    for (const CompanyForm& form : forms) {
        if (form.abbreviation == abbreviation) return form.full;
    }
    return {};
}

bool IsOpening(char16_t unit) { return unit == u'（' || unit == u'('; }
bool IsClosing(char16_t unit) { return unit == u'）' || unit == u')'; }

}  // namespace

void ExpandCompanyAbbreviation(std::u16string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (const std::u16string_view full = FullFormOf(kEnclosedForms, text[i]); !full.empty()) {
            text.replace(i, 1, full);
            return;
        }
        // The bound is tested before text[i + 2] is read, so "（株" at the end of a text stays.
        // Half-width and full-width brackets may mix, as in "(株）".
        if (!IsOpening(text[i]) || i + 2 >= text.size() || !IsClosing(text[i + 2])) continue;
        if (const std::u16string_view full = FullFormOf(kParenthesisedForms, text[i + 1]); !full.empty()) {
            text.replace(i, 3, full);
            return;
        }
    }
}

}  // namespace vlk
