// The host's macro engine as the system library reaches it, late-bound: the macro collection
// (add, look-up, the engine's named errors, macro files written and read back, damaged files
// refused with the macros kept), runs of macro scripts with the objects their project loaded,
// projects run by their start element, the macro stack and the name check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/macro_string.h"
#include "common/runtime/engine_error.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "host/objects/host_objects.h"
#include "host/objects/macro_engine_state.h"
#include "host/objects/macro_list_format.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/dialog_data.h"
#include "platform/registry/registry.h"
#include "platform/storage/compound_file.h"
#include "platform/util/utf16_string.h"

namespace khost::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Object = plat::ComPtr<kelto::CDispatchPart>;

// Looks through a reference to the value behind it and gives the object's dispatch part, or a null
// pointer when the value holds no object.
Object ObjectOf(const CMacroValue& value) {
    const CMacroValue& object = kelto::Dereferenced(value);
    if (!kelto::IsObjectValue(object, 2)) return {};
    return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(object.GetObject()));
}

// The member's value converted by `convert`.
template <class Convert>
auto Get(kelto::CDispatchPart& object, const char16_t* name, Convert convert) {
    CMacroValue value;
    // A failed read is reported with the member's name, but the conversion still runs on the value
    // as it stands, so one missing member does not end the test.
    EXPECT_TRUE(klib::GetPropertyByName(object, name, value)) << plat::Utf16ToUtf8(name);
    return convert(value);
}

int32_t Long(kelto::CDispatchPart& object, const char16_t* name) {
    return Get(object, name, [](const CMacroValue& value) { return value.ToLong(); });
}
bool Bool(kelto::CDispatchPart& object, const char16_t* name) {
    return Get(object, name, [](const CMacroValue& value) { return value.ToBool() != 0; });
}
std::u16string Text(kelto::CDispatchPart& object, const char16_t* name) {
    return Get(object, name, [](const CMacroValue& value) { return klib::TextOf(value); });
}
Object Member(kelto::CDispatchPart& object, const char16_t* name) {
    return Get(object, name, [](const CMacroValue& value) { return ObjectOf(value); });
}

// The assertion only leaves this helper, not the calling test. An error the engine raises passes
// through as an exception, which lets EngineErrorOf wrap a put and name a script's syntax error.
void PutText(kelto::CDispatchPart& object, const char16_t* name, const char16_t* text) {
    ASSERT_TRUE(klib::PutPropertyByName(object, name, CMacroArgSpec().SetWide(text)));
}

// The engine's name of the error the call raises; empty when it raises none.
template <class Call>
std::u16string EngineErrorOf(Call call) {
    // Only macro exceptions are caught, so another kind still fails the test. The pending macro
    // error is cleared for the calls that follow, while the name is read from the caught exception
    // and is not lost with it.
    try {
        call();
    } catch (const kelto::CMacroException& error) {
        kelto::ResetMacroError();
        return std::u16string(kelto::EngineErrorName(error));
    }
    return {};
}

// Reads the code through the engine's LastError object, as a script would. It still holds after
// EngineErrorOf has cleared the pending error, so the tests ask for the name first and the code
// second.
int32_t LastErrorCode() {
    const Object engine = klib::GetGlobalObject(u"MacroEngine");
    const Object last = Member(*engine, u"LastError");
    return Long(*last, u"Code");
}

class MacroEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's files.
        folder_ = std::filesystem::temp_directory_path() / ("macro_engine_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Makes an empty collection through the engine's CreateObject. Each call gives a separate
    // collection, which the file tests need to tell what was read from what was already in memory.
    static Object NewCollection() {
        const Object engine = klib::GetGlobalObject(u"MacroEngine");
        CMacroValue made;
        EXPECT_TRUE(klib::CallMethodByName(*engine, u"CreateObject", &made, CMacroArgSpec().SetWide(u"VL.Macros.1")));
        return ObjectOf(made);
    }
    // Adds a macro and gives the object the collection made for it. A refused name raises from the
    // call, so the expectation is not reached and the caller sees the exception.
    static Object Add(kelto::CDispatchPart& collection, const char16_t* name, int32_t kind = 1) {
        CMacroValue macro;
        EXPECT_TRUE(klib::CallMethodByName(collection, u"Add", &macro, CMacroArgSpec().SetWide(name),
                                           CMacroArgSpec().SetLong(kind)));
        return ObjectOf(macro);
    }
    // Looks up by the collection's default member, with a name or a position as the key. The
    // call's own result is not needed, since a key that finds nothing raises.
    static Object Item(kelto::CDispatchPart& collection, const CMacroArgSpec& key) {
        CMacroValue macro;
        klib::CallDefaultMember(collection, macro, key);
        return ObjectOf(macro);
    }
    std::u16string PathOf(const char* name) const { return plat::Utf8ToUtf16((folder_ / name).string()); }

    HostObjects host_;
    std::filesystem::path folder_;
};

TEST_F(MacroEngineTest, AddedMacrosAreFoundByNameOrPositionAndUnknownNamesAreSearchErrors) {
    const Object macros = NewCollection();
    const Object first = Add(*macros, u"Letter", 1);
    const Object second = Add(*macros, u"挨拶", 3);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(Long(*macros, u"Count"), 2);
    EXPECT_FALSE(Bool(*macros, u"Saved"));
    // The pointers are compared, so the look-up must hand out the very object that Add returned
    // and not a new one for the same macro.
    EXPECT_EQ(Item(*macros, CMacroArgSpec().SetWide(u"LETTER")).Get(), first.Get()) << "names ignore ASCII case";
    // Positions count from 1: with two macros, 2 is the last, and both 0 and 3 are search errors
    // below.
    EXPECT_EQ(Item(*macros, CMacroArgSpec().SetLong(2)).Get(), second.Get());
    EXPECT_EQ(Long(*second, u"Kind"), 3);
    EXPECT_EQ(Text(*second, u"Name"), u"挨拶");

    const Object application(klib::PeekApplication());
    ASSERT_TRUE(klib::PutRefPropertyByName(*macros, u"Parent", CMacroArgSpec().SetObject(application.Get())));
    EXPECT_EQ(Member(*first, u"Parent").Get(), application.Get()) << "the collection's parent";

    for (const CMacroArgSpec& key : {CMacroArgSpec().SetWide(u"Missing"), CMacroArgSpec().SetLong(3), CMacroArgSpec().SetLong(0)}) {
        EXPECT_EQ(EngineErrorOf([&] { Item(*macros, key); }), kelto::kSearchErrorName);
        EXPECT_EQ(LastErrorCode(), engine_code::kNotFound);
    }
}

// Tries each refused name both through Add and through the library's own check, and expects the
// same error name and code from the two.
TEST_F(MacroEngineTest, NamesTheEngineRefusesAreNotAdded) {
    const Object macros = NewCollection();
    ASSERT_TRUE(Add(*macros, u"Letter"));
    struct Case {
        std::u16string name;
        const char16_t* error;
        int32_t code;
    } const cases[] = {
        {u"", kelto::kConstraintErrorName, engine_code::kEmptyName},
        {u"letter", kelto::kConstraintErrorName, engine_code::kNameTaken},
        {u"1st", kelto::kSyntaxErrorName, engine_code::kBadNameCharacter},
        {u"two words", kelto::kSyntaxErrorName, engine_code::kBadNameCharacter},
        {u"全角\u3000空白", kelto::kSyntaxErrorName, engine_code::kBadNameCharacter},
        {std::u16string(65, u'a'), kelto::kSyntaxErrorName, engine_code::kNameTooLong},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EngineErrorOf([&] { Add(*macros, c.name.c_str()); }), c.error) << plat::Utf16ToUtf8(c.name);
        EXPECT_EQ(LastErrorCode(), c.code);
        // The check the library makes before adding gives the same answer.
        EXPECT_EQ(EngineErrorOf([&] {
                      // The check takes the collection as well as the name, since whether a name
                      // is taken depends on the macros already there.
                      klib::CallProcedure(u"KELTO_CheckMacroName", nullptr, CMacroArgSpec().SetObject(macros.Get()),
                                          CMacroArgSpec().SetWide(c.name.c_str()));
                  }),
                  c.error);
        EXPECT_EQ(LastErrorCode(), c.code);
    }
    // Only the first "Letter" is there: neither the refused adds nor the checks left a macro
    // behind.
    EXPECT_EQ(Long(*macros, u"Count"), 1);
    // A digit and an underscore are accepted after the first letter, and an accepted name raises
    // nothing.
    EXPECT_EQ(EngineErrorOf([&] {
                  klib::CallProcedure(u"KELTO_CheckMacroName", nullptr, CMacroArgSpec().SetObject(macros.Get()),
                                      CMacroArgSpec().SetWide(u"New_2"));
              }),
              u"");
}

TEST_F(MacroEngineTest, AMacroFileWrittenReadsBackAndADamagedOneChangesNothing) {
    const Object macros = NewCollection();
    const Object letter = Add(*macros, u"Letter", 2);
    PutText(*letter, u"Script", u"KeltoStatus.Caption\n");
    PutText(*letter, u"Comments", u"writes a letter");
    ASSERT_TRUE(Add(*macros, u"挨拶"));
    const std::u16string file = PathOf("system.mac");
    ASSERT_TRUE(klib::CallMethodByName(*macros, u"SaveAs", nullptr, CMacroArgSpec().SetWide(file.c_str())));
    EXPECT_TRUE(Bool(*macros, u"Saved"));

    // A second collection does the reading, so what it holds can only have come from the file.
    const Object read = NewCollection();
    ASSERT_TRUE(klib::CallMethodByName(*read, u"Load", nullptr, CMacroArgSpec().SetWide(file.c_str())));
    EXPECT_EQ(Text(*read, u"FullName"), file);
    ASSERT_EQ(Long(*read, u"Count"), 2);
    const Object back = Item(*read, CMacroArgSpec().SetWide(u"Letter"));
    EXPECT_EQ(Text(*back, u"Script"), u"KeltoStatus.Caption\n");
    EXPECT_EQ(Text(*back, u"Comments"), u"writes a letter");
    EXPECT_EQ(Long(*back, u"Kind"), 2);

    // A file that is no compound file, and one whose list claims more than it holds.
    const std::u16string notCompound = PathOf("text.mac");
    std::ofstream(folder_ / "text.mac") << "not a macro file";
    const std::u16string damaged = PathOf("damaged.mac");
    {
        // The inner scope lets go of the storage at its end. It was opened for exclusive use, so
        // the Load below could otherwise find the file still held.
        plat::ComPtr<plat::IStorage> root;
        ASSERT_EQ(plat::CreateCompoundFile((folder_ / "damaged.mac").string(),
                                           plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE, root.Out()),
                  plat::S_OK);
        plat::ComPtr<plat::IStream> list;
        ASSERT_EQ(root->CreateStream(u"MacroList", plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE,
                                     list.Out()),
                  plat::S_OK);
        // The first four bytes are a count of 1, the next four a name length of 0x7FFFFFFF, with
        // only four bytes after it. A reader must check the length against what is left before it
        // reads or reserves anything.
        const uint8_t bytes[] = {0x01, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0};
        uint32_t written = 0;
        ASSERT_EQ(list->Write(bytes, sizeof bytes, &written), plat::S_OK);
        // The stream is released before the commit, so the list is complete when the storage
        // writes it out.
        list.Reset();
        ASSERT_EQ(root->Commit(0), plat::S_OK);
    }
    for (const std::u16string& bad : {notCompound, damaged}) {
        EXPECT_EQ(EngineErrorOf([&] {
                      static_cast<void>(klib::CallMethodByName(*read, u"Load", nullptr, CMacroArgSpec().SetWide(bad.c_str())));
                  }),
                  u"FileError");
        // The collection still holds its two macros and the old path, so a load must read the
        // whole file before it replaces anything.
        EXPECT_EQ(Long(*read, u"Count"), 2);
        EXPECT_EQ(Text(*read, u"FullName"), file);
    }
    // The empty file an installation leaves holds no macros.
    const std::u16string empty = PathOf("empty.mac");
    // Opening and closing the stream leaves a file of zero bytes. That is no compound file either,
    // yet it loads as an empty collection where "text.mac" is refused.
    std::ofstream(folder_ / "empty.mac").close();
    const Object fresh = NewCollection();
    ASSERT_TRUE(klib::CallMethodByName(*fresh, u"Load", nullptr, CMacroArgSpec().SetWide(empty.c_str())));
    EXPECT_EQ(Long(*fresh, u"Count"), 0);
    EXPECT_EQ(Text(*fresh, u"FullName"), empty);

    // A save that cannot be written raises and leaves the file it had whole.
    const std::u16string nowhere = PathOf("missing/folder/system.mac");
    // The parent folders do not exist, so the write fails. The collection must keep its old path:
    // the new one may be taken over only after a save that worked.
    EXPECT_THROW(static_cast<void>(klib::CallMethodByName(*read, u"SaveAs", nullptr, CMacroArgSpec().SetWide(nowhere.c_str()))),
                 kelto::CMacroException);
    kelto::ResetMacroError();
    EXPECT_EQ(Text(*read, u"FullName"), file);
}

TEST(MacroListFormatTest, ListsWithoutTheTrailerReadAndStrayBytesAreRefused) {
    // The fields are name, script, comments and kind, in that order. The second macro has empty
    // texts, so zero lengths go through the round trip as well.
    const MacroImage macros[] = {{u"A", u"x", u"note", 3}, {u"B", u"", u"", 1}};
    const std::vector<uint8_t> bytes = EncodeMacroList(macros);
    const auto read = DecodeMacroList(bytes);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 2u);
    EXPECT_EQ((*read)[0].comments, u"note");
    EXPECT_EQ((*read)[0].kind, 3);

    // The list as written before comments and kinds: a count and name/script pairs only.
    const std::vector<uint8_t> old = {1, 0, 0, 0, 1, 0, 0, 0, 'A', 0, 1, 0, 0, 0, 'x', 0};
    const auto oldRead = DecodeMacroList(old);
    ASSERT_TRUE(oldRead);
    EXPECT_EQ((*oldRead)[0].script, u"x");
    EXPECT_EQ((*oldRead)[0].kind, kDefaultMacroKind);

    // One byte after the last pair is neither the end of a list nor a whole trailer, so it must
    // not be taken for the old form with something to ignore.
    std::vector<uint8_t> stray = old;
    stray.push_back(0);
    // The trailer must fit exactly: one byte too few and one byte too many are both refused.
    std::vector<uint8_t> shortTrailer(bytes.begin(), bytes.end() - 1);
    std::vector<uint8_t> longTrailer = bytes;
    longTrailer.push_back(0);
    // More macros than a list may hold, each of them there.
    std::vector<uint8_t> tooMany(4 + 8 * (size_t{kMaxMacros} + 1), 0);
    tooMany[0] = 0x01;
    tooMany[2] = 0x01;
    // The last entry is a bare count of 0xFFFFFFFF with no macros behind it.
    for (const auto& bad : {stray, shortTrailer, longTrailer, tooMany, std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}}) {
        EXPECT_FALSE(DecodeMacroList(bad));
    }
}

TEST_F(MacroEngineTest, AMacroRunsWithTheObjectsItsProjectLoaded) {
    const Object macros = NewCollection();
    const Object macro = Add(*macros, u"Init");
    PutText(*macro, u"Script", u"vlprstddll.STD_Initialize\n");
    // The script is checked when it is put, not when it runs, so a faulty one raises here and does
    // not replace the script the macro has.
    EXPECT_EQ(EngineErrorOf([&] { PutText(*macro, u"Script", u"vlprstddll.(\n"); }), kelto::kSyntaxErrorName);
    EXPECT_EQ(Text(*macro, u"Script"), u"vlprstddll.STD_Initialize\n") << "the old script stays";

    CMacroValue library;
    klib::CallProcedure(u"GetVlprstdLibrary", &library);
    const Object oldStyle = ObjectOf(library);
    const Object project = Member(*macro, u"Project");
    ASSERT_TRUE(oldStyle && project);
    // The script's first word is found through the project: the object is loaded under the name
    // "vlprstddll", which the statement then uses.
    ASSERT_TRUE(klib::CallMethodByName(*project, u"LoadObject", nullptr, CMacroArgSpec().SetWide(u"vlprstddll"),
                                       CMacroArgSpec().SetObject(oldStyle.Get())));
    CMacroValue ran;
    ASSERT_TRUE(klib::CallMethodByName(*macro, u"Run", &ran, CMacroArgSpec(), CMacroArgSpec().SetLong(172)));
    EXPECT_TRUE(ran.ToBool());
    // The object's own count shows that the script reached this object; the run's result alone
    // would not prove it.
    EXPECT_EQ(Long(*oldStyle, u"Initialized"), 1);
    EXPECT_FALSE(klib::GetGlobalObject(u"vlprstddll")) << "a loaded object is global only while the run lasts";

    // Unloaded, the name means nothing to the script: the statement fails, the run goes on.
    ASSERT_TRUE(klib::CallMethodByName(*project, u"UnLoadLibrary", nullptr, CMacroArgSpec().SetWide(u"vlprstddll")));
    // The call to Run succeeds even though the statement in it fails; the failure shows only in
    // the value handed back.
    ASSERT_TRUE(klib::CallMethodByName(*macro, u"Run", &ran, CMacroArgSpec(), CMacroArgSpec().SetLong(172)));
    EXPECT_FALSE(ran.ToBool());
    // The count is still 1, so the second run did not reach the object that was unloaded.
    EXPECT_EQ(Long(*oldStyle, u"Initialized"), 1);

    const Object frame = [&] {
        CMacroValue value;
        // An expectation is used here because a fatal assertion needs a function that returns
        // nothing, and this lambda returns an object. The assertion after it stops the test on a
        // null frame.
        EXPECT_TRUE(klib::CallMethodByName(*project, u"GetMacroFrame", &value, CMacroArgSpec().SetWide(u"Main")));
        return ObjectOf(value);
    }();
    ASSERT_TRUE(frame);
    EXPECT_EQ(Text(*frame, u"Script"), u"vlprstddll.STD_Initialize\n");
    // The macro's frame answers to "Main"; another frame name is a search error, like an unknown
    // macro.
    EXPECT_EQ(EngineErrorOf([&] {
                  static_cast<void>(klib::CallMethodByName(*project, u"GetMacroFrame", nullptr, CMacroArgSpec().SetWide(u"Other")));
              }),
              kelto::kSearchErrorName);
}

TEST_F(MacroEngineTest, AProjectExecutesItsStartElement) {
    const Object projects = klib::GetGlobalObject(u"Projects");
    CMacroValue made;
    ASSERT_TRUE(klib::CallMethodByName(*projects, u"Add", &made, CMacroArgSpec().SetWide(u"RUN")));
    const Object project = ObjectOf(made);
    CMacroValue executed;
    // A project can be added without a start element. The lack of one shows only when it is
    // executed.
    EXPECT_EQ(EngineErrorOf([&] {
                  static_cast<void>(klib::CallMethodByName(*project, u"Execute", &executed, CMacroArgSpec().SetLong(172)));
              }),
              kelto::kSearchErrorName)
        << "no start element yet";

    const Object elements = Member(*project, u"Elements");
    CMacroValue added;
    ASSERT_TRUE(klib::CallMethodByName(*elements, u"Add", &added, CMacroArgSpec().SetWide(u"Main")));
    const Object main = ObjectOf(added);
    ASSERT_TRUE(klib::PutPropertyByName(*main, u"TYPE", CMacroArgSpec().SetLong(2)));
    // The script pushes an entry and never pops it, so the entry is still on the stack after the
    // run and proves that the element's script was executed.
    PutText(*main, u"Script", u"call PushMacroStack \"inner\", 1\n");
    // The start element is given by name, so it has to match the name the element was added under.
    PutText(*project, u"StartMacro", u"Main");
    ASSERT_TRUE(klib::CallMethodByName(*project, u"Execute", &executed, CMacroArgSpec().SetLong(172)));
    EXPECT_TRUE(executed.ToBool());
    // Exactly one entry means the run of the project left none of its own. The assertion also
    // guards back(), which must not be called on an empty stack.
    ASSERT_EQ(TheMacroEngineState().Stack().size(), 1u);
    EXPECT_EQ(TheMacroEngineState().Stack().back().name, u"inner");
}

TEST_F(MacroEngineTest, TheMacroStackPushesAndPopsWithinItsDepth) {
    const auto count = [] {
        CMacroValue value;
        klib::CallProcedure(u"GetcRunMac", &value);
        return value.ToLong();
    };
    // Gives the procedure's own answer: true when the entry was pushed, false when the stack was
    // full.
    const auto push = [](const char16_t* name) {
        CMacroValue pushed;
        klib::CallProcedure(u"PushMacroStack", &pushed, CMacroArgSpec().SetWide(name), CMacroArgSpec().SetLong(1));
        return pushed.ToBool();
    };
    EXPECT_EQ(count(), 0);
    EXPECT_TRUE(push(u"Outer"));
    EXPECT_EQ(count(), 1);
    // Starts at 1 because "Outer" already holds the first place, so the loop fills the stack
    // exactly to its depth.
    for (size_t i = 1; i < kMaxMacroStackDepth; ++i) EXPECT_TRUE(push(u"Nested"));
    EXPECT_FALSE(push(u"Beyond")) << "a full stack refuses";
    EXPECT_EQ(count(), static_cast<int32_t>(kMaxMacroStackDepth));
    // Runs one time more than there are entries, so the last pop meets an empty stack.
    for (size_t i = 0; i <= kMaxMacroStackDepth; ++i) klib::CallProcedure(u"PopMacroStack", nullptr);
    EXPECT_EQ(count(), 0) << "a pop of an empty stack changes nothing";

    // The debugger is made once, holds its project, and goes again.
    const Object projects = klib::GetGlobalObject(u"Projects");
    CMacroValue refused;
    // The first call makes the debugger and answers false; the second finds it already there and
    // answers true.
    klib::CallProcedure(u"KELTO_MakeDebugger", &refused);
    EXPECT_FALSE(refused.ToBool());
    klib::CallProcedure(u"KELTO_MakeDebugger", &refused);
    EXPECT_TRUE(refused.ToBool());
    EXPECT_TRUE(Bool(*projects, u"DebugProjectValid"));
    // The test keeps its own pointer to the project, so the object can still be asked for its
    // RefCount after the debugger is removed. That member falls from 1 to 0 while the object
    // itself lives on.
    const Object debugProject = Member(*projects, u"DebugProject");
    EXPECT_EQ(Text(*debugProject, u"Name"), u"VLMACDBG");
    EXPECT_EQ(Long(*debugProject, u"RefCount"), 1);
    klib::CallProcedure(u"KELTO_RemoveDebugger", nullptr);
    EXPECT_FALSE(Bool(*projects, u"DebugProjectValid"));
    EXPECT_EQ(Long(*debugProject, u"RefCount"), 0);
}

// What the engine reports: a shown error as the host prints it, and the macro selection
// dialog's run-only data, which the repeat of the last macro reads back.
TEST_F(MacroEngineTest, ShownErrorsArePrintedAndTheSelectionDataIsKept) {
    plat::Registry registry;
    // The empty registry keeps the dialog data apart from what other tests store, and the one it
    // replaces is put back at the end.
    plat::Registry* const previous = plat::InstallRegistry(&registry);
    const Object macros = NewCollection();
    // The failed look-up supplies the error to show. EngineErrorOf clears the pending macro error,
    // but the engine's last error remains, and ShowErrMsgBox prints that one with its name, code
    // and text.
    EXPECT_EQ(EngineErrorOf([&] { Item(*macros, CMacroArgSpec().SetWide(u"Nobody")); }), kelto::kSearchErrorName);
    ::testing::internal::CaptureStdout();
    klib::CallProcedure(u"ShowErrMsgBox", nullptr);
    klib::CallProcedure(u"DebugMsgBox", nullptr, CMacroArgSpec().SetWide(u"繰り返しの対象外です"));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "engine error SearchError 1005: no macro Nobody\ndebug: 繰り返しの対象外です\n");

    klib::CallProcedure(u"SetDialogDataMac", nullptr, CMacroArgSpec().SetLong(1), CMacroArgSpec().SetWide(u"Greet"),
                        CMacroArgSpec().SetLong(2), CMacroArgSpec().SetBool(0));
    CMacroValue data;
    data.MakeArray();
    // Key 1 names the dialog whose data is wanted, and the load below finds the stored selection
    // by it.
    data.GetArray()->Slot(kelto::MacroArray::Key{1}).SetString(kelto::CMacroString::ConstructFromWide(u"MAC_Sel"));
    CMacroValue loaded;
    loaded.Copy(data);
    klib::LoadDialogData(data, loaded, klib::DialogKeys::kProfile);
    // The run-only data arrives as an array of its own under key 3. Inside it, key 2 holds the
    // macro's name, "Greet", and key 3 the number 2 that was handed over after it.
    const CMacroValue* runOnly = loaded.GetArray()->Find(kelto::MacroArray::Key{3});
    ASSERT_TRUE(runOnly && runOnly->GetType() == kelto::macro_type::kArray);
    EXPECT_EQ(klib::TextOf(*runOnly->GetArray()->Find(kelto::MacroArray::Key{2})), u"Greet");
    EXPECT_EQ(runOnly->GetArray()->Find(kelto::MacroArray::Key{3})->ToLong(), 2);
    // The store outlives this test, so it is emptied, and the earlier registry goes back before
    // the local one is destroyed.
    klib::ClearDialogDataStore();
    plat::InstallRegistry(previous);
}

}  // namespace
}  // namespace khost::test
