// The file-find tool's dialogs: the tool's project opened and prepared once, a project the host
// opened used as it is, the saved place pulled back onto the screen, and the close that undoes
// the preparation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "library/file/file_find_dialogs.h"
#include "tests/library/file/find_tool_fixture.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using Log = std::vector<std::u16string>;

// What the first open logs before its dialog line when no project is open: the project, its dialog
// library, its help file and the start of the operation, in this order.
const Log kOpened{u"open /opt/kelto/vlffind.mpj 1", u"library QFIND_DLG", u"help VLFFIND 1", u"begin"};

// One fake host stands behind three global names and the application object, so calls to any of
// them end up in the same log and their order can be compared.
class FileFindDialogsTest : public ::testing::Test {
protected:
    FileFindDialogsTest() {
        // The log and the saved places live outside the fixture and would otherwise carry over
        // from the previous test.
        FindLog().clear();
        FindPlaces().clear();
        host_ = kelto::AdoptDispatch(fake = new CFakeFindHost);
        for (const char16_t* name : {u"Projects", u"Dialogs", u"Registry"}) kelto::RegisterGlobalObject(name, host_);
        kelto::SetApplicationObject(host_);
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CFakeFindProcedures));
    }
    ~FileFindDialogsTest() override {
        // Closing comes first, while the host and the procedures are still registered: the close
        // calls them, and a project left held would make the next test's first open skip its
        // preparation.
        Close();
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        kelto::SetApplicationObject(nullptr);
    }

    // The flag shows up in the last field of the dialog's log line: 0 gives 12 and 1 gives 4.
    static void Open(const char16_t* name, int32_t flag) {
        const CMacroArgSpec specs[] = {CMacroArgSpec().SetWide(name), CMacroArgSpec().SetLong(flag)};
        const CMacroArgSpec* list[] = {&specs[0], &specs[1]};
        kelto::CMacroArgs args(2);
        args.SetFromSpecs(list);
        kelto::CMacroValue dialog;
        QFindOpenDialog3Procedure(args, dialog);
        EXPECT_EQ(dialog.GetType(), kelto::macro_type::kObject);
    }
    static void Close() {
        kelto::CMacroArgs args(0);
        kelto::CMacroValue none;
        CloseQFindProjFile2Procedure(args, none);
    }
    // Swapping empties the shared log, so an expectation sees just the entries since the previous
    // take.
    static Log TakeLog() {
        Log log;
        log.swap(FindLog());
        return log;
    }

    // Not owning; host_ below keeps the object alive.
    CFakeFindHost* fake = nullptr;

private:
    plat::ComPtr<kelto::CDispatchPart> host_;
};

TEST_F(FileFindDialogsTest, TheProjectIsOpenedAndPreparedOnceAndClosedWithItsPreparationUndone) {
    Open(u"QFindMain", 0);
    Log expected = kOpened;
    expected.push_back(u"dialog QFindMain VLFFIND - - 12");
    EXPECT_EQ(TakeLog(), expected);
    // The project is already held, so the second open logs its dialog line alone.
    Open(u"QFindList", 1);
    EXPECT_EQ(TakeLog(), Log{u"dialog QFindList VLFFIND - - 4"});

    // This variant takes the name without a flag, and the last field of its log line is "-".
    const CMacroArgSpec name = CMacroArgSpec().SetWide(u"QFindMain");
    const CMacroArgSpec* list[] = {&name};
    kelto::CMacroArgs args(1);
    args.SetFromSpecs(list);
    kelto::CMacroValue dialog;
    QFindOpenDialog2Procedure(args, dialog);
    EXPECT_EQ(TakeLog(), Log{u"dialog QFindMain VLFFIND - - -"});

    Close();
    EXPECT_EQ(TakeLog(), (Log{u"end", u"restore VLFFIND", u"close"}));
    // Without a project held only the operation and the help file are undone.
    Close();
    EXPECT_EQ(TakeLog(), (Log{u"end", u"restore VLFFIND"}));
}

TEST_F(FileFindDialogsTest, AProjectTheHostOpenedIsUsedAsItIsAtTheDefaultPlace) {
    fake->projectOpen = true;
    // A place is saved, yet the log shows "- -" for the position: with the host's own project open
    // the saved place is not applied, and none of the kOpened lines appear.
    FindPlaces()[u"QFindMain"] = {10, 20, 300, 200};
    Open(u"QFindMain", 0);
    EXPECT_EQ(TakeLog(), Log{u"dialog QFindMain VLFFIND - - 12"});
}

TEST_F(FileFindDialogsTest, ASavedPlaceOffTheScreenIsPulledBackToItsEdge) {
    struct Case {
        std::array<int32_t, 4> place;
        const char16_t* dialog;
    };
    // Places are left, top, width and height on a 1024 by 768 screen. A left of 2000 becomes 1024
    // - 300 = 724, and a top of 900 becomes 768 - 200 = 568; the other coordinate stays as saved.
    const Case cases[] = {
        {{10, 20, 300, 200}, u"dialog QFindMain VLFFIND 10 20 12"},
        {{2000, 20, 300, 200}, u"dialog QFindMain VLFFIND 724 20 12"},
        {{10, 900, 300, 200}, u"dialog QFindMain VLFFIND 10 568 12"},
        {{1024, 768, 300, 200}, u"dialog QFindMain VLFFIND 1024 768 12"},  // on the edge: not beyond it
    };
    for (const Case& c : cases) {
        FindPlaces()[u"QFindMain"] = c.place;
        Open(u"QFindMain", 0);
        Log expected = kOpened;
        expected.push_back(c.dialog);
        EXPECT_EQ(TakeLog(), expected);
        // Closing makes the next case open and prepare the project again, which its expected log
        // starts with; the close's own entries are then thrown away.
        Close();
        TakeLog();
    }
}

}  // namespace
}  // namespace klib::test
