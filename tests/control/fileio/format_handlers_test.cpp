/*
 * Tests which handler serves which format code, and whether it loads and saves through a storage,
 * a path or data. Tables put the question to the handlers directly, then CDocConverter is asked
 * for a handler by code, and last a CDocFile saves to a control that only records what reaches it.
 * A code that a handler does not serve shows as kNone in the channel table, a refused operation as
 * kNotSupported.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "control/core/shell/vireon_control.h"
#include "control/fileio/auxiliary_format_handlers.h"
#include "control/fileio/doc_converter.h"
#include "control/fileio/doc_file.h"
#include "control/fileio/file_operation_flags.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"
#include "control/fileio/html_format_handler.h"
#include "control/fileio/load_save_options.h"
#include "control/fileio/legacy_format_handler.h"
#include "control/fileio/rtf_format_handler.h"
#include "control/fileio/text_format_handler.h"
#include "platform/util/utf16_string.h"
#include "tests/control/fileio/scripted_file_owner.h"
#include "tests/support/temp_folder.h"

namespace vlk {
namespace {

namespace fr = file_result;
namespace fc = format_code;
namespace ch = converter_channel;

// Each version 6 save below sets this bit, and the backup case adds save_flag::kBackup to it, so
// the backup flag alone accounts for the different answer.
constexpr uint32_t kSaveAs = 0x1000000;

using MakeHandler = std::function<std::unique_ptr<CFormatHandler>()>;

// Wraps the construction so that a table row can name any handler class and get a fresh object.
// That matters because a handler may keep state, as the index file handler does with the code of
// its load.
template <class Handler>
MakeHandler Make() {
    return [] { return std::make_unique<Handler>(); };
}

// The auxiliary handlers are constructed from options; the empty ones used here name no owner,
// which is enough for asking about channels.
template <class Handler>
MakeHandler MakeAuxiliary() {
    return [] { return std::make_unique<Handler>(CAuxFileOptions{}); };
}

TEST(FormatHandlers, EachClassAnswersTheChannelsOfItsCodes) {
    struct Row {
        const char* handler;
        MakeHandler make;
        int32_t code;
        uint16_t load;
        uint16_t save;
        uint32_t saveFlags = 0;  // the native handlers are asked with the backup flag: no name check
    };
    // Version 4 shows what the backup flag does: with it a save goes by path, without it the
    // answer is kNone, though the load channel stays the same. The two RTF classes overlap in one
    // direction: both load kRtf, but CRtfFormatHandler also saves it, while CWordRtfFormatHandler
    // saves kWordThroughRtf instead.
    const Row rows[] = {
        {"base", Make<CFormatHandler>(), fc::kText, ch::kStorage, ch::kStorage},
        {"V78", Make<CFormatHandlerV78>(), fc::kVersion8, ch::kStorage, ch::kStorage, save_flag::kBackup},
        {"V78", Make<CFormatHandlerV78>(), fc::kVersion7Template, ch::kStorage, ch::kStorage, save_flag::kBackup},
        {"V78", Make<CFormatHandlerV78>(), fc::kVersion6, ch::kNone, ch::kNone, save_flag::kBackup},
        {"V6", Make<CFormatHandlerV6>(), fc::kVersion6Template, ch::kStorage, ch::kStorage, save_flag::kBackup},
        {"V6", Make<CFormatHandlerV6>(), fc::kVersion8, ch::kNone, ch::kNone, save_flag::kBackup},
        {"V5", Make<CFormatHandlerV5>(), fc::kVersion5, ch::kStorage, ch::kStorage, save_flag::kBackup},
        {"V4", Make<CFormatHandlerV4>(), fc::kVersion4, ch::kPath, ch::kPath, save_flag::kBackup},
        {"V4 without a converter to name the target", Make<CFormatHandlerV4>(), fc::kVersion4, ch::kPath, ch::kNone},
        {"V4", Make<CFormatHandlerV4>(), fc::kVersion3, ch::kNone, ch::kNone, save_flag::kBackup},
        {"V3 is never saved", Make<CFormatHandlerV3>(), fc::kVersion3, ch::kPath, ch::kNone, save_flag::kBackup},
        {"text", Make<CTextFormatHandler>(), fc::kText, ch::kData, ch::kData},
        {"text", Make<CTextFormatHandler>(), fc::kUnicodeText, ch::kData, ch::kData},
        {"text saves footnote text only", Make<CTextFormatHandler>(), fc::kFootnoteText, ch::kNone, ch::kData},
        {"text", Make<CTextFormatHandler>(), fc::kHtml, ch::kNone, ch::kNone},
        {"HTML", Make<CHtmlFormatHandler>(), fc::kHtml, ch::kData, ch::kData},
        {"HTML", Make<CHtmlFormatHandler>(), fc::kText, ch::kNone, ch::kNone},
        {"link text", Make<CLinkTextFormatHandler>(), fc::kLinkText1, ch::kData, ch::kData},
        {"link text", Make<CLinkTextFormatHandler>(), fc::kLinkText2, ch::kData, ch::kData},
        {"link text", Make<CLinkTextFormatHandler>(), fc::kText, ch::kNone, ch::kNone},
        {"RTF", Make<CRtfFormatHandler>(), fc::kRtf, ch::kData, ch::kData},
        {"RTF", Make<CRtfFormatHandler>(), fc::kWordThroughRtf, ch::kNone, ch::kNone},
        {"Word RTF refuses loads", Make<CWordRtfFormatHandler>(), fc::kWordThroughRtf, ch::kNone, ch::kData},
        {"Word RTF", Make<CWordRtfFormatHandler>(), fc::kRtf, ch::kData, ch::kNone},
        {"index file", MakeAuxiliary<CIndexFileHandler>(), fc::kVersion3, ch::kPath, ch::kNone},
        {"index file", MakeAuxiliary<CIndexFileHandler>(), fc::kVersion4, ch::kPath, ch::kNone},
        {"index file", MakeAuxiliary<CIndexFileHandler>(), fc::kText, ch::kData, ch::kData},
        {"index file loads any other code from a storage", MakeAuxiliary<CIndexFileHandler>(), fc::kIndexFile,
         ch::kStorage, ch::kNone},
        {"style file", MakeAuxiliary<CStyleFileHandler>(), fc::kStyleFile, ch::kStorage, ch::kStorage},
        {"style file reads a document's view styles", MakeAuxiliary<CStyleFileHandler>(), fc::kVersion7, ch::kStorage,
         ch::kStorage},
        {"style file reads a document's view styles", MakeAuxiliary<CStyleFileHandler>(), fc::kVersion8, ch::kStorage,
         ch::kStorage},
        {"style file", MakeAuxiliary<CStyleFileHandler>(), fc::kText, ch::kNone, ch::kNone},
    };
    for (const Row& row : rows) {
        const std::unique_ptr<CFormatHandler> handler = row.make();
        EXPECT_EQ(handler->LoadChannel(row.code, 0), row.load) << row.handler << " code " << row.code;
        EXPECT_EQ(handler->SaveChannel(row.code, row.saveFlags, nullptr), row.save) << row.handler << " code " << row.code;
    }
}

TEST(FormatHandlers, TheIndexFileHandlerRecordsTheCodeOfItsLoad) {
    CIndexFileHandler handler(CAuxFileOptions{});
    EXPECT_EQ(handler.RecordedCode(), -1);
    // The returned channel is of no interest here. Asking for it is what records the code, so this
    // query has a side effect.
    static_cast<void>(handler.LoadChannel(fc::kVersion4, 0));
    EXPECT_EQ(handler.RecordedCode(), fc::kVersion4);
}

TEST(FormatHandlers, TheConverterMakesAHandlerForEachCodeOfTheTable) {
    CDocConverter converter;
    // Gives the exact class a code must produce, or null where the converter makes no handler.
    // Type information objects live until the program ends, so their addresses stay valid after
    // the return.
    const auto expected = [](int32_t code) -> const std::type_info* {
        switch (code) {
            case fc::kVersion3: return &typeid(CFormatHandlerV3);
            case fc::kVersion4: return &typeid(CFormatHandlerV4);
            case fc::kVersion5:
            case fc::kVersion5Template: return &typeid(CFormatHandlerV5);
            case fc::kVersion6:
            case fc::kVersion6Template: return &typeid(CFormatHandlerV6);
            case fc::kVersion7:
            case fc::kVersion8:
            case fc::kVersion7Template:
            case fc::kVersion8Template: return &typeid(CFormatHandlerV78);
            case fc::kLinkText1:
            case fc::kLinkText2: return &typeid(CLinkTextFormatHandler);
            case fc::kText:
            case fc::kFootnoteText:
            case fc::kUnicodeText: return &typeid(CTextFormatHandler);
            case fc::kWordThroughRtf: return &typeid(CWordRtfFormatHandler);
            case fc::kRtf: return &typeid(CRtfFormatHandler);
            case fc::kHtml: return &typeid(CHtmlFormatHandler);
            default: return nullptr;
        }
    };
    // The range starts below zero and includes the gaps between the codes, so codes without a
    // handler are checked as well.
    for (int32_t code = -2; code <= 110; ++code) {
        const std::unique_ptr<CFormatHandler> handler = converter.NewHandler(code);
        const std::type_info* type = expected(code);
        // Has to stop the test on a mismatch, because a handler without an expected type would
        // make the next line dereference null.
        ASSERT_EQ(handler != nullptr, type != nullptr) << code;
        // Applied to the object, typeid gives its dynamic type, so a handler of a derived class
        // would not pass for its base.
        if (handler) { EXPECT_EQ(typeid(*handler), *type) << code; }
    }
}

TEST(FormatHandlers, TheOperationsOfPartsNotYetBuiltAnswerFour) {
    // With empty options the handlers have no owner to hand the work to.
    CIndexFileHandler index(CAuxFileOptions{});
    CStyleFileHandler style(CAuxFileOptions{});
    EXPECT_EQ(index.LoadFromData(nullptr, fc::kText, 0, nullptr), fr::kNotSupported);
    EXPECT_EQ(index.SaveToData(nullptr, fc::kText, 0, nullptr), fr::kNotSupported);
    EXPECT_EQ(index.LoadFromPath(u"a.jx4", fc::kVersion4, 0, nullptr), fr::kNotSupported);
    // Success is expected even with a null storage and no owner, unlike for the other loads here.
    EXPECT_EQ(index.LoadFromStorage(nullptr, fc::kIndexFile, 0, nullptr), fr::kOk);
    EXPECT_EQ(style.LoadFromStorage(nullptr, fc::kStyleFile, 0, nullptr), fr::kNotSupported);
    EXPECT_EQ(style.SaveToStorage(nullptr, fc::kStyleFile, 0, nullptr), fr::kNotSupported);
    // Without a converter the storage operations have no control to reach.
    EXPECT_EQ(index.SaveToStorage(nullptr, fc::kIndexFile, 0, nullptr), fr::kNothingToDo);
}

TEST(FormatHandlers, AStyleFileHandlerReadsOnlyTheViewStylesOfADocument) {
    // Notes the style kinds that reach LoadStyles. The other operations answer kNotSupported, so a
    // call that went to the wrong one would show in the result.
    class Owner final : public IAuxFileOwner {
    public:
        uint16_t LoadIndexEntries(plat::IStream*) override { return fr::kNotSupported; }
        uint16_t SaveIndexEntries(plat::IStream*) override { return fr::kNotSupported; }
        uint16_t LoadStyles(plat::IStorage*, uint32_t kind, int32_t) override {
            kinds.push_back(kind);
            return fr::kOk;
        }
        uint16_t SaveStyles(plat::IStorage*, uint32_t) override { return fr::kNotSupported; }
        std::vector<uint32_t> kinds;
    };
    // The handler's options hold a pointer to the owner, so the owner is declared first and
    // destroyed last.
    Owner owner;
    CStyleFileHandler style(CAuxFileOptions{&owner});
    struct Case {
        int32_t code;
        uint32_t kind;
        uint16_t result;
    };
    // With a document's code, kinds 1 and 2 are refused and kind 4 is accepted, while the style
    // file code takes kind 2.
    for (const Case c : {Case{fc::kVersion8, 1, fr::kNotSupported}, Case{fc::kVersion7, 2, fr::kNotSupported},
                         Case{fc::kVersion8, 4, fr::kOk}, Case{fc::kStyleFile, 2, fr::kOk}}) {
        CLoadSaveOptions options;
        options.styleKind = c.kind;
        EXPECT_EQ(style.LoadFromStorage(nullptr, c.code, 0, &options), c.result) << c.code << ' ' << c.kind;
    }
    // The refused loads do not reach the owner: of the four calls only those with kinds 4 and 2
    // arrive, in that order.
    EXPECT_EQ(owner.kinds, (std::vector<uint32_t>{4, 2}));
}

// A control that records the saves of its document and answers them with success.
class SavingControl : public CVireonControl {
public:
    // Answers 0 without touching the storage, so the save test turns on the handler's decision and
    // not on the content of a document.
    int32_t SaveToStorage(plat::IStorage*, int32_t code, uint32_t, bool) override {
        savedCodes.push_back(code);
        return 0;
    }
    std::vector<int32_t> savedCodes;
};

// Hands out the recording control. The control is a member, so each Owner starts with an empty
// list of saved codes.
class Owner : public test_support::ScriptedFileOwner {
public:
    CVireonControl* GetControl() override { return &control; }
    SavingControl control;
};

TEST(FormatHandlers, AVersion6SaveNeedsTheExtensionUnlessFlagsOrTheConverterNameAllowAny) {
    test_support::TempFolder folder("format-handlers");
    struct Case {
        std::u16string_view converterName;
        const char* fileName;
        uint32_t flags;
        uint16_t result;
    };
    // With the plain version 6 name the extension must be QBW, in upper or lower case. The backup
    // flag or the template's converter name lifts that check, so backup.txt and template.txt go
    // through although the code is still kVersion6.
    const Case cases[] = {
        {converter_name::kVersion6, "other.txt", kSaveAs, fr::kNotSupported},
        {converter_name::kVersion6, "named.QBW", kSaveAs, fr::kOk},
        {converter_name::kVersion6, "lower.qbw", kSaveAs, fr::kOk},
        {converter_name::kVersion6, "backup.txt", kSaveAs | save_flag::kBackup, fr::kOk},
        {converter_name::kVersion6Template, "template.txt", kSaveAs, fr::kOk},
    };
    for (const Case& c : cases) {
        // A new owner and file for each row keep the count of saves at 0 or 1. The file is
        // declared after the owner it is opened with, so it is destroyed first.
        Owner owner;
        CDocFile file;
        ASSERT_EQ(file.Open(&owner, &owner, true), fr::kOk);
        // The name has to be in place before Save, where the extension check depends on it.
        file.Converter()->SetConverterName(c.converterName);
        const std::u16string path = plat::Utf8ToUtf16((folder.Path() / c.fileName).string());
        EXPECT_EQ(file.Save(path, SecretText(), fc::kVersion6, c.flags, nullptr), c.result) << c.fileName;
        // A refusal must come before the control is reached: other.txt leaves the list empty,
        // while each accepted row adds exactly one save.
        EXPECT_EQ(owner.control.savedCodes.size(), c.result == fr::kOk ? 1u : 0u) << c.fileName;
    }
}

}  // namespace
}  // namespace vlk
