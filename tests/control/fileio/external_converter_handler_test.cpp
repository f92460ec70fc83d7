#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "control/fileio/doc_converter.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"
#include "control/fileio/legacy_format_handler.h"
#include "control/fileio/secret_text.h"
#include "platform/convlib/conversion_library.h"
#include "platform/modules/converters/external_converter.h"
#include "platform/registry/registry.h"
#include "platform/util/utf16_string.h"
#include "tests/control/fileio/text_document.h"
#include "tests/support/temp_folder.h"

namespace vlk {
namespace {

namespace fr = file_result;

// Has to agree with the last part of kKeyOfCode, since the handler looks up the key that ends in
// the code it is given.
constexpr int32_t kCode = 150;
// {5B0C8E21-8F7A-4C55-9D0E-3A1B2C3D4E5F}
constexpr plat::CLSID kConverterClass{0x5B0C8E21, 0x8F7A, 0x4C55, {0x9D, 0x0E, 0x3A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F}};
constexpr char16_t kConverterClassText[] = u"{5B0C8E21-8F7A-4C55-9D0E-3A1B2C3D4E5F}";
constexpr char16_t kKeyOfCode[] = u"SOFTWARE\\VizaRidire\\KeltoZove\\1.0\\USER\\ExtConverter\\150";
// The expected first bytes of the temporary document that the converter is given during a save.
constexpr uint8_t kCompoundSignature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// A converter whose current storage a test sets, as a save sets its target.
class ConverterWithTarget : public CDocConverter {
public:
    // Only stores the handle. The test that opened the storage still has to close it, and sets
    // kNoHandle here first.
    void SetTarget(int32_t storage) { currentStorage_ = storage; }
};

class FileWithTarget : public CDocFile {
public:
    // Makes Converter() return a ConverterWithTarget, which is what the static_cast in the save
    // test relies on.
    std::unique_ptr<CDocConverterBase> CreateConverter() override { return std::make_unique<ConverterWithTarget>(); }
};

class ExternalConverterTest : public ::testing::Test {
protected:
    // The test's registry goes in before the file is opened, and the one it displaces is kept for
    // TearDown.
    void SetUp() override {
        previous_ = plat::InstallRegistry(&registry_);
        ASSERT_EQ(file_.Open(&owner_, &owner_, true), fr::kOk);
    }
    void TearDown() override {
        static_cast<void>(plat::UnregisterExternalConverterStandIn(kConverterClass));
        static_cast<void>(plat::UnregisterExternalConverterStandIn(plat::CLSID_SgmlConverter));
        // Must happen before the fixture is destroyed, or the process would keep a pointer to the
        // dead registry_.
        plat::InstallRegistry(previous_);
    }
    // Writes the clsid value for kCode alone; any other code stays unregistered.
    void RegisterForCode(std::u16string_view classText) {
        ASSERT_EQ(registry_.SetValue(plat::RegistryRoot::LocalMachine, kKeyOfCode, u"clsid",
                                     plat::RegistryValue::String(std::u16string(classText))),
                  plat::RegStatus::Success);
    }
    std::unique_ptr<CExtConverterHandler> Handler() {
        std::unique_ptr<CExtConverterHandler> handler = NewExternalConverterHandler();
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a function that returns one.
        EXPECT_EQ(handler->Attach(file_.Converter(), nullptr), fr::kOk);
        return handler;
    }

    plat::Registry registry_;
    plat::Registry* previous_ = nullptr;
    // Declared before file_, which is opened with its address: members are destroyed in reverse
    // order, so the file goes first.
    test::TestOwner owner_;
    FileWithTarget file_;
    test_support::TempFolder folder_{"kelto-external"};
};

// Follows Create through its stages: read the value, parse the class id, create the object, ask
// for an interface. The first three end in the same general failure, and only an object that
// exists but offers nothing usable gets kNoConverterInterface.
TEST_F(ExternalConverterTest, CreateFindsTheClassRegisteredForTheCode) {
    struct Case {
        const char* name;
        const char16_t* registered;  // null: no registry value
        bool classExists;
        plat::ConverterInterface offers;
        uint16_t result;
    };
    const Case cases[] = {
        {"no clsid value", nullptr, true, plat::ConverterInterface::kPath, fr::kGeneralFailure},
        {"a value that is no class id", u"converter", true, plat::ConverterInterface::kPath, fr::kGeneralFailure},
        {"a class nobody serves", kConverterClassText, false, plat::ConverterInterface::kPath, fr::kGeneralFailure},
        {"an object without the interfaces", kConverterClassText, true, plat::ConverterInterface::kNone,
         fr::kNoConverterInterface},
        {"a storage converter", kConverterClassText, true, plat::ConverterInterface::kStorage, fr::kOk},
        {"a data converter", kConverterClassText, true, plat::ConverterInterface::kData, fr::kOk},
        {"a path converter", kConverterClassText, true, plat::ConverterInterface::kPath, fr::kOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        static_cast<void>(registry_.DeleteTree(plat::RegistryRoot::LocalMachine, kKeyOfCode));
        if (c.registered != nullptr) RegisterForCode(c.registered);
        static_cast<void>(plat::UnregisterExternalConverterStandIn(kConverterClass));
        plat::ExternalConverterScript script;
        script.offers = c.offers;
        if (c.classExists) { ASSERT_EQ(plat::RegisterExternalConverterStandIn(kConverterClass, script), plat::S_OK); }
        // The handler is a temporary and is gone after this statement, yet the record below still
        // has to show the instance it created.
        EXPECT_EQ(Handler()->Create(kCode, 0), c.result);
        const plat::ExternalConverterRecord record = plat::GetExternalConverterRecord(kConverterClass);
        EXPECT_EQ(record.initializedWithDocument, false) << "the test's owner has no automation face";
        // Compares pointers, not text, which works because the rows name the same array. The row
        // without interfaces expects 1 as well: the object is created first and only then found to
        // lack them.
        EXPECT_EQ(record.instances, c.classExists && c.registered == kConverterClassText ? 1u : 0u);
    }
}

// Code 101 succeeds although no key was written, so its class id cannot come from the registry.
// The same handler setup with kCode then fails, which shows that the built-in class is not a
// general fallback.
TEST_F(ExternalConverterTest, SgmlHasAClassOfItsOwnWithoutTheRegistry) {
    ASSERT_EQ(plat::RegisterExternalConverterStandIn(plat::CLSID_SgmlConverter, {}), plat::S_OK);
    EXPECT_EQ(Handler()->Create(101, 0), fr::kOk);
    EXPECT_EQ(plat::GetExternalConverterRecord(plat::CLSID_SgmlConverter).instances, 1u);
    EXPECT_EQ(Handler()->Create(kCode, 0), fr::kGeneralFailure) << "other codes need their registration";
}

// Covers the longest save route. The handler writes the document to a temporary file, the
// converter reads that and writes a second temporary, and the handler moves those bytes into the
// storage the save has open and removes both files.
TEST_F(ExternalConverterTest, ASaveKindOf0x200GetsAVersion6CopyFirst) {
    RegisterForCode(kConverterClassText);
    plat::ExternalConverterScript script;
    script.offers = plat::ConverterInterface::kPath;
    script.saveChannel = converter_channel::kPath;
    // The save kind is the converter's answer, not the caller's choice, and it is what makes the
    // handler prepare the intermediate document.
    script.saveKind = 0x0200;
    script.saveResult = fr::kOk;
    script.savedBytes = {'{', '\\', 'r', 't', 'f', '1', '}'};
    ASSERT_EQ(plat::RegisterExternalConverterStandIn(kConverterClass, script), plat::S_OK);
    owner_.control.text = u"外へ出る文書";

    // The target: a file the save opened, which the converter's bytes become.
    const std::filesystem::path target = folder_.Path() / "out.xdoc";
    plat::ConversionLibrary& library = plat::TheConversionLibrary();
    int32_t targetFile = plat::kNoHandle;
    int32_t targetStorage = plat::kNoHandle;
    plat::ClassInformation info;
    // The order matters: the file is opened, then switched to editing, and only then can a storage
    // to write into be created on it.
    ASSERT_EQ(library.OpenFile(plat::Utf8ToUtf16(target.string()), true, targetFile), plat::S_OK);
    ASSERT_EQ(library.SetFileAccess(targetFile, plat::FileAccess::kEdit), plat::S_OK);
    ASSERT_EQ(library.CreateStorage(targetFile, plat::ConverterDescription{}, targetStorage, info), plat::S_OK);
    // Has to be set before SaveToPath, because this storage is where the converter's output ends
    // up.
    static_cast<ConverterWithTarget*>(file_.Converter())->SetTarget(targetStorage);

    std::unique_ptr<CExtConverterHandler> handler = Handler();
    ASSERT_EQ(handler->Create(kCode, 0), fr::kOk);
    EXPECT_EQ(handler->SaveChannel(kCode, 0, nullptr), converter_channel::kPath);
    EXPECT_EQ(handler->SaveToPath(u"", kCode, 0, nullptr), fr::kOk);

    const plat::ExternalConverterRecord record = plat::GetExternalConverterRecord(kConverterClass);
    EXPECT_EQ(record.saves, 1u);
    EXPECT_TRUE(plat::Utf16ToUtf8(record.temporaryPathAtSave).ends_with("/RTFtmp.QBW"));
    EXPECT_EQ(record.temporaryFileHead, std::vector<uint8_t>(std::begin(kCompoundSignature), std::end(kCompoundSignature)))
        << "a version-6 document lay at the temporary path";
    EXPECT_TRUE(plat::Utf16ToUtf8(record.lastPath).ends_with("/RTFtmp.rtf"));
    // Both temporaries are gone; the target holds what the converter wrote.
    EXPECT_FALSE(std::filesystem::exists(plat::Utf16ToUtf8(record.temporaryPathAtSave)));
    EXPECT_FALSE(std::filesystem::exists(plat::Utf16ToUtf8(record.lastPath)));
    std::ifstream in(target, std::ios::binary);
    const std::vector<uint8_t> written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(written, script.savedBytes);

    // The converter lives on in the fixture, so it lets go of the handle before the storage is
    // closed; the storage in turn is closed before the file it belongs to.
    static_cast<ConverterWithTarget*>(file_.Converter())->SetTarget(plat::kNoHandle);
    library.CloseStorage(targetStorage);
    library.CloseFile(targetFile);
}

// A load or a save asked for by the converter's code reaches the registered converter through
// the file object, whatever the file's class; without a registration it ends with 5 before the
// converter or the file's content is touched.
TEST_F(ExternalConverterTest, TheFileObjectsLoadAndSaveByTheCodeReachTheConverter) {
    const std::filesystem::path source = folder_.Path() / "in.xdoc";
    std::ofstream(source, std::ios::binary) << "foreign bytes";
    const std::u16string sourcePath = plat::Utf8ToUtf16(source.string());
    const std::filesystem::path target = folder_.Path() / "out.xdoc";
    const std::u16string targetPath = plat::Utf8ToUtf16(target.string());
    plat::ExternalConverterScript script;
    script.offers = plat::ConverterInterface::kData;
    script.loadChannel = converter_channel::kData;
    script.loadResult = fr::kOk;
    ASSERT_EQ(plat::RegisterExternalConverterStandIn(kConverterClass, script), plat::S_OK);

    test::Document unregistered;
    EXPECT_EQ(unregistered.file.Load(sourcePath, SecretText(), kCode, 0, nullptr), fr::kGeneralFailure);
    EXPECT_EQ(unregistered.file.Save(targetPath, SecretText(), kCode, test::kSaveAs, nullptr), fr::kGeneralFailure);
    EXPECT_EQ(plat::GetExternalConverterRecord(kConverterClass).instances, 0u);
    // A refused save must not leave an empty target behind.
    EXPECT_FALSE(std::filesystem::exists(target));

    RegisterForCode(kConverterClassText);
    // A new document for each step, so that neither the refused calls nor the earlier load can
    // influence the result or the load counter.
    test::Document reader;
    EXPECT_EQ(reader.file.Load(sourcePath, SecretText(), kCode, 0, nullptr), fr::kOk);
    EXPECT_EQ(plat::GetExternalConverterRecord(kConverterClass).loads, 1u);
    EXPECT_EQ(reader.owner.control.loads, 0) << "the converter, not the text handler, read the file";

    script.offers = plat::ConverterInterface::kPath;
    script.saveChannel = converter_channel::kPath;
    script.saveResult = fr::kOk;
    script.savedBytes = {'x', 'd', 'o', 'c'};
    // Registering the class again replaces its script: the load went through the data channel, and
    // the save now has to go through the path channel.
    ASSERT_EQ(plat::RegisterExternalConverterStandIn(kConverterClass, script), plat::S_OK);
    test::Document writer;
    EXPECT_EQ(writer.file.Save(targetPath, SecretText(), kCode, test::kSaveAs, nullptr), fr::kOk);
    EXPECT_EQ(plat::GetExternalConverterRecord(kConverterClass).saves, 1u);
    std::ifstream in(target, std::ios::binary);
    EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              script.savedBytes);
}

// The converter reports kOk in every row, yet the final result depends on its load kind. Kinds 0,
// 0x205 and 0x405 finish with that kOk, 0x404 and 0x204 call for a document load that cannot take
// place here, and 0x300 is refused outright.
TEST_F(ExternalConverterTest, LoadKindsDecideWhatFollowsTheConvertersLoad) {
    RegisterForCode(kConverterClassText);
    struct Case {
        uint16_t loadKind;
        uint16_t result;
    };
    const Case cases[] = {
        {0, fr::kOk},
        {0x205, fr::kOk},
        {0x405, fr::kOk},
        {0x404, fr::kNotSupported},              // nothing to load the document from
        {0x204, fr::kUnsupportedVersion},        // the converter left no intermediate
        {0x300, fr::kNotSupported},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loadKind);
        plat::ExternalConverterScript script;
        script.offers = plat::ConverterInterface::kStorage;
        script.loadChannel = converter_channel::kStorage;
        script.loadKind = c.loadKind;
        script.loadResult = fr::kOk;
        ASSERT_EQ(plat::RegisterExternalConverterStandIn(kConverterClass, script), plat::S_OK);
        // The owner is shared by all rows, so its counter is reset to keep a load in one row from
        // failing the later ones.
        owner_.control.loads = 0;
        std::unique_ptr<CExtConverterHandler> handler = Handler();
        ASSERT_EQ(handler->Create(kCode, 0), fr::kOk);
        EXPECT_EQ(handler->LoadChannel(kCode, 0), converter_channel::kStorage);
        EXPECT_EQ(handler->LoadFromStorage(nullptr, kCode, 0, nullptr), c.result);
        // Holds for the failing rows too: the text control must not be loaded when there is no
        // document to load it from.
        EXPECT_EQ(owner_.control.loads, 0);
    }
}

}  // namespace
}  // namespace vlk
