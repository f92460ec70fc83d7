/*
 * Drives the procedures that read a number format dialog into a keyed array and write such an
 * array back. FormatDialog plays the dialog with scripted controls: reading tests put properties
 * on them first and check the array, writing tests fill an array and check the order of calls in
 * the script log. That log is shared by the tests, so building a FormatDialog clears it, and each
 * test has to build its dialog before it acts.
 */
#include "library/chart/number_format_dialog_data.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/macro_args.h"
#include "common/runtime/macro_array.h"
#include "library/frame/macro_text_value.h"
#include "tests/library/macros/scripted_host.h"

namespace klib {
namespace {

using kelto::CMacroArgs;
using kelto::CMacroValue;
using kelto::MacroArray;
using test::CScriptedPart;
using test::Scripted;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

MacroArray::Key Name(std::u16string_view name) { return MacroArray::Key{std::u16string(name)}; }

// A scripted dialog: its labels, format-text box and tab form, each page with the controls
// named, every control's properties answering what was put.
class FormatDialog {
public:
    FormatDialog() {
        test::ScriptLog().clear();
        dialog_ = Owner("dialog", {u"Static2", u"Static3", u"Static4", u"EditText1", u"TabForm1"});
        const std::vector<std::u16string> pageNames = {u"Tab0", u"Tab1", u"Tab2", u"Tab3", u"Tab4", u"Tab6"};
        // The tab value and the page name need not be the same number: the tests below write tab 4
        // and reach the drop-down lists, which Tab3 holds, while tab 6 reaches the list box in
        // Tab6.
        Owner("TabForm1", {pageNames.begin(), pageNames.end()});
        Owner("Tab3", {u"DropDownList1", u"DropDownList2", u"DropDownList3", u"DropDownList4"});
        Owner("Tab6", {u"ListBox1", u"Static5", u"Static6", u"Static7"});
        for (const char* list : {"DropDownList1", "DropDownList2", "DropDownList3", "DropDownList4", "ListBox1"}) {
            // Each list answers with the digit at the end of its own name: DropDownList3 gives 3,
            // and ListBox1 gives the 1 that the reading test expects.
            Control(list).behaviours[u"GETFOCUSINDEX"] = test::Answer(static_cast<int32_t>(std::string(list).back() - '0'));
        }
    }

    // Makes the control on first use and returns the same one afterwards, so a test can set a
    // property before the procedure looks the control up by name.
    CScriptedPart& Control(const std::string& name) {
        auto& slot = objects_[name];
        if (!slot) slot = test::MakeScripted(name);
        return Scripted(*slot);
    }
    void Put(const std::string& name, const char16_t* member, std::u16string_view text) {
        auto value = std::make_unique<CMacroValue>();
        SetTextValue(*value, text);
        Control(name).properties[member] = std::move(value);
    }
    void Put(const std::string& name, const char16_t* member, int32_t number) {
        auto value = std::make_unique<CMacroValue>();
        value->SetLong(number);
        Control(name).properties[member] = std::move(value);
    }
    kelto::CDispatchPart& Dialog() { return *dialog_; }

private:
    // An object whose `Controls` collection gives the controls of those names.
    DispatchPtr Owner(const std::string& label, std::vector<std::u16string> names) {
        Control(label);
        const DispatchPtr collection = test::MakeScripted(label + ".controls");
        collections_.push_back(collection);
        // The lambda keeps this, so the FormatDialog must stay at one address while its controls
        // are in use. A name outside the list leaves the result as it was, so the procedure gets
        // no control for it.
        Scripted(*collection).behaviours[u"ITEM"] = [this, names](CMacroArgs& args, CMacroValue& result) {
            const std::u16string name = TextOf(*args.GetItem(0));
            for (const std::u16string& known : names) {
                if (known != name) continue;
                // Copies each UTF-16 unit into a char, which holds because the control names are
                // plain ASCII.
                const std::string key(name.begin(), name.end());
                Control(key);
                result.SetObject(objects_[key].Get(), kelto::macro_ref::kAddRef);
            }
        };
        Control(label).behaviours[u"CONTROLS"] = test::AnswerObject(collection);
        return objects_[label];
    }

    std::map<std::string, DispatchPtr> objects_;
    std::vector<DispatchPtr> collections_;
    DispatchPtr dialog_;
};

void ReadData(FormatDialog& dialog, CMacroValue& result) {
    CMacroArgs args(1);
    args.GetItemAt(0)->SetObject(&dialog.Dialog(), kelto::macro_ref::kAddRef);
    GetNumberFormatDialogDataProcedure(args, result);
}

void WriteData(FormatDialog& dialog, const CMacroValue& data) {
    CMacroArgs args(2);
    args.GetItemAt(0)->SetObject(&dialog.Dialog(), kelto::macro_ref::kAddRef);
    args.GetItemAt(1)->Copy(data);
    CMacroValue result;
    SetNumberFormatDialogDataProcedure(args, result);
}

TEST(NumberFormatDialogData, ReadsTheSharedControlsAndOnlyTheActivePage) {
    FormatDialog dialog;
    dialog.Put("Static2", u"CAPTION", u"正");
    dialog.Put("Static2", u"FORECOLOR", 255);
    dialog.Put("EditText1", u"TEXT", u"#,##0");
    // The disabled text box is what turns up as OFF under the key miseru.
    dialog.Put("EditText1", u"ENABLED", 0);
    dialog.Put("Static6", u"CAPTION", u"six");
    dialog.Put("TabForm1", u"TAB", 6);
    CMacroValue data;
    ReadData(dialog, data);
    const MacroArray& keys = *data.GetArray();
    EXPECT_EQ(TextOf(*keys.Find(Name(u"Static2"))), u"正");
    EXPECT_EQ(keys.Find(Name(u"Static2C"))->ToLong(), 255);
    EXPECT_EQ(TextOf(*keys.Find(Name(u"FormatText"))), u"#,##0");
    EXPECT_EQ(TextOf(*keys.Find(Name(u"miseru"))), u"OFF");
    EXPECT_EQ(keys.Find(Name(u"Tab"))->ToLong(), 6);
    // 1 is the focus index that the constructor scripted for ListBox1. The drop-down lists could
    // answer too, but they sit on another page, so their keys stay absent from the array.
    EXPECT_EQ(keys.Find(Name(u"ListBox1"))->ToLong(), 1);
    EXPECT_EQ(TextOf(*keys.Find(Name(u"Static6"))), u"six");
    EXPECT_EQ(keys.Find(Name(u"DropDownList1")), nullptr);
}

TEST(NumberFormatDialogData, AnUnknownPageStoresNoTabAndNoPageControl) {
    FormatDialog dialog;
    dialog.Put("TabForm1", u"TAB", 0);
    CMacroValue data;
    ReadData(dialog, data);
    EXPECT_EQ(data.GetArray()->Find(Name(u"Tab")), nullptr);
    EXPECT_EQ(data.GetArray()->Count(), 8u);  // three labels and colours, the text and "miseru"
}

TEST(NumberFormatDialogData, WritesThePageInOrderAndNeverTheTextBoxState) {
    FormatDialog dialog;
    CMacroValue data;
    data.MakeArray();
    data.GetArray()->Slot(Name(u"Tab")).SetLong(4);
    // DropDownList2 is the one list with a key. The write still goes to all four lists in order,
    // and the three without a key get index 0.
    data.GetArray()->Slot(Name(u"DropDownList2")).SetLong(5);
    SetTextValue(data.GetArray()->Slot(Name(u"miseru")), u"ON");
    SetTextValue(data.GetArray()->Slot(Name(u"FormatText")), u"0.0%");
    WriteData(dialog, data);
    // The array holds ON under miseru, yet the text is the sole put on the box: ENABLED is not
    // written back.
    EXPECT_EQ(test::LoggedWith("EditText1."), (std::vector<std::string>{"EditText1.TEXT=0.0%"}));
    EXPECT_EQ(test::LoggedWith("TabForm1.TAB"), (std::vector<std::string>{"TabForm1.TAB=4"}));
    EXPECT_EQ(test::LoggedWith("DropDownList"),
              (std::vector<std::string>{"DropDownList1.SETFOCUSINDEX(0)", "DropDownList2.SETFOCUSINDEX(5)",
                                        "DropDownList3.SETFOCUSINDEX(0)", "DropDownList4.SETFOCUSINDEX(0)"}));
}

TEST(NumberFormatDialogData, WritingPageSevenSetsTheTabAndNoControl) {
    FormatDialog dialog;
    CMacroValue data;
    data.MakeArray();
    data.GetArray()->Slot(Name(u"Tab")).SetLong(7);
    WriteData(dialog, data);
    EXPECT_EQ(test::LoggedWith("TabForm1.TAB"), (std::vector<std::string>{"TabForm1.TAB=7"}));
    // The tab is put without asking TabForm1 for its controls at all, so for this number no page
    // is looked up.
    EXPECT_TRUE(test::LoggedWith("TabForm1.CONTROLS").empty());
    EXPECT_TRUE(test::LoggedWith("ListBox1").empty());
}

TEST(NumberFormatDialogData, TheListBoxIsRefreshedAfterItsFocus) {
    FormatDialog dialog;
    CMacroValue data;
    data.MakeArray();
    data.GetArray()->Slot(Name(u"Tab")).SetLong(6);
    data.GetArray()->Slot(Name(u"ListBox1")).SetLong(3);
    WriteData(dialog, data);
    EXPECT_EQ(test::LoggedWith("ListBox1."), (std::vector<std::string>{"ListBox1.SETFOCUSINDEX(3)", "ListBox1.REFRESH()",
                                                                       "ListBox1.DISPRANGETOFOCUS()"}));
}

}  // namespace
}  // namespace klib
