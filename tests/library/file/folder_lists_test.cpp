// The file dialogs' pop-up menus and registered folder lists over the host's menu bars and
// registry: item menus built once, folder menus rebuilt from a changed list, the registration
// of a dialog's folder with its refusals, and the quoted path its question shows.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "host/objects/host_objects.h"
#include "library/file/document_management.h"
#include "library/file/folder_lists.h"
#include "library/file/macro_value_reading.h"
#include "library/file/menu_file_title.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "platform/base/clock.h"
#include "platform/registry/registry.h"
#include "tests/library/file/file_view_fixture.h"
#include "tests/library/file/folder_dialog_fixture.h"
#include "tests/library/messages/message_host_fixture.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;
using Texts = std::vector<std::u16string>;

// Codes compared with those the message host has shown; the two answers below are queued for it.
constexpr int32_t kListFull = 0x1030802;
constexpr int32_t kConfirm = 0x1030803;
constexpr int32_t kNoFolder = 0x1030804;
constexpr int32_t kYes = 5;
constexpr int32_t kNo = 6;

class FolderListsTest : public ::testing::Test {
protected:
    FolderListsTest() {
        previous_ = plat::InstallRegistry(&registry_);
        objects_.emplace();
        // The document utility is made through the host's engine before the message stand-in
        // takes the engine's name.
        static_cast<void>(GetDocumentUtility());
        messages_.emplace();
        messages_.value()->placeholderCodes = {kConfirm};
    }
    ~FolderListsTest() override {
        // Undoes the constructor in reverse. The shared file objects are released while the host
        // objects still exist, and the former registry is put back before registry_ is destroyed
        // with the other members, so the installed pointer does not outlive its target.
        messages_.reset();
        ReleaseSharedFileObjects();
        objects_.reset();
        plat::InstallRegistry(previous_);
    }

    // The menu bar of the kind; null for the empty value.
    static DispatchPtr PopupMenu(int32_t kind) {
        CMacroValue bar;
        CallProcedure(u"FILERGETPOPUPMENU", &bar, CMacroArgSpec().SetLong(kind));
        return ObjectOf(bar);
    }
    static DispatchPtr MenusOf(const DispatchPtr& bar) {
        EXPECT_TRUE(bar);
        CMacroValue menus;
        ReadMember(*bar, u"Menus", menus);
        return ObjectOf(menus);
    }
    // Each item's `Name`, or for a folder its `Command`.
    static Texts Items(const DispatchPtr& bar) {
        const DispatchPtr menus = MenusOf(bar);
        Texts items;
        // Menu collections count from 1, so the last item is at Count itself.
        for (int32_t k = 1; k <= ReadLongMember(*menus, u"Count"); ++k) {
            CMacroValue item;
            CallDefaultMember(*menus, item, CMacroArgSpec().SetLong(k));
            const DispatchPtr entry = ObjectOf(item);
            const std::u16string name = ReadTextMember(*entry, u"Name");
            // A CommandType of -1 marks a folder, whose path is in its command. The fixed items go
            // by name, and a separator shows up as an empty text.
            items.push_back(ReadLongMember(*entry, u"CommandType") == -1 ? ReadTextMember(*entry, u"Command") : name);
        }
        return items;
    }
    // Writes a list in the form the registry keeps it: FolderCount holds the capacity, not the
    // number of folders, and the folders follow under numbered names starting at 1. Two folders
    // stored with capacity 20 give a FolderCount of 20 and two entries. No change time is among
    // the values written, so a test that expects a menu to be rebuilt marks the change separately.
    static void StoreList(std::u16string_view key, int32_t capacity, const Texts& folders) {
        CMacroValue values;
        values.MakeArray();
        values.GetArray()->Slot(MacroArray::Key{std::u16string(u"FolderCount")}).SetLong(capacity);
        for (size_t k = 0; k < folders.size(); ++k) {
            SetTextValue(values.GetArray()->Slot(MacroArray::Key{FolderEntryName(static_cast<int32_t>(k) + 1)}),
                         folders[k]);
        }
        // A string view does not promise a terminating zero; the copy supplies one for c_str().
        const std::u16string path(key);
        CallProcedure(u"FILERSETREGISTRY", nullptr, CMacroArgSpec().SetWide(path.c_str()),
                      CMacroArgSpec().SetValueRef(&values), CMacroArgSpec().SetBool(1));
    }
    static void StoredList(std::u16string_view key, CMacroValue& values) {
        const std::u16string path(key);
        CallProcedure(u"FILERGETREGISTRY", &values, CMacroArgSpec().SetWide(path.c_str()));
    }
    // Reads from entry 1 up to the first missing number, so the result also shows that the entries
    // are numbered without a gap from the start.
    static Texts StoredFolders(std::u16string_view key) {
        CMacroValue values;
        StoredList(key, values);
        Texts folders;
        for (int32_t k = 1;; ++k) {
            const CMacroValue* entry = KeyedElement(values, FolderEntryName(k).c_str());
            if (!entry) return folders;
            folders.push_back(TextOf(*entry));
        }
    }
    // Runs one registration from a new dialog with the given answers queued. The messages shown
    // earlier are cleared first, so ShownCodes() afterwards covers this call only. The result must
    // be 0 whether the folder was registered or refused, so callers tell the two apart by the
    // codes and the stored list.
    void Register(const std::u16string& dialogName, const std::u16string& path, std::initializer_list<int32_t> answers) {
        auto* view = new CFakeFileView;
        view->path = path;
        auto* dialog = new CFakeFolderDialog;
        dialog->name = dialogName;
        // The dialog takes over the view and dialogPart takes over the dialog, which keeps both
        // alive until the call has returned.
        dialog->fileView = kelto::AdoptDispatch(view);
        const DispatchPtr dialogPart = kelto::AdoptDispatch(dialog);
        messages_.value()->answers.assign(answers);
        messages_.value()->shown.clear();
        CMacroValue result;
        CallProcedure(u"KELTO_REGISTFOLDER", &result, CMacroArgSpec().SetObject(dialogPart.Get()));
        EXPECT_EQ(kelto::Dereferenced(result).ToLong(), 0);
    }
    std::vector<int32_t> ShownCodes() const {
        std::vector<int32_t> codes;
        for (const auto& [code, dialog] : messages_.value()->shown) codes.push_back(code);
        return codes;
    }

    // Declared before the other members, so the virtual time is in force while the constructor
    // builds the host objects and while the destructor takes them down. The second member refers
    // to the first and has to follow it.
    plat::VirtualClock clock_{0, 1000};
    plat::ScopedClock scopedClock_{clock_};
    std::optional<ScopedMessageHost> messages_;

private:
    plat::Registry registry_;
    plat::Registry* previous_ = nullptr;
    std::optional<khost::HostObjects> objects_;
};

TEST_F(FolderListsTest, AnItemMenuIsBuiltOnceAndAnUnknownKindBuildsNothing) {
    const DispatchPtr first = PopupMenu(3);
    EXPECT_EQ(Items(first), (Texts{u"Remove", u"Rename", u"", u"FindFile"}));
    // The same object with still four items shows that the second request neither builds another
    // bar nor appends the items again.
    const DispatchPtr second = PopupMenu(3);
    EXPECT_EQ(second.Get(), first.Get());
    EXPECT_EQ(Items(second).size(), 4u);

    // The count is taken before and after the request, so a bar added and then left unused for the
    // unknown kind would be noticed.
    const DispatchPtr menuBars = GetGlobalObject(u"MenuBars");
    const int32_t bars = ReadLongMember(*menuBars, u"Count");
    EXPECT_FALSE(PopupMenu(5));
    EXPECT_EQ(ReadLongMember(*menuBars, u"Count"), bars);

    // Without two converters the other word processors' sub-menu stays empty.
    const DispatchPtr open = PopupMenu(13);
    EXPECT_EQ(Items(open), (Texts{u"Remove", u"Rename", u"", u"Other", u"FindFile"}));
    CMacroValue other;
    CallDefaultMember(*MenusOf(open), other, CMacroArgSpec().SetWide(u"Other"));
    CMacroValue subMenus;
    ReadMember(*ObjectOf(other), u"Menus", subMenus);
    EXPECT_EQ(ReadLongMember(*ObjectOf(subMenus), u"Count"), 0);
}

TEST_F(FolderListsTest, AnEmptyUrlListGainsItsDefaultsOnFirstReadAndKeepsThem) {
    CMacroValue values;
    ReadUrlFolderList(values);
    CMacroValue stored;
    StoredList(kUrlFolderListKey, stored);
    // Both the list handed to the caller and the one in the registry are checked, because the
    // defaults have to reach the two of them.
    for (const CMacroValue* list : {static_cast<const CMacroValue*>(&values), static_cast<const CMacroValue*>(&stored)}) {
        EXPECT_EQ(FolderCapacity(*list), 20);
        EXPECT_EQ(KeyedElement(*list, u"FolderListTime")->ToLong(), 1000);
        EXPECT_EQ(KeyedElement(*list, u"URLFolderListTime")->ToLong(), 1000);
    }
    // Had the second read written the defaults again, the time would come from the advanced clock
    // and no longer be 1000.
    clock_.Advance(50);
    ReadUrlFolderList(values);
    EXPECT_EQ(KeyedElement(values, u"URLFolderListTime")->ToLong(), 1000);
}

TEST_F(FolderListsTest, AFolderMenuIsRebuiltOnlyAfterItsListChanged) {
    StoreList(kFolderListKey, 20, {u"C:\\a\\", u"C:\\b\\"});
    const DispatchPtr built = PopupMenu(2);
    EXPECT_EQ(Items(built), (Texts{u"C:\\a\\", u"C:\\b\\", u"", u"Regist", u"Edit"}));
    EXPECT_EQ(PopupMenu(2).Get(), built.Get());

    // Another copy of the program registered a folder and marked the list changed.
    StoreList(kFolderListKey, 20, {u"C:\\new\\", u"C:\\a\\", u"C:\\b\\"});
    // Time moves on before the mark, so the change is marked later than the menu was built.
    clock_.Advance(10);
    CallProcedure(u"FILERSETFOLDERMENUMODIFIED", nullptr);
    const DispatchPtr rebuilt = PopupMenu(2);
    EXPECT_NE(rebuilt.Get(), built.Get());
    EXPECT_EQ(Items(rebuilt), (Texts{u"C:\\new\\", u"C:\\a\\", u"C:\\b\\", u"", u"Regist", u"Edit"}));
    // One mark causes one rebuild: the new bar is kept by the next request.
    EXPECT_EQ(PopupMenu(2).Get(), rebuilt.Get());

    // The address list has no folders yet, so its menu has no separator either, just the two fixed
    // items.
    const DispatchPtr urls = PopupMenu(12);
    EXPECT_EQ(Items(urls), (Texts{u"Regist", u"Edit"}));
    clock_.Advance(10);
    CallProcedure(u"FILERSETURLFOLDERMENUMODIFIED", nullptr);
    const DispatchPtr urlsAgain = PopupMenu(12);
    EXPECT_NE(urlsAgain.Get(), urls.Get());
    EXPECT_EQ(PopupMenu(12).Get(), urlsAgain.Get());
}

TEST_F(FolderListsTest, ARegisteredFolderAlreadyListedMovesFirstInTheListAndTheMenu) {
    StoreList(kFolderListKey, 20, {u"C:\\a\\", u"C:\\b\\", u"C:\\Docs\\"});
    const DispatchPtr menu = PopupMenu(2);
    Register(u"FileOpen", u"c:\\docs\\", {kYes});
    EXPECT_EQ(ShownCodes(), std::vector<int32_t>{kConfirm});
    EXPECT_EQ(TextOf(*KeyedElement(messages_.value()->placeholders, u"FOLDER")), u"'c:\\docs\\'");
    EXPECT_EQ(StoredFolders(kFolderListKey), (Texts{u"c:\\docs\\", u"C:\\a\\", u"C:\\b\\"}));
    // The bar fetched before the registration is read again, which shows that its items were
    // changed in place.
    EXPECT_EQ(Items(menu), (Texts{u"c:\\docs\\", u"C:\\a\\", u"C:\\b\\", u"", u"Regist", u"Edit"}));
    // This process brought its menu up to date: the next request keeps it.
    EXPECT_EQ(PopupMenu(2).Get(), menu.Get());

    // The first folder of an empty menu comes with its separator.
    const DispatchPtr urls = PopupMenu(12);
    // The dialog's name decides the list: from this one the address goes to the URL list and the
    // kind 12 menu, whereas FileOpen feeds the folder list and kind 2.
    Register(u"fileh01", u"http://example.com/docs/", {kYes});
    EXPECT_EQ(StoredFolders(kUrlFolderListKey), Texts{u"http://example.com/docs/"});
    EXPECT_EQ(Items(urls), (Texts{u"http://example.com/docs/", u"", u"Regist", u"Edit"}));
}

TEST_F(FolderListsTest, ARegistrationIsRefusedWithoutAFolderRoomOrConsent) {
    Texts full;
    // Twenty folders fill the capacity of 20 exactly.
    for (int32_t k = 1; k <= 20; ++k) full.push_back(u"C:\\f" + FolderEntryName(k) + u"\\");
    StoreList(kFolderListKey, 20, full);
    struct Case {
        const char16_t* dialog;
        std::u16string path;
        std::vector<int32_t> shown;
    };
    // The second case has an empty path while the list is full, and the missing folder is what
    // gets reported, so the path is checked before the room.
    const Case cases[] = {
        {u"FileOpen", full[4], {kListFull}},  // full, though the folder is listed
        {u"FileOpen", u"", {kNoFolder}},
        {u"FileHtURLOpen", u"C:\\local\\", {kNoFolder}},  // no internet path
    };
    for (const Case& c : cases) {
        // Yes is queued in each case, so a refusal cannot come from the answer, and the codes show
        // that the question was not even asked.
        Register(c.dialog, c.path, {kYes});
        EXPECT_EQ(ShownCodes(), c.shown) << std::string(c.path.begin(), c.path.end());
        EXPECT_EQ(StoredFolders(kFolderListKey), full);
    }
    // With room in the list the registration gets as far as the question, and answering No leaves
    // the stored list as it was.
    StoreList(kFolderListKey, 20, {u"C:\\a\\"});
    Register(u"FileOpen", u"C:\\b\\", {kNo});
    EXPECT_EQ(ShownCodes(), std::vector<int32_t>{kConfirm});
    EXPECT_EQ(StoredFolders(kFolderListKey), Texts{u"C:\\a\\"});
}

TEST_F(FolderListsTest, AQuotedPathIsShortenedByItsFoldersOrCutAtItsEnd) {
    // Six pixels a character: 300 pixels hold 50.
    const std::u16string longName(60, u'x');
    // With its quotes this path takes 10 characters, or 60 pixels, and stays whole. The next one
    // needs 71 characters, so its long middle folder gives way to dots, leaving 14.
    EXPECT_EQ(FitMenuText(u"C:\\docs\\", fit_mode::kQuotedPath, 300, false), u"'C:\\docs\\'");
    EXPECT_EQ(FitMenuText(u"C:\\" + longName + u"\\docs\\", fit_mode::kQuotedPath, 300, false),
              u"'C:\\...\\docs\\'");
    // A name of 60 characters has no folders to drop, so its end is cut, with the dots placed
    // inside the closing quote.
    const std::u16string cut = FitMenuText(longName, fit_mode::kQuotedPath, 300, false);
    EXPECT_TRUE(cut.starts_with(u"'xxx") && cut.ends_with(u"...'")) << cut.size();
    EXPECT_LT(cut.size(), longName.size());
}

}  // namespace
}  // namespace klib::test
