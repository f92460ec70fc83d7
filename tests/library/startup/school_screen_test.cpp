// The school editions' screen: the print-image screen, the print menubar, the default and
// window dictionaries of the school input method and the second icon table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_array.h"
#include "library/frame/host_edition.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/edition_menu_rules.h"
#include "library/startup/image_screen.h"
#include "library/startup/school_ime.h"
#include "library/startup/school_services.h"
#include "tests/library/startup/school_part_fixture.h"
#include "tests/library/startup/startup_host_test.h"

namespace klib::test {
namespace {

using kelto::MacroArray;
using Log = std::vector<std::u16string>;

constexpr char16_t kSchoolLoginPath[] = u"\\GLIMTMNU\\1.0\\USER\\SYSTEM\\APLOGIN";

class SchoolScreenTest : public StartupHostTest {
protected:
    void SetUp() override {
        StartupHostTest::SetUp();
        UseHostAsRegistry();
        // Makes the faked procedures reachable by name, which is how the library calls them.
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CSchoolProceduresFixture));
        kelto::SetApplicationObject(root_.GetDispatch());
        for (CSchoolPart* part : {windows_, panes_, menuBars_, document_, window_, engine_}) {
            // The label is also the name under which the library finds the object, so changing a
            // label in the members below breaks the lookup.
            kelto::RegisterGlobalObject(part->label.c_str(), part->GetDispatch());
        }
        // The starting state is the normal screen: one window and screen type 2. Tests for the
        // print image change both values.
        SetLong(*windows_, u"COUNT", 1);
        SetLong(*panes_, u"SCREENTYPE", 2);
        // Item names are matched character by character, so the half-width kana of the main
        // menubar's name must not be replaced by full-width ones.
        menuBars_->AddPart(u"ITEM:印刷メニュー", u"印刷メニュー");
        menuBars_->AddPart(u"ITEM:ﾒｲﾝﾒﾆｭｰ", u"ﾒｲﾝﾒﾆｭｰ");
        SetText(root_, u"PATH", u"C:\\KELTO\\");
        // False means that the default dictionary has not been set yet; RefreshSchoolScreen turns
        // it to true.
        root_.values[u"XVLINIT"].SetBool(0);
    }
    void TearDown() override {
        // The library keeps the icon table between calls, so without this release a later test
        // would be given the table of this one.
        ReleaseSecondIconTable();
        StartupHostTest::TearDown();
    }

    // Writes straight into the map, past the put methods, so preparing a test leaves nothing in
    // the log.
    static void SetLong(CSchoolPart& part, const char16_t* name, int32_t value) { part.values[name].SetLong(value); }
    static void SetText(CSchoolPart& part, const char16_t* name, const char16_t* value) {
        SetTextValue(part.values[name], value);
    }
    // Makes the outer and the inner array on first use, then returns the entry itself, so that the
    // caller can set it in place.
    kelto::CMacroValue& LoginValue(const char16_t* name) {
        kelto::CMacroValue& record = host_->loginRecord;
        if (record.GetType() != kelto::macro_type::kArray) record.MakeArray();
        kelto::CMacroValue& values = record.GetArray()->Slot(MacroArray::Key{std::u16string(kSchoolLoginPath)});
        if (values.GetType() != kelto::macro_type::kArray) values.MakeArray();
        return values.GetArray()->Slot(MacroArray::Key{std::u16string(name)});
    }
    // The window's input method: present, with the school property 2.
    void UseSchoolIme(int32_t school) {
        SetLong(*window_, u"IME0", 1);
        SetLong(*window_, u"IME2", school);
    }
    // The log without the login record's reads.
    Log TakeScreenLog() {
        Log kept;
        for (std::u16string& line : TakeLog()) {
            // rfind with position 0 can match only at the start, so this drops the lines that
            // begin with VLREG and keeps those that merely contain it. The order of the others is
            // unchanged.
            if (line.rfind(u"VLREG", 0) != 0) kept.push_back(std::move(line));
        }
        return kept;
    }

    // Declaration order matters here: held_ takes ownership of the new part and the six children
    // are made through root_, so root_ must come first. Destroying held_ gives up the fixture's
    // reference to the whole tree.
    CSchoolPart& root_ = *new CSchoolPart(u"APPLICATION");
    plat::ComPtr<kelto::CDispatchPart> held_ = kelto::AdoptDispatch(&root_);
    // The keys "-" to "-5" match no member name that a part looks up. These children are reached
    // only as globals, and the keys serve just to give them an owner.
    CSchoolPart* windows_ = &root_.AddPart(u"-", u"Windows");
    CSchoolPart* panes_ = &root_.AddPart(u"-1", u"PANES");
    CSchoolPart* menuBars_ = &root_.AddPart(u"-2", u"MenuBars");
    CSchoolPart* document_ = &root_.AddPart(u"-3", u"Document");
    CSchoolPart* window_ = &root_.AddPart(u"-4", u"Window");
    CSchoolPart* engine_ = &root_.AddPart(u"-5", u"MacroEngine");
};

TEST_F(SchoolScreenTest, TheNormalScreenBringsBackTheToolbarsAndTheMainMenubar) {
    ToImageScreen();
    // The toolbars come back with 1, the menubar is looked for before it is fetched, and closing
    // is allowed again. The document is not touched.
    EXPECT_EQ(TakeScreenLog(), (Log{u"SETTOOLBOXDISPLAY(標準, 1)", u"SETTOOLBOXDISPLAY(書式１, 1)",
                                    u"MenuBars.ISEXISTED(ﾒｲﾝﾒﾆｭｰ)", u"MenuBars.ITEM(ﾒｲﾝﾒﾆｭｰ)", u"ﾒｲﾝﾒﾆｭｰ.ACTIVATE()",
                                    u"APPLICATION.CANCLOSE=true"}));
}

TEST_F(SchoolScreenTest, ThePrintImageHidesTheToolbarsAndForbidsClosingAndEditing) {
    SetLong(*windows_, u"COUNT", 2);
    SetLong(*panes_, u"SCREENTYPE", 3);
    ToImageScreen();
    // Compared with the normal screen the toolbars get 0, the other menubar is activated, closing
    // is forbidden and one more step stops editing of the document.
    EXPECT_EQ(TakeScreenLog(), (Log{u"SETTOOLBOXDISPLAY(標準, 0)", u"SETTOOLBOXDISPLAY(書式１, 0)",
                                    u"MenuBars.ISEXISTED(印刷メニュー)", u"MenuBars.ITEM(印刷メニュー)",
                                    u"印刷メニュー.ACTIVATE()", u"APPLICATION.CANCLOSE=false",
                                    u"Document.DISAPPROVEEDITING=true"}));
}

TEST_F(SchoolScreenTest, NoWindowOrAMissingMenubarLeavesThoseStepsOut) {
    // With no window nothing at all is called, not even for the toolbars.
    SetLong(*windows_, u"COUNT", 0);
    ToImageScreen();
    EXPECT_EQ(TakeScreenLog(), Log{});

    SetLong(*windows_, u"COUNT", 2);
    SetLong(*panes_, u"SCREENTYPE", 3);
    // Only the answer goes away, so ISEXISTED says false and both ITEM and ACTIVATE are left out.
    // The null Document likewise drops the editing step, while CANCLOSE is still put.
    menuBars_->parts.erase(u"ITEM:印刷メニュー");
    kelto::RegisterGlobalObject(u"Document", nullptr);
    ToImageScreen();
    EXPECT_EQ(TakeScreenLog(), (Log{u"SETTOOLBOXDISPLAY(標準, 0)", u"SETTOOLBOXDISPLAY(書式１, 0)",
                                    u"MenuBars.ISEXISTED(印刷メニュー)", u"APPLICATION.CANCLOSE=false"}));
}

TEST_F(SchoolScreenTest, ThePrintMenubarIsMadeOnceFromTheSystemProject) {
    // The library walks from Projects through the system project and its elements to the stored
    // menubar. The first two steps are gets and leave no line, so the log starts at Elements.ITEM.
    CSchoolPart& projects = root_.AddPart(u"-6", u"Projects");
    CSchoolPart& system = projects.AddPart(u"SYSTEMCURRENT", u"System");
    CSchoolPart& elements = system.AddPart(u"ELEMENTS", u"Elements");
    elements.AddPart(u"ITEM:印刷メニュー", u"element");
    kelto::RegisterGlobalObject(u"Projects", projects.GetDispatch());
    menuBars_->AddPart(u"ADD", u"new bar");

    MakePrintViewMenu();
    // The submenu is loaded into the main menubar on every call; only the making of the print
    // menubar depends on whether it exists.
    EXPECT_EQ(TakeScreenLog(), (Log{u"MenuBars.ITEM(ﾒｲﾝﾒﾆｭｰ)", u"MENUBARLOADSUBMENU(<bar>, 1)",
                                    u"MenuBars.ISEXISTED(印刷メニュー)"}));

    menuBars_->parts.erase(u"ITEM:印刷メニュー");
    MakePrintViewMenu();
    // The element's data passes from GET to the new bar's READFROM, and the element is freed last.
    // The fake ADD does not enter the new bar under ITEM, so a third call would make it again.
    EXPECT_EQ(TakeScreenLog(), (Log{u"MenuBars.ITEM(ﾒｲﾝﾒﾆｭｰ)", u"MENUBARLOADSUBMENU(<bar>, 1)",
                                    u"MenuBars.ISEXISTED(印刷メニュー)", u"Elements.ITEM(印刷メニュー)", u"element.GET()",
                                    u"MenuBars.ADD(印刷メニュー, 1)", u"new bar.READFROM(element data)", u"element.FREE()"}));
}

TEST_F(SchoolScreenTest, TheDefaultDictionaryIsSetOnceInTheSchoolEditions) {
    UseSchoolIme(1);
    // Grade 3 selects the dictionary for years 3 and 4, with kana input.
    LoginValue(u"GAKUNEN").SetLong(3);
    RefreshSchoolScreen();
    EXPECT_EQ(TakeScreenLog(), Log{u"TOIMAGESCREEN()"});  // the home edition

    StoreHostEdition(host_edition::kSchoolLower);
    RefreshSchoolScreen();
    EXPECT_EQ(TakeScreenLog(), (Log{u"TOIMAGESCREEN()", u"Window.XVLSETSCLDICNAME(３・４年生辞書)",
                                    u"Window.XVLKANAKANJION()", u"APPLICATION.XVLINIT=true"}));
    // The previous refresh put XVLINIT to true and the fake application kept it, so only the
    // screen call is left.
    RefreshSchoolScreen();
    EXPECT_EQ(TakeScreenLog(), Log{u"TOIMAGESCREEN()"});
}

TEST_F(SchoolScreenTest, TheDefaultDictionaryFollowsTheTeacherOrTheGrade) {
    StoreHostEdition(host_edition::kSchoolUpper);
    UseSchoolIme(1);
    struct Case {
        int32_t teacher;
        int32_t grade;
        Log expected;
    };
    // A teacher gets the teacher's dictionary whatever the grade. Otherwise grades 0 and 1 share
    // the first dictionary, 2 falls in the second and 5 in the third, while 6 and -1 lie outside
    // and call nothing. Roman input goes with the teacher and the third dictionary, kana input
    // with the first two.
    const Case cases[] = {
        {1, 3, {u"Window.XVLSETSCLDICNAME(標準辞書(先生用))", u"Window.XVLROMANKANJION()"}},
        {0, 0, {u"Window.XVLSETSCLDICNAME(１・２年生辞書)", u"Window.XVLKANAKANJION()"}},
        {0, 1, {u"Window.XVLSETSCLDICNAME(１・２年生辞書)", u"Window.XVLKANAKANJION()"}},
        {0, 2, {u"Window.XVLSETSCLDICNAME(３・４年生辞書)", u"Window.XVLKANAKANJION()"}},
        {0, 5, {u"Window.XVLSETSCLDICNAME(５・６年生辞書)", u"Window.XVLROMANKANJION()"}},
        {0, 6, {}},
        {0, -1, {}},
    };
    for (const Case& c : cases) {
        LoginValue(u"TEACHER").SetLong(c.teacher);
        LoginValue(u"GAKUNEN").SetLong(c.grade);
        // Called directly it does its work each time and puts no XVLINIT; that it happens once is
        // ensured by RefreshSchoolScreen.
        SetDefaultDictionary();
        EXPECT_EQ(TakeScreenLog(), c.expected) << c.teacher << " " << c.grade;
    }

    UseSchoolIme(0);
    SetDefaultDictionary();
    EXPECT_EQ(TakeScreenLog(), Log{});
}

TEST_F(SchoolScreenTest, TheWindowDictionaryFollowsItsModes) {
    UseSchoolIme(1);
    struct Case {
        int32_t kanji;
        int32_t word;
        int32_t dictionary;
        Log expected;
    };
    // Dictionary and input mode are chosen separately. Values 0, 7, 8 and 9 name a dictionary and
    // 5 names none, but the mode is still set. With kanji mode 0x10001 the word mode decides
    // between roman (0) and kana (1); 0x10002 gives the EIGOSUJI mode even with word mode 1, and 0
    // sets no mode.
    const Case cases[] = {
        {0x10001, 0, 0, {u"Window.XVLSETSCLDICNAME(標準辞書(先生用))", u"Window.XVLROMANKANJION()"}},
        {0x10001, 1, 7, {u"Window.XVLSETSCLDICNAME(１・２年生辞書)", u"Window.XVLKANAKANJION()"}},
        {0x10002, 1, 8, {u"Window.XVLSETSCLDICNAME(３・４年生辞書)", u"Window.XVLEIGOSUJION()"}},
        {0, 0, 9, {u"Window.XVLSETSCLDICNAME(５・６年生辞書)"}},
        {0x10001, 0, 5, {u"Window.XVLROMANKANJION()"}},
    };
    for (const Case& c : cases) {
        SetLong(*window_, u"KANJIMODE", c.kanji);
        SetLong(*window_, u"WORDMODE", c.word);
        SetLong(*window_, u"DICMODE", c.dictionary);
        SetFrameIme();
        EXPECT_EQ(TakeScreenLog(), c.expected) << c.dictionary;
    }
}

TEST_F(SchoolScreenTest, TheImeValuesComeFromTheWindowsProperties) {
    // No IME value is prepared yet, so the input method counts as absent, and both level and state
    // answer -1 instead of raising an error.
    EXPECT_FALSE(IsImeAvailable());
    EXPECT_EQ(GetImeLevel(), -1);
    EXPECT_EQ(GetSchoolImeState(), -1);
    SetLong(*window_, u"IME0", 1);
    SetLong(*window_, u"IME1", 12);
    SetLong(*window_, u"IME2", 1);
    EXPECT_EQ(GetImeLevel(), 12);
    EXPECT_EQ(GetSchoolImeState(), 1);
    // The prepared values are still there, but without a Window object there is nothing to ask, so
    // the state is -1 again.
    kelto::RegisterGlobalObject(u"Window", nullptr);
    EXPECT_EQ(GetSchoolImeState(), -1);
}

TEST_F(SchoolScreenTest, TheSecondIconTableIsOpenedOnce) {
    StoreHostEdition(host_edition::kSchoolUpper);
    CSchoolPart& table = engine_->AddPart(u"CREATEOBJECT", u"icons");
    // The first request creates the table, opens the file under the application's PATH and then
    // sets colour and size. The second returns the same object and adds no line to the log.
    const auto first = GetSecondIconTable();
    EXPECT_EQ(TakeScreenLog(), (Log{u"MacroEngine.CREATEOBJECT(VL.IconTable.1)",
                                    u"icons.OPENSTATICICON(C:\\KELTO\\BEGH_QIC.TBL)", u"icons.CURRENTCOLOR=16",
                                    u"icons.CURRENTSIZE=48"}));
    EXPECT_EQ(GetSecondIconTable().Get(), first.Get());
    EXPECT_EQ(first.Get(), &table.DispatchPart());
    EXPECT_EQ(TakeScreenLog(), Log{});
}

TEST_F(SchoolScreenTest, TheHomeEditionsWordMenuFollowsTheModeAndTheInputMethod) {
    CSchoolPart& item = root_.AddPart(u"-7", u"item");
    // The item keeps its ENABLED value from one run to the next, but each run returns only the
    // puts of its own call.
    const auto run = [&](const char16_t* command, int32_t mode) {
        UpdateEditionMenuItem(item.DispatchPart(), command, mode);
        return TakeScreenLog();
    };
    EXPECT_EQ(run(u"BGL", 10), Log{u"item.ENABLED=false"});
    // AOP is not touched in either mode, unlike BGL, which mode 10 turns off and mode 0 turns on.
    EXPECT_EQ(run(u"AOP", 10), Log{});
    EXPECT_EQ(run(u"AOP", 0), Log{});
    EXPECT_EQ(run(u"BGL", 0), Log{u"item.ENABLED=true"});
    EXPECT_EQ(run(u"BHO", 9), Log{u"item.ENABLED=false"});
    // Two rules apply to this command in turn, so it is switched on and then off. The last put
    // counts, and the item ends up disabled.
    EXPECT_EQ(run(u"ATN", 4), (Log{u"item.ENABLED=true", u"item.ENABLED=false"}));
    // Without the input method the commands that need it are off.
    EXPECT_EQ(run(u"BID", 0), Log{u"item.ENABLED=false"});
    EXPECT_EQ(run(u"BGT", 0), Log{u"item.ENABLED=false"});
    SetLong(*window_, u"IME0", 1);
    SetLong(*window_, u"IME1", 12);
    EXPECT_EQ(run(u"BID", 0), Log{u"item.ENABLED=true"});
    EXPECT_EQ(run(u"BGT", 0), Log{u"item.ENABLED=true"});
    // Only the level drops, from 12 to 5. BID goes off because it needs a high enough level, while
    // BGT stays on because it needs only the presence of the input method.
    SetLong(*window_, u"IME1", 5);
    EXPECT_EQ(run(u"BID", 0), Log{u"item.ENABLED=false"});
    EXPECT_EQ(run(u"BGT", 0), Log{u"item.ENABLED=true"});
}

TEST_F(SchoolScreenTest, TheSchoolEditionsMenusFollowTheirInputMethodAndDictionary) {
    StoreHostEdition(host_edition::kSchoolLower);
    CSchoolPart& item = root_.AddPart(u"-7", u"item");
    UpdateEditionMenuItem(item.DispatchPart(), u"BHO", 9);
    UpdateEditionMenuItem(item.DispatchPart(), u"じしょをかえる", 0);
    UpdateEditionMenuItem(item.DispatchPart(), u"辞書をかえる", 0);  // the upper grades' name
    UseSchoolIme(1);
    UpdateEditionMenuItem(item.DispatchPart(), u"BIE", 0);
    // Four updates give three lines: mode 9 turns BHO off, the dictionary item is off while there
    // is no input method, the other spelling is ignored in this edition, and BIE is on once the
    // input method is there.
    EXPECT_EQ(TakeScreenLog(), (Log{u"item.ENABLED=false", u"item.ENABLED=false", u"item.ENABLED=true"}));

    CSchoolPart& other = root_.AddPart(u"-8", u"辞書をかえる");
    // The menu is recognised by its name, which the fake takes from the label. A name that does
    // not belong to this edition answers false and changes nothing.
    EXPECT_FALSE(UpdateDictionaryMenu(other.DispatchPart()));
    CSchoolPart& menu = root_.AddPart(u"-9", u"じしょをかえる");
    // The window reports a school dictionary as macro true, -1, and the menu is enabled
    // accordingly.
    window_->values[u"SCHOOLDICTIONARY"].SetBool(-1);
    EXPECT_TRUE(UpdateDictionaryMenu(menu.DispatchPart()));
    EXPECT_EQ(TakeScreenLog(), Log{u"じしょをかえる.ENABLED=true"});
}

TEST_F(SchoolScreenTest, TheAhuItemAndTheWordMenuAreToldApart) {
    CSchoolPart& item = root_.AddPart(u"-7", u"item");
    // Starts disabled, so asking for false writes nothing. BGL is ignored because the function
    // acts on AHU alone, and the one line logged comes from the real change to true.
    item.values[u"ENABLED"].SetBool(0);
    SetAhuItemEnabled(item.DispatchPart(), u"AHU", false);
    SetAhuItemEnabled(item.DispatchPart(), u"BGL", true);
    EXPECT_EQ(TakeScreenLog(), Log{});
    SetAhuItemEnabled(item.DispatchPart(), u"AHU", true);
    EXPECT_EQ(TakeScreenLog(), Log{u"item.ENABLED=true"});

    item.AddPart(u"PARENT", u"Word");
    EXPECT_TRUE(IsWordMenuItem(item.DispatchPart()));
    // Replaces the parent that the item answers; the earlier one stays owned by the item. Only the
    // parent's name differs between the two checks, and that decides the answer.
    item.AddPart(u"PARENT", u"Insert");
    EXPECT_FALSE(IsWordMenuItem(item.DispatchPart()));
}

}  // namespace
}  // namespace klib::test
