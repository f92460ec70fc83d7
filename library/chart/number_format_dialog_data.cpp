/*
 * Moves a dialog's state between its controls and a keyed array by walking fixed tables of control
 * names. Reading and writing share the tables and the control kinds, so a page control's value
 * returns to the control it came from. Labels and format text are looked up on the dialog itself,
 * page controls two levels deeper: in the tab form, then in the page that the Tab number picks. A
 * call handles at most that one page. Members are reached late bound, by name.
 */
#include "library/chart/number_format_dialog_data.h"

#include <span>
#include <string>

#include "common/runtime/macro_array.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_array_access.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

// How a control's value is read and written.
enum class ControlKind {
    kOption,    // Value, boolean
    kNumber,    // Value, long (value boxes, check boxes)
    kList,      // GetFocusIndex / SetFocusIndex, long
    kCombo,     // Text, string
    kColour,    // COLOR, long
    kListBox,   // as kList, then Refresh and DisprangeToFocus when written
    kLabel,     // Caption, string
};

// A numbered series of controls: the prefix followed by each number from first to last.
struct ControlSeries {
    std::u16string_view prefix;
    int first;
    int last;
    ControlKind kind;
};

// One table per page, in the order the controls are visited. This page has 7 + 2 + 3 + 4 + 2 + 1 =
// 19 controls. Numbers must stay between 0 and 9, because ForEachPageControl appends a single
// digit to the prefix.
constexpr ControlSeries kPage1[] = {{u"OptionButton", 1, 7, ControlKind::kOption}, {u"EditValue", 1, 2, ControlKind::kNumber},
                                    {u"DropDownList", 1, 3, ControlKind::kList},   {u"DropDownCombo", 1, 4, ControlKind::kCombo},
                                    {u"CheckBox", 1, 2, ControlKind::kNumber},     {u"SuspendColorSelect", 1, 1, ControlKind::kColour}};
constexpr ControlSeries kPage2[] = {{u"OptionButton", 1, 7, ControlKind::kOption}, {u"DropDownList", 1, 9, ControlKind::kList}};
constexpr ControlSeries kPage3[] = {{u"DropDownList", 1, 4, ControlKind::kList}, {u"CheckBox", 1, 1, ControlKind::kNumber}};
constexpr ControlSeries kPage4[] = {{u"DropDownList", 1, 4, ControlKind::kList}};
constexpr ControlSeries kPage5[] = {{u"ListBox", 1, 1, ControlKind::kListBox}, {u"EditValue", 1, 2, ControlKind::kNumber},
                                    {u"DropDownList", 1, 3, ControlKind::kList}};
// The label numbers 5 to 7 do not meet those of kLabels, which matters because both are stored as
// keys of the same array.
constexpr ControlSeries kPage6[] = {{u"ListBox", 1, 1, ControlKind::kListBox}, {u"Static", 5, 7, ControlKind::kLabel}};

// The page's name in the tab form's Controls, with a view of its table, which must outlive the
// page.
struct Page {
    const char16_t* control;
    std::span<const ControlSeries> series;
};
// Indexed by the Tab value minus 1. The names skip from Tab4 to Tab6, so they cannot be computed
// from the number: Tab 6 picks index 5, the control "Tab6".
constexpr Page kPages[] = {{u"Tab0", kPage1}, {u"Tab1", kPage2}, {u"Tab2", kPage3},
                           {u"Tab3", kPage4}, {u"Tab4", kPage5}, {u"Tab6", kPage6}};

// Labels looked up on the dialog itself. Each fills two keys, its name for the caption and its
// name plus "C" for the colour.
constexpr const char16_t* kLabels[] = {u"Static2", u"Static3", u"Static4"};

DispatchPtr ObjectIn(const CMacroValue& value) { return RequireObject(kelto::Dereferenced(value)); }

// The control of that name in an object's `Controls` collection.
DispatchPtr ControlIn(kelto::CDispatchPart& owner, std::u16string_view name) {
    const DispatchPtr controls = RequireObjectProperty(owner, u"Controls");
    // The view need not end in a null character, which SetWide's pointer argument relies on, so
    // the name is copied to a string first.
    const std::u16string text(name);
    CMacroValue control;
    CallDefaultMember(*controls, control, CMacroArgSpec().SetWide(text.c_str()));
    return ObjectIn(control);
}

void Read(kelto::CDispatchPart& control, const char16_t* member, CMacroValue& out) {
    // Cleared first, so that a value left from an earlier read cannot pass for this one; the
    // success flag is dropped.
    out.Clear();
    static_cast<void>(GetPropertyByName(control, member, out));
}

// `data`[key] = value.
void Store(CMacroValue& data, std::u16string_view key, CMacroValue& value) {
    // The reference is followed before copying, so the array element gets the value itself and not
    // a link to a variable.
    CMacroValue owned;
    owned.Copy(kelto::Dereferenced(value));
    data.GetArray()->Slot(MacroArray::Key{std::u16string(key)}).Copy(owned);
}

void StoreLong(CMacroValue& data, std::u16string_view key, int32_t number) {
    CMacroValue value;
    value.SetLong(number);
    Store(data, key, value);
}

void StoreText(CMacroValue& data, std::u16string_view key, const CMacroValue& value) {
    CMacroValue text;
    SetTextValue(text, TextOf(kelto::Dereferenced(value)));
    Store(data, key, text);
}

// The data's element of that key; empty when it has none.
void Element(const CMacroValue& data, std::u16string_view key, CMacroValue& out) {
    const std::u16string text(key);
    static_cast<void>(GetArrayItem(data, out, CMacroArgSpec().SetWide(text.c_str())));
}

// Options, combos and labels store their own type and return from the switch. The other kinds only
// fetch a value there and share the conversion to long at the end.
void ReadControl(kelto::CDispatchPart& control, ControlKind kind, std::u16string_view key, CMacroValue& data) {
    CMacroValue value;
    switch (kind) {
        case ControlKind::kOption: {
            Read(control, u"Value", value);
            CMacroValue flag;
            flag.SetBool(kelto::Dereferenced(value).ToBool() ? 1 : 0);
            Store(data, key, flag);
            return;
        }
        case ControlKind::kNumber: Read(control, u"Value", value); break;
        case ControlKind::kColour: Read(control, u"COLOR", value); break;
        case ControlKind::kList:
        case ControlKind::kListBox: static_cast<void>(CallMethodByName(control, u"GetFocusIndex", &value)); break;
        case ControlKind::kCombo:
            Read(control, u"Text", value);
            StoreText(data, key, value);
            return;
        case ControlKind::kLabel:
            Read(control, u"Caption", value);
            StoreText(data, key, value);
            return;
    }
    StoreLong(data, key, kelto::Dereferenced(value).ToLong());
}

// The counterpart of ReadControl, converting the stored value to the type the member takes.
// Results of the calls are dropped, so a control lacking a member does not stop the rest from
// being set.
void WriteControl(kelto::CDispatchPart& control, ControlKind kind, const CMacroValue& value) {
    const CMacroValue& v = kelto::Dereferenced(value);
    switch (kind) {
        case ControlKind::kOption:
            static_cast<void>(PutPropertyByName(control, u"Value", CMacroArgSpec().SetBool(v.ToBool())));
            return;
        case ControlKind::kNumber:
            static_cast<void>(PutPropertyByName(control, u"Value", CMacroArgSpec().SetLong(v.ToLong())));
            return;
        case ControlKind::kColour:
            static_cast<void>(PutPropertyByName(control, u"COLOR", CMacroArgSpec().SetLong(v.ToLong())));
            return;
        case ControlKind::kList:
        case ControlKind::kListBox:
            static_cast<void>(CallMethodByName(control, u"SetFocusIndex", nullptr, CMacroArgSpec().SetLong(v.ToLong())));
            // Only a list box gets the two extra calls, and they come after the new index is set
            // because they act on the current focus.
            if (kind == ControlKind::kListBox) {
                static_cast<void>(CallMethodByName(control, u"Refresh", nullptr));
                static_cast<void>(CallMethodByName(control, u"DisprangeToFocus", nullptr));
            }
            return;
        case ControlKind::kCombo:
        case ControlKind::kLabel: {
            const std::u16string text = TextOf(v);
            static_cast<void>(PutPropertyByName(control, kind == ControlKind::kCombo ? u"Text" : u"Caption",
                                                CMacroArgSpec().SetWide(text.c_str())));
            return;
        }
    }
}

// Visits each control of the page with its name.
template <class Visit>
void ForEachPageControl(kelto::CDispatchPart& tabForm, const Page& page, Visit visit) {
    // The page is found once in the tab form; its controls are then looked up in the page's own
    // collection, so equal names on different pages, such as DropDownList1, do not clash.
    const DispatchPtr pageControl = ControlIn(tabForm, page.control);
    for (const ControlSeries& series : page.series) {
        for (int n = series.first; n <= series.last; ++n) {
            // Adds the number as one character: prefix "DropDownList" and 9 give "DropDownList9".
            // A series reaching 10 would need a real number conversion.
            const std::u16string name = std::u16string(series.prefix) + static_cast<char16_t>(u'0' + n);
            const DispatchPtr control = ControlIn(*pageControl, name);
            visit(*control, series.kind, name);
        }
    }
}

}  // namespace

// Starts from the array in OpenDialogData, so elements under other keys are kept, then overwrites
// or adds those of the controls.
void GetNumberFormatDialogDataProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const DispatchPtr dialog = ObjectIn(*args.GetItem(0));
    CMacroValue data;
    Read(*dialog, u"OpenDialogData", data);
    if (kelto::Dereferenced(data).GetType() == kelto::macro_type::kArray) {
        // The array goes through a second value because clearing `data` would otherwise drop the
        // very array about to be copied.
        CMacroValue copy;
        copy.Copy(kelto::Dereferenced(data));
        data.Clear();
        data.Copy(copy);
    } else {
        // Without an array to start from, an empty one is made, since Store writes straight into
        // the array that `data` holds.
        data.Clear();
        data.MakeArray();
    }
    for (const char16_t* label : kLabels) {
        const DispatchPtr control = ControlIn(*dialog, label);
        ReadControl(*control, ControlKind::kLabel, label, data);
        CMacroValue colour;
        Read(*control, u"ForeColor", colour);
        // The colour of "Static2" is kept under "Static2C".
        StoreLong(data, std::u16string(label) + u"C", kelto::Dereferenced(colour).ToLong());
    }
    const DispatchPtr text = ControlIn(*dialog, u"EditText1");
    // The edit box is handled as a combo because both keep their content in Text. Its key is
    // "FormatText" and not the control's name.
    ReadControl(*text, ControlKind::kCombo, u"FormatText", data);
    CMacroValue enabled;
    Read(*text, u"Enabled", enabled);
    CMacroValue shown;
    // The box's enabled state is kept as the text ON or OFF, not as a boolean.
    SetTextValue(shown, kelto::Dereferenced(enabled).ToBool() ? u"ON" : u"OFF");
    Store(data, u"miseru", shown);

    const DispatchPtr tabForm = ControlIn(*dialog, u"TabForm1");
    CMacroValue tab;
    Read(*tabForm, u"Tab", tab);
    const int32_t page = kelto::Dereferenced(tab).ToLong();
    // Also guards the index into kPages. For another number neither Tab nor a page control is
    // stored, and a Tab element that came with OpenDialogData stays as it was.
    if (page >= 1 && page <= 6) {
        StoreLong(data, u"Tab", page);
        ForEachPageControl(*tabForm, kPages[page - 1], [&](kelto::CDispatchPart& control, ControlKind kind, std::u16string_view name) {
            ReadControl(control, kind, name, data);
        });
    }
    result.Clear();
    result.Copy(data);
}

// Follows the order of the reading procedure: labels with their colours, format text, tab number,
// then the controls of that page.
void SetNumberFormatDialogDataProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const DispatchPtr dialog = ObjectIn(*args.GetItem(0));
    CMacroValue data;
    data.Copy(kelto::Dereferenced(*args.GetItem(1)));
    CMacroValue value;
    for (const char16_t* label : kLabels) {
        const DispatchPtr control = ControlIn(*dialog, label);
        Element(data, label, value);
        WriteControl(*control, ControlKind::kLabel, value);
        Element(data, std::u16string(label) + u"C", value);
        static_cast<void>(PutPropertyByName(*control, u"ForeColor", CMacroArgSpec().SetLong(kelto::Dereferenced(value).ToLong())));
    }
    const DispatchPtr text = ControlIn(*dialog, u"EditText1");
    Element(data, u"FormatText", value);
    WriteControl(*text, ControlKind::kCombo, value);

    const DispatchPtr tabForm = ControlIn(*dialog, u"TabForm1");
    Element(data, u"Tab", value);
    const int32_t page = kelto::Dereferenced(value).ToLong();
    // Put before the range check, so the form gets the number even when no page belongs to it;
    // only the page controls are then skipped.
    static_cast<void>(PutPropertyByName(*tabForm, u"Tab", CMacroArgSpec().SetLong(page)));
    if (page < 1 || page > 6) return;
    ForEachPageControl(*tabForm, kPages[page - 1], [&](kelto::CDispatchPart& control, ControlKind kind, std::u16string_view name) {
        // The control's name is also its key, the same one under which ReadControl stored it.
        Element(data, name, value);
        WriteControl(control, kind, value);
    });
}

}  // namespace klib
