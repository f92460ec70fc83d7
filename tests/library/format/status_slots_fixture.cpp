/*
 * Answers the dialog-data request from values a test has stored and writes each status slot,
 * message and data call as one line to a shared log. The stored values and the log are statics
 * that outlast a test, so they keep their content until they are set again or cleared. A stored
 * keyed array takes precedence over the plain list for element 2.
 */
#include "tests/library/format/status_slots_fixture.h"

#include "common/runtime/macro_array.h"
#include "library/frame/macro_text_value.h"

namespace klib::test {
namespace {

std::vector<SavedValue>& Saved() {
    static std::vector<SavedValue> values;
    return values;
}

std::vector<SavedValue>& Further() {
    static std::vector<SavedValue> values;
    return values;
}

// Keys count from 1 and an absent entry leaves its key out, so {"5", nullopt, "x"} gives 1=5 and
// 3=x.
void FillSaved(kelto::CMacroValue& values, const std::vector<SavedValue>& saved) {
    values.MakeArray();
    for (size_t k = 0; k < saved.size(); ++k) {
        if (!saved[k]) continue;
        kelto::CMacroValue element;
        const std::u16string& text = *saved[k];
        // Digits with a minus sign become a long ("-12" gives -12), while "1.5" stays text because
        // of its point. Empty text must go to the text branch, as std::stoi throws on it.
        if (!text.empty() && text.find_first_not_of(u"-0123456789") == std::u16string::npos) {
            element.SetLong(std::stoi(std::string(text.begin(), text.end())));
        } else {
            SetTextValue(element, text);
        }
        values.GetArray()->Slot(kelto::MacroArray::Key{static_cast<int32_t>(k + 1)}).Copy(element);
    }
}

kelto::CMacroValue& SavedArray() {
    static kelto::CMacroValue values;
    return values;
}

std::u16string Text(const kelto::CMacroArgs& args, uint32_t index) { return TextOf(*args.GetItem(index)); }

}  // namespace

std::vector<std::u16string>& StatusSlotLog() {
    static std::vector<std::u16string> log;
    return log;
}

void SetSavedValues(const std::vector<SavedValue>& values) { Saved() = values; }

void SetSavedFurther(const std::vector<SavedValue>& values) { Further() = values; }

// Clearing first means that null leaves no array behind, and GetDialogDataFake then falls back to
// the list.
void SetSavedArray(const kelto::CMacroValue* values) {
    SavedArray().Clear();
    if (values) SavedArray().Copy(*values);
}

void GetDialogDataFake(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const kelto::CMacroValue& request = kelto::Dereferenced(*args.GetItem(0));
    const kelto::CMacroValue* name = request.GetArray()->Find(kelto::MacroArray::Key{1});
    StatusSlotLog().push_back(u"data " + (name ? TextOf(*name) : std::u16string()));
    // The reply is built apart from result because name still points into the caller's array;
    // result is cleared only after the last read.
    kelto::CMacroValue data;
    data.MakeArray();
    if (name) data.GetArray()->Slot(kelto::MacroArray::Key{1}).Copy(*name);
    if (!Further().empty()) FillSaved(data.GetArray()->Slot(kelto::MacroArray::Key{3}), Further());
    // Taken after element 3 is made, so no further Slot call on data happens while this reference
    // is in use.
    kelto::CMacroValue& values = data.GetArray()->Slot(kelto::MacroArray::Key{2});
    if (SavedArray().GetType() == kelto::macro_type::kArray) {
        values.Copy(SavedArray());
    } else {
        FillSaved(values, Saved());
    }
    result.Clear();
    result.Copy(data);
}

void DisplayMode2Fake(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    StatusSlotLog().push_back(u"show " + Text(args, 0) + u" " + Text(args, 1) + u" " + Text(args, 2));
}

void DisplayCaptionFake(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    StatusSlotLog().push_back(u"caption " + Text(args, 0) + u" " + Text(args, 1));
}

void HideModeFake(kelto::CMacroArgs& args, kelto::CMacroValue&) { StatusSlotLog().push_back(u"hide " + Text(args, 0)); }

void MessageBoxFake(kelto::CMacroArgs& args, kelto::CMacroValue&) { StatusSlotLog().push_back(u"message " + Text(args, 0)); }

}  // namespace klib::test
