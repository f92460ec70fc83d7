// What the field dialogs show: the samples formatted by the control, the document-information
// list, the print-merge file and items and the placement lists.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "library/frame/macro_text_value.h"
#include "library/insert/field_docinfo_list.h"
#include "library/insert/field_merge_items.h"
#include "library/insert/field_samples.h"
#include "tests/library/insert_fields/field_host_fixture.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Lines = std::vector<std::string>;

// Runs the field dialogs' sample and list procedures against a scripted host and compares what
// reaches the controls. A FieldHost holds named scripted objects: their behaviours supply the
// answers a procedure asks for, and the calls and property puts it makes are read back from
// ScriptLog, mostly through LoggedWith. Many expectations are whole log lines with the arguments
// in call order, so a reordered argument or an extra caption shows as a mismatch. The
// document-information list is kept between procedure calls and has to be built before search,
// item and count can answer from it.
TEST(FieldSampleTest, TheDateTextIsRearrangedForTheMonthFirstFormats) {
    struct Case {
        const char16_t* date;
        int32_t format;
        const char16_t* text;
    };
    // Formats 3, 7 and 9 move the year to the end, format 1 leaves the text alone. The parts are
    // moved as text and not reparsed, so "2026/3/05" keeps its zero and becomes "3/05/2026". Text
    // without three parts, such as "2026/" or an empty string, comes back unchanged.
    const Case cases[] = {
        {u"2026/12/24", 3, u"12/24/2026"}, {u"2026/3/05", 7, u"3/05/2026"}, {u"2026/3/5", 9, u"3/5/2026"},
        {u"2026/12/24", 1, u"2026/12/24"}, {u"2026/", 3, u"2026/"},         {u"", 9, u""},
    };
    for (const Case& c : cases) EXPECT_EQ(DateSampleText(c.date, c.format), c.text) << c.format;
}

TEST(FieldSampleTest, ClockSerialsReadAsTheSamplesDateAndTimeTexts) {
    // Day 0 is 1899/12/30, so 2.0 is 1900/1/1, and the fraction is the time: 0.75 of 24 hours is
    // 18:00:00. 46380.999999 lies 86399.9 seconds into its day and is cut to 23:59:59, not rounded
    // into the next date. -693593 is the first day of year 1. 2958466 is one past 9999/12/31: the
    // date is empty but the time still reads. NaN empties both.
    const struct {
        double serial;
        const char16_t* date;
        const char16_t* time;
    } cases[] = {
        {46380.75, u"2026/12/24", u"18:00:00"}, {2.0, u"1900/1/1", u"0:00:00"},
        {46380.999999, u"2026/12/24", u"23:59:59"}, {-693593.0, u"1/1/1", u"0:00:00"},
        {2958466.0, u"", u"0:00:00"}, {std::nan(""), u"", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SerialDateText(c.serial), c.date) << c.serial;
        EXPECT_EQ(SerialTimeText(c.serial), c.time) << c.serial;
    }
}

TEST(FieldSampleTest, TheSamplesOfTheOpenDialogsControls) {
    FieldHost host;
    host.Object("document").behaviours[u"GETNUMERALFIELDSAMPLE"] = AnswerText(u"1,234");
    host.Object("document").behaviours[u"GETDATEFIELDSAMPLE"] = AnswerText(u"3月5日");
    CMacroValue dialog;
    host.ObjectValue("dialog", dialog);
    // Numeral type 3: the whole number, the decimal digits passed as 0; the sign list less one.
    RunProcedure(DisplayNumeralSampleProcedure, CMacroArgSpec().SetValueRef(&dialog));  // makes the controls
    // Scripted after the first run, which made these controls. In the expected call DropDownList1
    // gives the second argument (2), DropDownList2 the third (3), DropDownList5 the eighth (2 - 1
    // = 1) and EditValue1 the tenth (6).
    host.Object("DropDownList1").behaviours[u"GETFOCUSINDEX"] = Answer(2);
    host.Object("DropDownList2").behaviours[u"GETFOCUSINDEX"] = Answer(3);
    host.Object("DropDownList5").behaviours[u"GETFOCUSINDEX"] = Answer(2);
    host.SetLong("EditValue1", u"VALUE", 6);
    host.SetLong("EditValue2", u"VALUE", 4);
    // The first run asked for a sample as well; without the clear its lines would join the single
    // ones expected below.
    ScriptLog().clear();
    RunProcedure(DisplayNumeralSampleProcedure, CMacroArgSpec().SetValueRef(&dialog));
    EXPECT_EQ(LoggedWith("document.GETNUMERALFIELDSAMPLE"), (Lines{"document.GETNUMERALFIELDSAMPLE(1234,2,3,0,0,0,0,1,0,6,0)"}));
    EXPECT_EQ(LoggedWith("Static14."), (Lines{"Static14.CAPTION=1,234"}));

    // Type 2 keeps the decimals: the sample number turns into 1234.1234 and the 4 from EditValue2
    // now reaches the last argument, where type 3 passed 0.
    host.Object("DropDownList2").behaviours[u"GETFOCUSINDEX"] = Answer(2);
    ScriptLog().clear();
    RunProcedure(DisplayNumeralSampleProcedure, CMacroArgSpec().SetValueRef(&dialog));
    EXPECT_EQ(LoggedWith("document.GETNUMERALFIELDSAMPLE"), (Lines{"document.GETNUMERALFIELDSAMPLE(1234.1234,2,2,0,0,0,0,1,0,6,4)"}));

    // Format 3 of the date: today month first.
    host.Object("DropDownList1").behaviours[u"GETFOCUSINDEX"] = Answer(3);
    ScriptLog().clear();
    // The date procedure reads controls of the same names. DropDownList1 alone was changed, so the
    // rest of the expected argument list depends on the answers left from the numeral part.
    RunProcedure(DisplayDateSampleProcedure, CMacroArgSpec().SetValueRef(&dialog));
    EXPECT_EQ(LoggedWith("document.GETDATEFIELDSAMPLE"), (Lines{"document.GETDATEFIELDSAMPLE(3/05/2026,3,2,0,0,2,0,0,0)"}));
    EXPECT_EQ(LoggedWith("Static15."), (Lines{"Static15.CAPTION=3月5日"}));
}

TEST(FieldSampleTest, TheSampleAreaByKind) {
    struct Case {
        int32_t kind;
        Lines captions;
    };
    const Case cases[] = {
        {1, {"Static2.CAPTION=", "Static3.CAPTION="}},
        {2, {"Static2.CAPTION=ｻﾝﾌﾟﾙ", "Static3.CAPTION=1,234"}},
        {4, {"Static2.CAPTION=ｻﾝﾌﾟﾙ", "Static3.CAPTION=10時"}},
        {5, {"Static2.CAPTION=ﾍﾟｰｼﾞ飾り", "Static3.CAPTION=- 1 -"}},
        // An item name the list does not hold: one past the last entry, nothing shown.
        {6, {"Static2.CAPTION=どこにもない", "Static3.CAPTION="}},
        {9, {"Static2.CAPTION=", "Static3.CAPTION="}},
    };
    // The same answers and saved data serve all kinds, so a difference in captions comes from the
    // kind passed in and nothing else. Kinds 1 and 9 still put both captions, as empty text, which
    // clears what an earlier kind had shown.
    for (const Case& c : cases) {
        FieldHost host;
        host.Object("document").behaviours[u"GETNUMERALFIELDSAMPLE"] = AnswerText(u"1,234");
        host.Object("document").behaviours[u"GETTIMEFIELDSAMPLE"] = AnswerText(u"10時");
        host.SetText("pagesetup", u"PAGENUMBERDECORATION", u"- 1 -");
        // The fifth and sixth values, 1 and 5, come out as the second and third arguments of the
        // numeral sample call checked for kind 2.
        host.SaveValues(u"Field03", {0, 0, 0, 0, 1, 5, 0, 0, 0, 0, 0, 0, 0, 3});
        host.SaveText(u"Field08", 3, u"どこにもない");
        CMacroValue dialog;
        host.ObjectValue("dialog", dialog);
        RunProcedure(RenewSampleAreaProcedure, CMacroArgSpec().SetValueRef(&dialog), CMacroArgSpec().SetLong(c.kind));
        // Captions are gathered in log order whatever control they belong to, so the check also
        // fixes that Static2 is written before Static3 and that no other control gets a caption.
        Lines captions;
        for (const std::string& line : ScriptLog()) {
            if (line.find(".CAPTION=") != std::string::npos) captions.push_back(line);
        }
        EXPECT_EQ(captions, c.captions) << c.kind;
        if (c.kind == 2) {
            // Numeral type 5 from the saved data: the whole number, no decimals.
            EXPECT_EQ(LoggedWith("document.GETNUMERALFIELDSAMPLE"), (Lines{"document.GETNUMERALFIELDSAMPLE(1234,1,5,0,0,0,0,0,0,0,0)"}));
        }
    }
}

TEST(DocInfoListTest, SeventeenEntriesFoundByLabel) {
    FieldHost host;
    // Before the list is first built: one past no entry.
    CMacroValue found;
    // Has to run before GetDocInfoListProcedure. A failed search answers the entry count plus one,
    // and with no entries yet that is 0 + 1 = 1.
    RunProcedureInto(&found, SearchDocInfoListProcedure, CMacroArgSpec().SetWide(u"作成者"));
    EXPECT_EQ(found.ToLong(), 1);

    const plat::ComPtr<kelto::CDispatchPart> information = MakeScripted("information");
    host.Object("document").behaviours[u"INFORMATION"] = AnswerObject(information);
    Scripted(*information).behaviours[u"AUTHOR"] = AnswerText(u"山田");
    // An empty creation date must give empty text in entries 4 and 5, the date and the time taken
    // from it.
    Scripted(*information).behaviours[u"CREATEDDATE"] = AnswerText(u"");
    Scripted(*information).behaviours[u"PAGECOUNT"] = Answer(12);
    CMacroValue list;
    RunProcedureInto(&list, GetDocInfoListProcedure);
    EXPECT_EQ(DocInfoCount(), 17);
    RunProcedureInto(&found, SearchDocInfoListProcedure, CMacroArgSpec().SetWide(u"作成者"));
    EXPECT_EQ(found.ToLong(), 3);
    RunProcedureInto(&found, SearchDocInfoListProcedure, CMacroArgSpec().SetWide(u"ない"));
    // Not found among 17 entries gives 17 + 1 = 18, so a caller has to compare the result with the
    // count before using it as an entry number.
    EXPECT_EQ(found.ToLong(), 18);
    struct Item {
        int32_t entry, element;
        const char* value;
    };
    // Entries count from 1; element 1 is the label and element 2 the value. Entry 18 is the number
    // a failed search returns, and asking for it yields empty text and no error.
    for (const Item& item : {Item{3, 2, "山田"}, Item{4, 2, ""}, Item{5, 2, ""}, Item{16, 2, "12"}, Item{17, 1, "現在編集者"},
                             Item{12, 2, "0"}, Item{18, 1, ""}}) {
        CMacroValue value;
        RunProcedureInto(&value, GetDocInfoItemProcedure, CMacroArgSpec().SetLong(item.entry),
                         CMacroArgSpec().SetLong(item.element));
        EXPECT_EQ(LogText(value), item.value) << item.entry;
    }
    // Each property read once: the time entries take the date read before them.
    EXPECT_EQ(LoggedWith("information.CREATEDDATE").size(), 1u);
    CMacroValue count;
    RunProcedureInto(&count, GetDocInfoItemCountProcedure);
    EXPECT_EQ(count.ToLong(), 17);
}

TEST(PrintMergeItemsTest, TheFileNameAndItsItemsOrNinePlaceholders) {
    struct Case {
        const char16_t* file;
        int32_t selection;
        std::string caption;
        size_t items;
        std::string focus;
    };
    // The selection is brought into the range of the filled list: with nine placeholders -3
    // becomes 1 and 20 becomes 9, with the file's three items 7 becomes 3. A selection inside the
    // range, such as 2, is kept.
    const Case cases[] = {
        {u"", -3, "name.CAPTION=なし", 9, "list.SETFOCUSINDEX(1)"},
        {u"", 20, "name.CAPTION=なし", 9, "list.SETFOCUSINDEX(9)"},
        {u"/data/住所.csv", 2, "name.CAPTION=short /data/住所.csv", 3, "list.SETFOCUSINDEX(2)"},
        {u"/data/住所.csv", 7, "name.CAPTION=short /data/住所.csv", 3, "list.SETFOCUSINDEX(3)"},
    };
    for (const Case& c : cases) {
        FieldHost host;
        host.SetText("document", u"PRINTMERGEFILENAME", c.file);
        // Answers with an array keyed 1 to 3, as the item names are looked up from key 1. The case
        // without a file has this answer too, yet must still show the placeholders.
        host.Object("document").behaviours[u"MERGEFIELDINDEX"] = [](kelto::CMacroArgs&, CMacroValue& result) {
            result.MakeArray();
            int32_t k = 1;
            for (const char16_t* name : {u"氏名", u"住所", u"電話"}) {
                SetTextValue(result.GetArray()->Slot(kelto::MacroArray::Key{k++}), name);
            }
        };
        const plat::ComPtr<kelto::CDispatchPart> name = MakeScripted("name");
        CMacroValue nameValue, listValue;
        // kAddRef gives the value a reference of its own, so it and the ComPtr each release one.
        nameValue.SetObject(name.Get(), kelto::macro_ref::kAddRef);
        host.ObjectValue("list", listValue);
        RunProcedure(EntryPrintMergeFieldProcedure, CMacroArgSpec().SetValueRef(&nameValue),
                     CMacroArgSpec().SetValueRef(&listValue), CMacroArgSpec().SetLong(c.selection));
        EXPECT_EQ(LoggedWith("name.CAPTION"), (Lines{c.caption}));
        EXPECT_EQ(LoggedWith("list.ADDTAIL").size(), c.items);
        EXPECT_EQ(LoggedWith("list.SETFOCUSINDEX"), (Lines{c.focus}));
        if (c.items == 9) {
            EXPECT_EQ(LoggedWith("list.ADDTAIL").front(), "list.ADDTAIL(項目１)");
            EXPECT_EQ(LoggedWith("list.ADDTAIL").back(), "list.ADDTAIL(項目９)");
        }
    }
}

TEST(PrintMergeItemsTest, ThePlacementListsAreNumberedFromTheFirstGiven) {
    FieldHost host;
    CMacroValue dialog;
    host.ObjectValue("dialog", dialog);
    // 9 is the number of the first drop-down list and the second list takes the next one, 10. The
    // 2 and 3 that follow are the entries to focus in each.
    RunProcedure(EntryKindOfPositioningProcedure, CMacroArgSpec().SetValueRef(&dialog), CMacroArgSpec().SetLong(9),
                 CMacroArgSpec().SetLong(2), CMacroArgSpec().SetLong(3));
    EXPECT_EQ(LoggedWith("DropDownList9."),
              (Lines{"DropDownList9.ADDTAIL(割付なし)", "DropDownList9.ADDTAIL(均等割付)", "DropDownList9.ADDTAIL(密着割付)",
                     "DropDownList9.SETFOCUSINDEX(2)"}));
    EXPECT_EQ(LoggedWith("DropDownList10."),
              (Lines{"DropDownList10.ADDTAIL(左詰め)", "DropDownList10.ADDTAIL(中央)", "DropDownList10.ADDTAIL(右詰め)",
                     "DropDownList10.SETFOCUSINDEX(3)"}));
}

TEST(PrintMergeItemsTest, AChosenMergeFileIsHandedOn) {
    // Dialog answer 0 counts as a chosen file and starts the merge once; 1 starts nothing. Either
    // answer is returned unchanged as the procedure's result.
    for (const int32_t answer : {0, 1}) {
        FieldHost host;
        host.dialogs = {{answer, -1}};
        CMacroValue result;
        RunProcedureInto(&result, GetPrintMergeFileNameProcedure);
        EXPECT_EQ(result.ToLong(), answer);
        EXPECT_EQ(host.Dialogs(), (Lines{"OPENDIALOG(差込FILE,)"}));
        EXPECT_EQ(LoggedWith("EXECUTEDOCUMENTPRINTMERGE").size(), answer == 0 ? 1u : 0u);
    }
}

}  // namespace
}  // namespace klib::test
