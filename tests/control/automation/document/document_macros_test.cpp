// The document's macro site with the host's macro component registered: IDocument.DocumentMacros
// hands out the engine, unsaved macros count in Saved and IsEmpty, and the storage
// "DocumentMacro" takes the engine's macros and gives them back; a save into the record-stream
// format refuses macros it cannot keep. And the HTML hold data that each HTML read renews.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/macro_string.h"
#include "control/automation/document/html_hold_data.h"
#include "control/core/runtime/runtime_library_table.h"
#include "control/core/shell/engine_result_codes.h"
#include "control/document/document_engine.h"
#include "control/document/document_macro_site.h"
#include "control/document/document_macro_stream.h"
#include "control/document/document_model.h"
#include "control/document/macros_site.h"
#include "host/objects/macros_object.h"
#include "platform/modules/module_table.h"
#include "platform/storage/memory_storage.h"
#include "tests/control/automation/document/hosted_document.h"
#include "tests/control/document/fixed_document_environment.h"
#include "tests/control/fileio/file_argument_frame.h"

namespace vlk::document_macros_test {
namespace {

using automation_test::HostedDocument;
using Object = plat::ComPtr<kelto::CDispatchPart>;

constexpr uint32_t kMethod = 1;
constexpr uint32_t kGet = 2;

void Invoke(kelto::CDispatchPart& object, const char16_t* name, uint32_t flags,
            std::initializer_list<kelto::CMacroArgSpec> arguments, kelto::CMacroValue& result) {
    const auto frame = test::MakeFrame(arguments);
    object.InvokeByDispid(object.GetDispidOfName(name), name, flags, *frame, result);
}

int32_t GetLong(kelto::CDispatchPart& object, const char16_t* name) {
    kelto::CMacroValue value;
    Invoke(object, name, kGet, {}, value);
    return value.ToLong();
}

// A new macro of the engine (Add(name) on the collection) given its script.
void AddMacro(kelto::CDispatchPart& engine, const char16_t* name, const char16_t* script) {
    kelto::CMacroValue macro;
    Invoke(engine, u"Add", kMethod, {test::Text(name)}, macro);
    ASSERT_TRUE(kelto::IsObjectValue(macro, 2));
    auto* part = static_cast<kelto::CDispatchPart*>(macro.GetObject());
    kelto::CMacroValue none;
    const auto frame = test::MakeFrame({test::Text(script)});
    part->InvokeByDispid(part->GetDispidOfName(u"Script"), u"Script", kelto::invoke_flag::kPropertyPut, *frame, none);
}

plat::ComPtr<plat::IStorage> NewStorage() {
    plat::ComPtr<plat::IStorage> storage;
    EXPECT_EQ(plat::CreateMemoryStorage(storage.Out()), plat::S_OK);
    return storage;
}

class DocumentMacrosTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(khost::RegisterMacroComponent(), plat::S_OK); }
    void TearDown() override { static_cast<void>(khost::UnregisterMacroComponent()); }

    Object Engine() {
        kelto::CMacroValue value;
        Invoke(document_.document->DispatchPart(), u"DocumentMacros", kGet, {}, value);
        if (value.GetType() != kelto::macro_type::kObject || value.GetObject() == nullptr) return {};
        return Object(static_cast<kelto::CDispatchPart*>(value.GetObject()));
    }
    bool DocumentBool(const char16_t* name) { return GetLong(document_.document->DispatchPart(), name) != 0; }
    CDocumentModel& Model() { return *GetDocumentModel(document_.control); }

    document_test::FixedDocumentEnvironment environment_;
    HostedDocument document_;
};

TEST_F(DocumentMacrosTest, ADocumentWithoutMacrosCountsNoneAndStaysSavedAndEmpty) {
    const Object engine = Engine();
    ASSERT_NE(engine.Get(), nullptr);
    EXPECT_EQ(Engine().Get(), engine.Get()) << "one engine for the document";
    EXPECT_EQ(Model().FindMacroSite()->GetMacroCount(), 0);
    EXPECT_TRUE(DocumentBool(u"Saved"));
    EXPECT_TRUE(DocumentBool(u"IsEmpty"));
    kelto::CMacroValue parent;
    Invoke(*engine, u"Parent", kGet, {}, parent);
    EXPECT_EQ(parent.GetObject(), static_cast<plat::IUnknown*>(&document_.document->DispatchPart()));
}

// A macro not yet saved keeps the document from counting as saved or empty; the argument form
// reaches the engine's default member.
TEST_F(DocumentMacrosTest, UnsavedMacrosCountInSavedAndIsEmpty) {
    const Object engine = Engine();
    ASSERT_NE(engine.Get(), nullptr);
    AddMacro(*engine, u"挨拶", u"# MsgBox 1");
    EXPECT_FALSE(DocumentBool(u"Saved"));
    EXPECT_FALSE(DocumentBool(u"IsEmpty"));
    EXPECT_EQ(document_.control.GetDocumentStateFlags() & 0x80000000u, 0u) << "the document itself is unchanged";

    kelto::CMacroValue macro;
    Invoke(document_.document->DispatchPart(), u"DocumentMacros", kGet, {test::Long(1)}, macro);
    ASSERT_TRUE(kelto::IsObjectValue(macro, 2));
    kelto::CMacroValue text;
    Invoke(*static_cast<kelto::CDispatchPart*>(macro.GetObject()), u"Script", kGet, {}, text);
    kelto::CMacroString holder;
    text.ToString(holder);
    EXPECT_EQ(std::u16string(holder.View()), u"# MsgBox 1");
}

// "DocumentMacro" holds the engine's storage; a document loaded from it has the macros back
// and nothing unsaved. An empty document writes no macro storage.
TEST_F(DocumentMacrosTest, TheMacroStorageTakesTheMacrosAndGivesThemBack) {
    const plat::ComPtr<plat::IStorage> empty = NewStorage();
    ASSERT_EQ(SaveDocumentMacro(Model(), Model().GetElementInfo(), empty.Get()), engine_result::kOk);
    plat::ComPtr<plat::IStorage> absent;
    EXPECT_NE(empty->OpenStorage(u"DocumentMacro", plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, absent.Out()), plat::S_OK);

    AddMacro(*Engine(), u"一", u"# 本文");
    AddMacro(*Engine(), u"二", u"");
    const plat::ComPtr<plat::IStorage> file = NewStorage();
    ASSERT_EQ(SaveDocumentMacro(Model(), Model().GetElementInfo(), file.Get()), engine_result::kOk);

    HostedDocument reader;
    CDocumentModel& loaded = *GetDocumentModel(reader.control);
    ASSERT_EQ(LoadDocumentMacro(loaded, reader.control, file.Get()), engine_result::kOk);
    CVireMacrosSite* site = loaded.FindMacroSite();
    ASSERT_TRUE(site != nullptr && site->HasEngine());
    EXPECT_EQ(site->GetMacroCount(), 2);
    EXPECT_EQ(site->HasUnsavedMacros(), 0);
}

// An engine storage of another class, or a macro list whose lengths run past its stream, loads
// no engine and fails the load; nothing is kept.
TEST_F(DocumentMacrosTest, MacroDataTheEngineCannotTakeFailsTheLoad) {
    const plat::ComPtr<plat::IStorage> file = NewStorage();
    plat::ComPtr<plat::IStorage> macro;
    plat::ComPtr<plat::IStorage> macros;
    constexpr uint32_t kCreate = plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;
    ASSERT_EQ(file->CreateStorage(u"DocumentMacro", kCreate, macro.Out()), plat::S_OK);
    ASSERT_EQ(macro->CreateStorage(u"Macros", kCreate, macros.Out()), plat::S_OK);
    macros.Reset();
    macro.Reset();
    EXPECT_EQ(LoadDocumentMacro(Model(), document_.control, file.Get()), engine_result::kNoMemory) << "no class";
    EXPECT_EQ(Model().FindMacroSite(), nullptr);

    ASSERT_EQ(file->OpenStorage(u"DocumentMacro", plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE, macro.Out()), plat::S_OK);
    ASSERT_EQ(macro->OpenStorage(u"Macros", plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE, macros.Out()), plat::S_OK);
    ASSERT_EQ(macros->SetClass(khost::kMacroComponentClsid), plat::S_OK);
    plat::ComPtr<plat::IStream> list;
    ASSERT_EQ(macros->CreateStream(u"MacroList", kCreate, list.Out()), plat::S_OK);
    const uint8_t damaged[] = {0x01, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0};  // a name of 2^31 units
    uint32_t written = 0;
    ASSERT_EQ(list->Write(damaged, sizeof damaged, &written), plat::S_OK);
    list.Reset();
    macros.Reset();
    macro.Reset();
    EXPECT_EQ(LoadDocumentMacro(Model(), document_.control, file.Get()), engine_result::kNoMemory) << "damaged list";
    EXPECT_EQ(Model().FindMacroSite(), nullptr);
}

// The engine loads only from a storage that carries its class; a read-only load sets the engine
// read-only before it loads.
TEST_F(DocumentMacrosTest, AnEngineLoadsOnlyFromAStorageOfItsClass) {
    constexpr plat::CLSID kOtherClass{0x0A1B2C3D, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
    struct Case {
        plat::CLSID stored;
        bool readOnly;
        plat::HRESULT error;
    } cases[] = {
        {plat::CLSID{}, false, plat::STG_E_READFAULT},
        {kOtherClass, false, plat::STG_E_READFAULT},
        {khost::kMacroComponentClsid, false, plat::S_OK},
        {khost::kMacroComponentClsid, true, plat::S_OK},
    };
    for (const Case& c : cases) {
        const plat::ComPtr<plat::IStorage> stored = NewStorage();
        ASSERT_EQ(stored->SetClass(c.stored), plat::S_OK);
        plat::HRESULT error = plat::E_FAIL;
        const std::unique_ptr<CMacrosSite> site = CMacrosSite::CreateFrom(stored.Get(), c.readOnly, error);
        EXPECT_EQ(error, c.error);
        ASSERT_EQ(site != nullptr, c.error == plat::S_OK);
        if (site != nullptr) EXPECT_EQ(GetLong(site->Engine(), u"ReadOnly") != 0, c.readOnly);
    }
}

// An engine a client still holds when the document's site goes loses its parent and keeps its
// macros.
TEST_F(DocumentMacrosTest, AnEngineHeldElsewhereOutlivesTheSite) {
    const Object engine = Engine();
    ASSERT_NE(engine.Get(), nullptr);
    AddMacro(*engine, u"一", u"# 本文");
    Model().ReleaseMacroSite();
    kelto::CMacroValue parent;
    Invoke(*engine, u"Parent", kGet, {}, parent);
    EXPECT_FALSE(kelto::IsObjectValue(parent, 2)) << "Nothing";
    EXPECT_EQ(GetLong(*engine, u"Count"), 1);
    EXPECT_NE(Engine().Get(), engine.Get()) << "the document makes a new engine";
}

// The record-stream format keeps no engine: a document with macros refuses the save; an engine
// without macros and unchanged is let go.
TEST_F(DocumentMacrosTest, TheRecordStreamFormatRefusesMacros) {
    EXPECT_EQ(CheckMacrosForRecordStreams(Model(), document_.control), engine_result::kOk) << "no site";
    const Object engine = Engine();
    ASSERT_NE(engine.Get(), nullptr);
    EXPECT_EQ(CheckMacrosForRecordStreams(Model(), document_.control), engine_result::kOk);
    EXPECT_FALSE(Model().FindMacroSite()->HasEngine()) << "nothing to keep";

    AddMacro(*Engine(), u"一", u"# 本文");
    EXPECT_EQ(CheckMacrosForRecordStreams(Model(), document_.control), engine_result::kMacrosNotKept);
}

TEST(DocumentMacrosWithoutComponent, DocumentMacrosAnswersNothingAndCountsNoMacros) {
    document_test::FixedDocumentEnvironment environment;
    HostedDocument document;
    kelto::CMacroValue value;
    Invoke(document.document->DispatchPart(), u"DocumentMacros", kGet, {}, value);
    EXPECT_TRUE(kelto::IsObjectValue(value, 1));
    EXPECT_FALSE(kelto::IsObjectValue(value, 2)) << "Nothing";
    EXPECT_EQ(GetDocumentModel(document.control)->FindMacroSite()->GetMacroCount(), 0);
    EXPECT_TRUE(GetLong(document.document->DispatchPart(), u"Saved") != 0);
}

// Tag data handles freed, by the HTML model's free entry.
std::vector<plat::ModuleWord> freedTagData;

plat::ModuleWord FreeTagData(std::span<const plat::ModuleWord> arguments) {
    freedTagData.push_back(arguments[0]);
    return 1;
}

constexpr plat::ModuleEntry kHtmlModelEntries[] = {{"HteGlobalFreeTagUniqueDataALL", 1, &FreeTagData}};
constexpr plat::ModuleDefinition kHtmlModel{"zirev32.dll", kHtmlModelEntries};

// Two HTML reads one after the other leave the second's blocks; the first object's buffers and
// handles are freed when it goes.
TEST(HtmlHoldData, ASecondReadReplacesTheFirstsBlocks) {
    document_test::FixedDocumentEnvironment environment;
    ClearRuntimeLibraryHandles();
    ASSERT_TRUE(plat::TheModuleTable().Register(kHtmlModel));
    freedTagData.clear();
    {
        HostedDocument document;
        EXPECT_EQ(document.document->HtmlHoldData(), nullptr) << "no HTML read yet";
        const auto blocksOf = [](uint32_t first) {
            std::array<plat::html::HtmlDataBlock, CHtmlHoldData::kBlockCount> blocks{};
            blocks[0].text = static_cast<char16_t*>(std::malloc(16));
            blocks[0].length = 7;
            blocks[0].tagData = {first, first + 1, 0, 0, 0, 0};
            return blocks;
        };
        CHtmlHoldData* first = document.document->RenewHtmlHoldData();
        ASSERT_NE(first, nullptr);
        first->SetBlocks(blocksOf(100));
        CHtmlHoldData* second = document.document->RenewHtmlHoldData();
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(freedTagData, (std::vector<plat::ModuleWord>{100, 101}));
        second->SetBlocks(blocksOf(200));
        EXPECT_EQ(document.document->HtmlHoldData(), second);
        EXPECT_EQ(second->GetBlocks()[0].tagData[0], 200);
    }
    EXPECT_EQ(freedTagData, (std::vector<plat::ModuleWord>{100, 101, 200, 201}));
    FreeRuntimeLibraries();
    EXPECT_TRUE(plat::TheModuleTable().Unregister(kHtmlModel.name));
}

}  // namespace
}  // namespace vlk::document_macros_test
