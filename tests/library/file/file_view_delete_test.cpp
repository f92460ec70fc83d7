// The deletion of a file view's selected files: one question for several, the file or folder
// question for one, the views that delete by themselves, and the focus given back every time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/dispatch/named_procedures.h"
#include "library/file/file_view_delete.h"
#include "platform/util/utf16_string.h"
#include "tests/library/file/close_fixture.h"
#include "tests/library/file/file_view_fixture.h"
#include "tests/library/messages/message_host_fixture.h"
#include "tests/support/temp_folder.h"

namespace klib::test {
namespace {

using Names = std::vector<std::u16string>;
using Codes = std::vector<int32_t>;

// The view, its file list, its selection and its parent are separate fakes, so a test can change
// one without the others. The names in the list also exist on disk below the view's path, two as
// files and "sub" as a folder.
class FileViewDeleteTest : public ::testing::Test {
protected:
    void SetUp() override {
        CloseState() = {};
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CFakeCloseProcedures));
        viewPart_ = kelto::AdoptDispatch(view = new CFakeFileView);
        view->files = kelto::AdoptDispatch(files = new CFakeFileList);
        view->selects = kelto::AdoptDispatch(selects = new CFakeFileList);
        view->parent = kelto::AdoptDispatch(parent = new CFakeFileView);
        // The path ends in a separator, so that a file name can be appended to it directly.
        view->path = plat::Utf8ToUtf16(folder_.Path().string()) + u"/";
        files->names = {u"a.qkd", u"b.qkd", u"sub"};
        std::ofstream(folder_.Path() / "a.qkd") << "a";
        std::ofstream(folder_.Path() / "b.qkd") << "b";
        std::filesystem::create_directory(folder_.Path() / "sub");
    }
    void TearDown() override {
        kelto::ClearProcedureLibraries();
        CloseState() = {};
    }

    // Queues the answers for the questions to come and runs the procedure on the view. In these
    // tests 5 lets the deletion go on and 6 stops it.
    void Delete(std::initializer_list<int32_t> answers) {
        messages->answers.assign(answers);
        kelto::CMacroArgs args(1);
        kelto::CMacroArgSpec spec;
        spec.SetObject(viewPart_.Get());
        const kelto::CMacroArgSpec* specs[] = {&spec};
        args.SetFromSpecs(specs);
        kelto::CMacroValue result;
        FilerDeleteFileProcedure(args, result);
        // Checked here so that it covers the refused and the empty deletions too. The count is
        // reset because a test may call this several times.
        EXPECT_EQ(view->focused, 1);
        view->focused = 0;
    }

    // The codes of the messages shown, in order.
    Codes ShownCodes() const {
        // Keeps the message codes and drops the dialog names shown with them.
        Codes codes;
        for (const auto& [code, dialog] : messages->shown) codes.push_back(code);
        return codes;
    }

    ScopedMessageHost messages;
    // Borrowed pointers: viewPart_ owns the view, and the view's own members own the lists and the
    // parent.
    CFakeFileView* view = nullptr;
    CFakeFileView* parent = nullptr;
    CFakeFileList* files = nullptr;
    CFakeFileList* selects = nullptr;

private:
    test_support::TempFolder folder_{"file-view-delete"};
    plat::ComPtr<kelto::CDispatchPart> viewPart_;
};

TEST_F(FileViewDeleteTest, SeveralSelectedFilesAreAskedForOnce) {
    selects->names = {u"a.qkd", u"b.qkd"};
    Delete({6});
    EXPECT_EQ(ShownCodes(), Codes{0x10307cc});
    EXPECT_TRUE(files->deleted.empty());
    Delete({5});
    EXPECT_EQ(files->deleted, (Names{u"a.qkd", u"b.qkd"}));
    // A failing delete ends the loop.
    files->deleted.clear();
    // The fake list notes a name before it answers, so the failed a.qkd is still recorded, while
    // b.qkd is never reached.
    files->deleteAnswer = -1;
    Delete({5});
    EXPECT_EQ(files->deleted, Names{u"a.qkd"});
}

TEST_F(FileViewDeleteTest, OneSelectedFileOrFolderIsAskedForByItsKindAndName) {
    struct Case {
        const char16_t* selected;
        int32_t asked;
        bool deleted;
    };
    // The file and the folder get different questions. The name that is not on disk gets a message
    // of its own and is not deleted, although the queued answer is 5.
    const Case cases[] = {{u"a.qkd", 0x10307e7, true}, {u"sub", 0x10307e8, true}, {u"gone.qkd", 0x10307e9, false}};
    for (const Case& c : cases) {
        messages->shown.clear();
        files->deleted.clear();
        selects->names = {c.selected};
        Delete({5});
        EXPECT_EQ(ShownCodes(), Codes{c.asked});
        EXPECT_EQ(files->deleted, c.deleted ? Names{c.selected} : Names{});
    }
}

TEST_F(FileViewDeleteTest, NothingIsAskedWhenThereIsNothingToDelete) {
    selects->names = {u"a.qkd"};
    // The selection stays filled for the first two calls, so it is the state, or the view's own
    // file name, that stops them. The last call is stopped by the empty selection. Focus still
    // returns in all three.
    view->state = 3;  // not a listed place
    Delete({5});
    view->state = 2;  // a single-file view whose file is not there
    view->fileName = u"gone.qkd";
    Delete({5});
    view->state = 1;
    selects->names.clear();
    Delete({5});
    EXPECT_TRUE(ShownCodes().empty());
    EXPECT_TRUE(files->deleted.empty());
}

TEST_F(FileViewDeleteTest, HistoryAndAddressViewsDeleteTheirEntriesThemselves) {
    selects->names = {u"a.qkd"};
    // The parent's name decides, and "fileh01" shows that case does not matter. The deletion goes
    // to the parent, so the file list records nothing.
    for (const char16_t* name : {u"FileH01", u"fileh01", u"ListHtUR2"}) {
        parent->name = name;
        Delete({5});
    }
    EXPECT_EQ(parent->ownDeletes, 3);
    EXPECT_TRUE(files->deleted.empty());
    // The same letters inside "ListHtUR2" matched, but alone they do not: the parent's count stays
    // at 3 and the file goes through the list as usual.
    parent->name = u"HtUR";  // too short to be one of them
    Delete({5});
    EXPECT_EQ(parent->ownDeletes, 3);
    EXPECT_EQ(files->deleted, Names{u"a.qkd"});
}

}  // namespace
}  // namespace klib::test
