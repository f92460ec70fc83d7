// Embedded objects inserted and changed from their dialogs' data, and link names shortened to a
// field's width.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/typed_arg_frame.h"
#include "library/frames/link_shortened_names.h"
#include "library/frames/object_frame_commands.h"
#include "platform/util/utf16_string.h"
#include "tests/library/frames/frames_host_fixture.h"
#include "tests/library/messages/message_host_fixture.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Lines = std::vector<std::string>;

// A dialog data array whose element 3 holds `items` (key -> value, a text or a number).
struct DialogItem {
    // The key is a place inside element 3 of the dialog data, not in the outer array.
    int32_t key;
    double number = 0;
    std::u16string text;
    // Decides which of the two values counts, since an empty text is a meaningful value and can't
    // stand for "no text".
    bool isText = false;
};

// Fills element 3 only; elements 1 and 2 and the keys not listed stay unset, so a procedure under
// test meets them as missing.
void MakeDialogData(const std::vector<DialogItem>& items, CMacroValue& data) {
    data.MakeArray();
    CMacroValue& values = data.GetArray()->Slot(kelto::MacroArray::Key{3});
    values.MakeArray();
    for (const DialogItem& item : items) {
        CMacroValue& slot = values.GetArray()->Slot(kelto::MacroArray::Key{item.key});
        if (item.isText) {
            SetTextValue(slot, item.text);
        } else {
            slot.SetDouble(item.number);
        }
    }
}

// The data is passed by reference, so the procedure works on the caller's own array. The spec and
// the null-ended list are locals that outlive the frame using them.
void RunWithData(void (*procedure)(kelto::CMacroArgs&, CMacroValue&), CMacroValue& data) {
    const CMacroArgSpec spec = CMacroArgSpec().SetValueRef(&data);
    const CMacroArgSpec* list[] = {&spec, nullptr};
    TypedArgFrame frame(ArgSpecList(list, 1));
    CMacroValue result;
    procedure(frame.Get(), result);
}

void RunWithDialog(void (*procedure)(kelto::CMacroArgs&, CMacroValue&), const std::vector<DialogItem>& items) {
    CMacroValue data;
    MakeDialogData(items, data);
    RunWithData(procedure, data);
}

DialogItem Text(int32_t key, std::u16string text) { return {key, 0, std::move(text), true}; }
DialogItem Number(int32_t key, double number) { return {key, number, {}, false}; }

TEST(ObjectFrameTest, AFileWithoutANameInsertsNothing) {
    FramesWindowHost host;
    RunWithDialog(MakeObjectFrameProcedure, {Number(1, 2), Text(11, u"")});
    EXPECT_TRUE(LoggedWith("oles.").empty());
    EXPECT_TRUE(host.records.empty());
}

// Follows the dialog items into both outputs. Items 16 and 17 (4 and 5) are recorded as elements 3
// and 4, and item 15 (30) as element 5 with the value 3. Item 9 is 0 and goes to the call as 0,
// while element 9 of the record is 1.
TEST(ObjectFrameTest, ALinkedFileShownAsAnIconIsRecordedAsALink) {
    FramesWindowHost host;
    host.AddObject("made");
    host.AnswerWith("oles", u"ADDFROMFILE", "made");
    RunWithDialog(MakeObjectFrameProcedure,
                  {Number(1, 2), Number(6, 1), Text(8, u"i.ico"), Number(9, 0), Text(10, u"名"), Text(11, u"a.png"),
                   Number(12, 1), Number(14, 1), Number(15, 30), Number(16, 4), Number(17, 5)});
    EXPECT_EQ(LoggedWith("oles.ADDFROMFILE"), Lines{"oles.ADDFROMFILE(,a.png,1,1,i.ico,0,名)"});
    EXPECT_EQ(host.records, Lines{"891:[1=3,2=a.png,3=4,4=5,5=3,6=1,7=1,8=i.ico,9=1,10=名]"});
}

TEST(ObjectFrameTest, ARefusedInsertionShowsTheLastErrorAndIsNotRecorded) {
    FramesWindowHost host;
    ScopedMessageHost messages;
    // No object is linked to "ADDFROMFILE" in this test, so the call gets none back, and the code
    // set here must be the one the single message carries.
    host.SetLong("window", u"LASTERROR", 0x1011454);
    RunWithDialog(MakeObjectFrameProcedure, {Number(1, 2), Text(11, u"a.png")});
    EXPECT_EQ(LoggedWith("oles.ADDFROMFILE").size(), 1u);
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].first, 0x1011454);
    EXPECT_TRUE(host.records.empty());
}

// Item 6 is the place of the chosen type in the list at item 8: place 1 converts nothing, place 2
// converts to "B.2". A non-zero answer from "CONVERT" must show one message and leave the icon
// properties unwritten.
TEST(ObjectFrameTest, ChangeConvertsOnlyAChosenTypeAndStopsOnItsRefusal) {
    const struct {
        double place;
        int32_t refusal;
        Lines converts, display;
    } cases[] = {
        {1, 0, {}, {"object.ICONFILENAME=f.ico", "object.ICONINDEX=2", "object.ICONLABEL=L", "object.DISPLAYASICON=1"}},
        {2,
         0,
         {"object.CONVERT(B.2)"},
         {"object.ICONFILENAME=f.ico", "object.ICONINDEX=2", "object.ICONLABEL=L", "object.DISPLAYASICON=1"}},
        {2, 0x1011460, {"object.CONVERT(B.2)"}, {}},
    };
    for (const auto& c : cases) {
        // A new host for each case empties the script log, so lines of an earlier case can't be
        // counted again.
        FramesWindowHost host;
        ScopedMessageHost messages;
        host.AddObject("object").behaviours[u"CONVERT"] = Answer(c.refusal);
        host.Select({"object"});
        CMacroValue types;
        types.MakeArray();
        SetTextValue(types.GetArray()->Slot(kelto::MacroArray::Key{1}), u"A.1");
        SetTextValue(types.GetArray()->Slot(kelto::MacroArray::Key{2}), u"B.2");
        CMacroValue data;
        MakeDialogData({Number(1, 1), Text(2, u"f.ico"), Number(3, 2), Text(4, u"L"), Number(5, 1), Number(6, c.place),
                        Number(7, 1)},
                       data);
        // DialogItem carries only a text or a number, so the nested list of types is copied into
        // key 8 by hand.
        data.GetArray()->Find(kelto::MacroArray::Key{3})->GetArray()->Slot(kelto::MacroArray::Key{8}).Copy(types);
        RunWithData(ChangeObjectProcedure, data);
        EXPECT_EQ(LoggedWith("object.CONVERT"), c.converts) << c.place;
        Lines display;
        // Two prefixes are gathered in one pass to keep their order: the three icon properties
        // must be written before "DISPLAYASICON".
        for (const std::string& line : ScriptLog()) {
            if (line.starts_with("object.ICON") || line.starts_with("object.DISPLAYASICON")) display.push_back(line);
        }
        EXPECT_EQ(display, c.display) << c.place;
        EXPECT_EQ(messages->shown.size(), c.refusal != 0 ? 1u : 0u);
    }
}

// "C:\dir\sub\file.txt" has 19 characters, 190 pixels. At 150 the folders give way to "...", which
// makes exactly 15 characters; at 100 the file name is cut as well, to 10 characters. A text
// exactly as wide as the field stays whole, as the 12 letters at 120 do.
TEST(LinkShortenedNameTest, TextsWiderThanTheFieldAreShortenedToFit) {
    // The scripted host measures 10 pixels a character.
    const struct {
        std::u16string text;
        int32_t width;
        // True runs ShortenedLinkItem, which cuts the end of the text; false runs
        // ShortenedLinkName, which treats it as a path.
        bool item;
        std::u16string shortened;
    } cases[] = {
        {u"C:\\a\\b.txt", 100, false, u"C:\\a\\b.txt"},
        {u"C:\\dir\\sub\\file.txt", 150, false, u"C:\\...\\file.txt"},
        {u"C:\\dir\\sub\\file.txt", 100, false, u"C:\\...\\fil"},
        {u"", 0, false, u""},
        {u"abcdefghijkl", 120, true, u"abcdefghijkl"},
        {u"abcdefghijkl", 110, true, u"abcdefgh..."},
        {u"あいうえおか", 50, true, u"あいうえ."},
    };
    FramesWindowHost host;
    for (const auto& c : cases) {
        const std::u16string shortened =
            c.item ? ShortenedLinkItem(c.text, c.width) : ShortenedLinkName(c.text, c.width);
        EXPECT_EQ(plat::Utf16ToUtf8(shortened), plat::Utf16ToUtf8(c.shortened))
            << plat::Utf16ToUtf8(c.text) << " " << c.width;
    }
}

// A Japanese character counts as two bytes here. In the first case "a" and three of them take 7
// bytes, and a fourth would make 9, over the limit of 8; in the second, three take 6 and a fourth
// would make 8, over 7.
TEST(LinkShortenedNameTest, LeadingBytesKeepsDoubleByteCharactersWhole) {
    EXPECT_EQ(LeadingBytes(u"aあいうえ", 8), u"aあいう");
    EXPECT_EQ(LeadingBytes(u"あいうえお", 7), u"あいう");
    EXPECT_EQ(LeadingBytes(u"ab", 8), u"ab");
}

}  // namespace
}  // namespace klib::test
