#pragma once
// An edit-text control holding a text with an underline flag per unit and a caret; setting the
// text clears the underlines, inserting puts the text at the caret and moves the caret past it.

#include <cstdint>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/frame/macro_text_value.h"

namespace klib::test {

class CEditTextFixture : public kelto::CAutomationObject<CEditTextFixture> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetText(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetTextValue(result, text); }
    void PutText(kelto::CMacroArgs& args, kelto::CMacroValue&) {
        text = TextOf(*args.GetPutValue());
        underlined.assign(text.size(), false);
        ++textPuts;
    }
    void GetCharAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
        const size_t at = static_cast<size_t>(kelto::Dereferenced(*args.GetItem(1)).ToLong());
        result.SetLong(at < underlined.size() && underlined[at] ? 1 : 0);
    }
    void SetUnderLine(kelto::CMacroArgs& args, kelto::CMacroValue&) {
        const size_t at = static_cast<size_t>(kelto::Dereferenced(*args.GetItem(1)).ToLong());
        if (at < underlined.size()) underlined[at] = kelto::Dereferenced(*args.GetItem(2)).ToBool();
    }
    void GetCaretCharIndex(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(static_cast<int32_t>(caret)); }
    void InsertString(kelto::CMacroArgs& args, kelto::CMacroValue&) {
        const std::u16string inserted = TextOf(*args.GetItem(0));
        text.insert(caret, inserted);
        underlined.insert(underlined.begin() + static_cast<std::ptrdiff_t>(caret), inserted.size(), false);
        caret += inserted.size();
    }

    // The text with each underlined unit in brackets, e.g. 第[1]章.
    std::u16string Marked() const {
        std::u16string shown;
        for (size_t i = 0; i < text.size(); ++i) shown += underlined[i] ? u"[" + std::u16string(1, text[i]) + u"]" : std::u16string(1, text[i]);
        return shown;
    }

    std::u16string text;
    std::vector<bool> underlined;
    size_t caret = 0;
    int32_t textPuts = 0;
};

}  // namespace klib::test
