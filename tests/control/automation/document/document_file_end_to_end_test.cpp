// The automation document object over real files: what a save writes, what Load brings back, the
// locks between documents, backups and failed writes, and the documents that a refused or
// cancelled load leaves alone.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "control/automation/document/document_name_resolver.h"
#include "control/core/shell/undo_journal.h"
#include "control/fileio/engine_code_map.h"
#include "control/fileio/file_operation_flags.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"
#include "control/fileio/save_request.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/control_window.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/pane_state_ops.h"
#include "control/window/tiles/sheet_redraw.h"
#include "control/window/tiles/tile_child.h"
#include "platform/convlib/conversion_library.h"
#include "platform/convlib/library_stream.h"
#include "platform/convlib/password_verifier.h"
#include "platform/storage/compound_file.h"
#include "platform/util/file_calls.h"
#include "platform/util/utf16_string.h"
#include "platform/win/windows.h"
#include "tests/control/automation/document/hosted_document.h"
#include "tests/control/document/fixed_document_environment.h"
#include "tests/control/fileio/file_argument_frame.h"
#include "tests/support/file_content.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_allocator.h"

namespace vlk {
namespace {

namespace fr = file_result;
using automation_test::HostedDocument;
using test::Missing;
using test::Short;
using test::Text;

constexpr int16_t kPublicNative = 0;
constexpr int16_t kLoadModeAskLocks = 4;
constexpr uint32_t kInUseStatus = 1;  // the load status word of a file read without its lock

class DocumentFileEndToEndTest : public ::testing::Test {
protected:
    std::u16string PathOf(const char* name) const { return plat::Utf8ToUtf16((folder_.Path() / name).string()); }
    std::string Local(const char* name) const { return (folder_.Path() / name).string(); }

    // SaveAs through the automation arguments: FullName, PassWord (when given) and SaveFileType.
    static uint16_t SaveAs(HostedDocument& document, const std::u16string& path, int16_t fileType = kPublicNative,
                           const char16_t* password = nullptr) {
        const auto frame = test::MakeFrame({Text(path.c_str()), Missing(), password != nullptr ? Text(password) : Missing(),
                                            Missing(), Short(fileType)});
        CDocumentNameResolver resolver;
        SaveRequest request;
        if (const uint16_t decoded = DecodeSaveArguments(resolver, *frame, SaveMember::kSaveAs, request); decoded != fr::kOk) {
            return decoded;
        }
        // The member names the converter of the public code, as the save members of the
        // document object do.
        ConverterNameRecord converter{request.fileType.code, request.fileType.name};
        if (const uint16_t named = MakeConverterName(converter, false); named != fr::kOk) return named;
        CDocFile& file = *document.document->FileObject();
        file.Converter()->SetConverterName(converter.name);
        return file.Save(request.fileName, request.password, request.saveCode, request.saveFlags, &request.options);
    }
    static int32_t Load(HostedDocument& document, const std::u16string& path, int16_t loadMode = 0,
                        const char16_t* password = nullptr) {
        const auto frame = test::MakeFrame({Text(path.c_str()), password != nullptr ? Text(password) : Missing(),
                                            Missing(), Missing(), Missing(), Missing(), Missing(),
                                            loadMode != 0 ? Short(loadMode) : Missing()});
        return document.document->Load(*frame);
    }
    // The password verifier stream of the document at name, as the file holds it.
    std::vector<uint8_t> VerifierOf(const char* name) const {
        plat::ComPtr<plat::IStorage> root;
        EXPECT_EQ(plat::OpenCompoundFile(Local(name), plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, root.Out()), plat::S_OK);
        std::vector<uint8_t> bytes;
        if (root) { EXPECT_EQ(plat::ReadLibraryStream(root.Get(), plat::kPasswordVerifierStream, 1024, bytes), plat::S_OK); }
        return bytes;
    }
    // Saves a document whose view has the screen type and the draft zoom as a version-6 file,
    // which holds the view only in the compact view records of its settings stream.
    void SaveDraftView(const std::u16string& path, int32_t screenType, int32_t draftZoom) {
        HostedDocument writer;
        ASSERT_NE(CreateControlWindow(writer.control, kViewArea, 0), nullptr);
        CTileChild* tile = GetPaneManager(&writer.control)->GetActiveTile();
        CViewSettings settings = *GetTileViewSettings(tile);
        settings.SetScreenType(screenType);
        settings.SetZoom(draftZoom, kTargetDraft);
        ASSERT_EQ(SetTileViewSettings(tile, settings), 1);
        CDocFile& file = *writer.document->FileObject();
        file.Converter()->SetConverterName(converter_name::kVersion6);
        ASSERT_EQ(file.Save(path, SecretText(), format_code::kVersion6, save_flag::kByAutomation, nullptr), fr::kOk);
        DestroyControlWindow(writer.control);
    }
    // The active tile's view settings in a control that loaded the file.
    static CViewSettings LoadedView(const std::u16string& path) {
        HostedDocument reader;
        EXPECT_NE(CreateControlWindow(reader.control, kViewArea, 0), nullptr);
        EXPECT_EQ(Load(reader, path), 0);
        const CViewSettings shown = *GetTileViewSettings(GetPaneManager(&reader.control)->GetActiveTile());
        DestroyControlWindow(reader.control);
        return shown;
    }
    static constexpr plat::gfx::Rect kViewArea{0, 0, 800, 600};

    static int32_t LoadCode(uint16_t fileResult) {
        FileMessageState state;
        return static_cast<int32_t>(NormalizeLoadResultCode(MessageCodeOf(fileResult, state)));
    }

    document_test::FixedDocumentEnvironment environment_;
    test_support::TempFolder folder_{"kelto-document-end-to-end"};
};

TEST_F(DocumentFileEndToEndTest, AnEmptyDocumentSavesAsVersion8AndLoadsBackEmpty) {
    const std::u16string path = PathOf("empty.qkd");
    {
        HostedDocument writer;
        ASSERT_TRUE(writer.document->IsEmpty());
        ASSERT_EQ(SaveAs(writer, path), fr::kOk);
    }
    plat::ConversionLibrary& library = plat::TheConversionLibrary();
    int32_t file = plat::kNoHandle;
    ASSERT_TRUE(plat::Succeeded(library.OpenFile(path, false, file)));
    plat::ClassInformation info;
    EXPECT_TRUE(plat::Succeeded(library.GetFileClassInformation(file, info)));
    library.CloseFile(file);
    EXPECT_EQ(info.className, u"VL Kelto");
    EXPECT_EQ(info.version, 8);

    HostedDocument reader;
    reader.control.SetModified();
    EXPECT_EQ(Load(reader, path), 0);
    EXPECT_TRUE(reader.document->IsEmpty());
    // A load leaves the document unmodified with no backup pending.
    EXPECT_EQ(reader.control.GetDocumentStateFlags() & 0xC0000000u, 0u);
    EXPECT_EQ(reader.document->DocumentPath(), path);
    EXPECT_EQ(reader.host.guidance, std::vector<int32_t>{0});
    EXPECT_EQ(reader.host.renames.back(), path);
    EXPECT_FALSE(reader.control.IsModified());
    EXPECT_EQ(reader.document->BusyWord(), 0u);
}

TEST_F(DocumentFileEndToEndTest, TypedJapaneseTextComesBackInAFreshDocument) {
    const std::u16string path = PathOf("text.qkd");
    std::u16string typed;
    {
        HostedDocument writer;
        writer.Type(u"あいう");
        typed = writer.BodyText();
        EXPECT_FALSE(writer.document->IsEmpty());
        ASSERT_EQ(SaveAs(writer, path), fr::kOk);
    }
    HostedDocument reader;
    ASSERT_EQ(Load(reader, path), 0);
    EXPECT_EQ(reader.BodyText().substr(0, 3), u"あいう");
    EXPECT_EQ(reader.BodyText(), typed);
    EXPECT_FALSE(reader.document->IsEmpty());
}

// The view a document was saved with comes back in the panes of the control that loads it.
TEST_F(DocumentFileEndToEndTest, TheSavedViewComesBackInThePanes) {
    const std::u16string path = PathOf("view.qkd");
    const plat::gfx::Rect area{0, 0, 800, 600};
    {
        HostedDocument writer;
        ASSERT_NE(CreateControlWindow(writer.control, area, 0), nullptr);
        SetScreenType(*GetPaneManager(&writer.control), kScreenDraft);
        ASSERT_EQ(SaveAs(writer, path), fr::kOk);
        DestroyControlWindow(writer.control);
    }
    HostedDocument reader;
    ASSERT_NE(CreateControlWindow(reader.control, area, 0), nullptr);
    const CTileChild* tile = GetPaneManager(&reader.control)->GetActiveTile();
    ASSERT_EQ(GetTileViewSettings(tile->GetHandle())->GetScreenType(), kScreenImage);
    ASSERT_EQ(Load(reader, path), 0);
    EXPECT_EQ(GetTileViewSettings(tile->GetHandle())->GetScreenType(), kScreenDraft);
    EXPECT_FALSE(tile->IsHeld());
    EXPECT_TRUE(plat::win::IsRedrawOn(tile->GetHandle()));
    // The panes work on the loaded document's objects, not on those of the one it replaced.
    EXPECT_EQ(tile->GetViewPacket()->GetLayoutManager(), GetLayoutManager(reader.control));
    EXPECT_EQ(tile->GetViewPacket()->GetEditRoot(), GetEditRoot(reader.control));
    DestroyControlWindow(reader.control);
}

// A version-6 file keeps the draft zoom as one of the three steps of the compact view records.
TEST_F(DocumentFileEndToEndTest, TheDraftZoomComesBackAsTheOlderRecordsStep) {
    const struct {
        int32_t zoom;
        int32_t loadedZoom;
        int32_t loadedCode;
    } cases[] = {{67, 67, 102}, {90, 100, 104}, {50, 50, 101}};
    for (const auto& c : cases) {
        const std::u16string path = PathOf("older-view.qbw");
        SaveDraftView(path, kScreenImage, c.zoom);
        const CViewSettings shown = LoadedView(path);
        EXPECT_EQ(shown.Draft().zoom, c.loadedZoom) << c.zoom;
        EXPECT_EQ(shown.Draft().zoomSpecial, c.loadedCode) << c.zoom;
    }
}

// A version-6 file in the draft view at 67 percent. With KELTO_OLDER_VIEW_FIXTURE
// set it goes to that path for the end-to-end test that loads it.
TEST_F(DocumentFileEndToEndTest, AVersion6DraftViewOpensInTheDraftView) {
    const std::string path = test_support::FixturePath(folder_, "KELTO_OLDER_VIEW_FIXTURE", "older-draft.qbw");
    SaveDraftView(plat::Utf8ToUtf16(path), kScreenDraft, 67);
    const CViewSettings shown = LoadedView(plat::Utf8ToUtf16(path));
    EXPECT_EQ(shown.GetScreenType(), kScreenDraft);
    EXPECT_EQ(shown.Draft().zoom, 67);
}

// The window shows the document before and after a load and a reset (which makes the layout
// manager and the edit root object anew): the panes paint the objects the control holds.
TEST_F(DocumentFileEndToEndTest, TheWindowShowsTheDocumentThroughALoadAndAReset) {
    const std::u16string path = PathOf("shown.qkd");
    {
        HostedDocument writer;
        writer.Type(u"あいう");
        ASSERT_EQ(SaveAs(writer, path), fr::kOk);
    }
    HostedDocument reader;
    ASSERT_NE(CreateControlWindow(reader.control, plat::gfx::Rect{0, 0, 800, 600}, 0), nullptr);
    const CTileChild* tile = GetPaneManager(&reader.control)->GetActiveTile();
    ASSERT_NE(tile, nullptr);
    const auto expectShown = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(tile->GetViewPacket()->GetLayoutManager(), GetLayoutManager(reader.control));
        EXPECT_EQ(tile->GetViewPacket()->GetEditRoot(), GetEditRoot(reader.control));
        const CTileSheet* sheet = tile->GetActiveSheet();
        ASSERT_NE(sheet, nullptr);
        InvalidateTree(reader.control.GetWindow());
        plat::win::Message message;
        for (int round = 0; round < 1000 && plat::win::PeekMessage(message, true); ++round) {
            plat::win::DispatchMessage(message);
        }
        EXPECT_FALSE(plat::win::GetUpdateRect(sheet->GetHandle()).has_value());
    };
    reader.Type(u"前");
    expectShown("before the load");
    ASSERT_EQ(Load(reader, path), 0);
    expectShown("after the load");
    reader.control.ClearDocument(true);
    expectShown("after the reset");
    reader.Type(u"新");
    expectShown("after typing into the emptied document");
    DestroyControlWindow(reader.control);
}

TEST_F(DocumentFileEndToEndTest, AFileHeldByAnotherDocumentIsOpenedReadOnlyOnlyWhenTheHostAgrees) {
    const std::u16string path = PathOf("shared.qkd");
    HostedDocument holder;
    holder.Type(u"元");
    ASSERT_EQ(SaveAs(holder, path), fr::kOk);

    HostedDocument asker;
    asker.Type(u"前");
    const std::u16string before = asker.BodyText();
    // The host cancels (4) or gives no answer (-1): the load is refused as cancelled and the
    // document stays.
    for (const int32_t answer : {4, -1}) {
        asker.host.inquiries.clear();
        asker.host.inquiryAnswer = answer;
        EXPECT_EQ(Load(asker, path, kLoadModeAskLocks), LoadCode(fr::kCancelled)) << answer;
        EXPECT_EQ(asker.host.inquiries, std::vector<uint32_t>{load_question::kInUse}) << answer;
        EXPECT_EQ(asker.BodyText(), before) << answer;
    }

    // Any other answer goes on without the lock: the file is read, read-only.
    asker.host.inquiryAnswer = 6;
    EXPECT_EQ(Load(asker, path, kLoadModeAskLocks), static_cast<int32_t>(kInUseStatus));
    EXPECT_EQ(asker.BodyText(), holder.BodyText());
    EXPECT_NE(asker.document->FileObject()->Converter()->KeptOpenState() & open_state::kInUseElsewhere, 0);
    EXPECT_EQ(SaveAs(asker, path), fr::kInUse);
}

TEST_F(DocumentFileEndToEndTest, ASaveKeepsTheOldFileAsBackupAndAFailedWriteLeavesItWhole) {
    const std::u16string path = PathOf("kept.qkd");
    HostedDocument document;
    document.Type(u"一");
    ASSERT_EQ(SaveAs(document, path), fr::kOk);
    const std::string first = test_support::FileContent(Local("kept.qkd"));

    CDocFile& file = *document.document->FileObject();
    file.SetOptionBits(file.OptionBits() | doc_file_option::kMakeBackup);
    document.Type(u"二");
    ASSERT_EQ(SaveAs(document, path), fr::kOk);
    EXPECT_TRUE(test_support::FileContent(Local("kept.$KD")) == first);
    const std::string second = test_support::FileContent(Local("kept.qkd"));
    ASSERT_NE(second, first);

    document.Type(u"三");
    bool saved = false;
    for (uint64_t nth = 1; !saved && nth < 200; ++nth) {
        plat::ScopedFileFault fault(nth, ENOSPC, plat::FileFaultKind::Once);
        saved = SaveAs(document, path) == fr::kOk;
        if (!saved) {
            EXPECT_TRUE(test_support::FileContent(Local("kept.qkd")) == second) << nth;
        }
    }
    EXPECT_TRUE(saved);
    // The writer still holds the file: the reader reads it without the lock.
    HostedDocument reader;
    ASSERT_EQ(Load(reader, path), static_cast<int32_t>(kInUseStatus));
    EXPECT_EQ(reader.BodyText(), document.BodyText());
}

// A body longer than two of its pieces comes back whole, with and without a password. A load
// through the document object makes the document's tables anew, so the body is found again after
// it: a store (or a layout manager) found before the load is gone with the old document. The
// password is checked against the file's verifier once, and that verifier is what the next save
// keeps: a copy saved from the loaded document holds the same one, nothing hashed again.
TEST_F(DocumentFileEndToEndTest, ALongBodyComesBackWithAndWithoutAPasswordThroughTheNewTables) {
    constexpr char16_t kPassword[] = u"合言葉";
    std::u16string text;
    for (int i = 0; i < 40000; ++i) text += static_cast<char16_t>(u'あ' + i % 80);
    std::u16string typed;
    {
        HostedDocument writer;
        writer.Type(text);
        typed = writer.BodyText();
        ASSERT_EQ(SaveAs(writer, PathOf("long.qkd")), fr::kOk);
        ASSERT_EQ(SaveAs(writer, PathOf("locked.qkd"), kPublicNative, kPassword), fr::kOk);
    }
    {
        HostedDocument reader;
        ASSERT_EQ(Load(reader, PathOf("long.qkd")), 0);
        EXPECT_EQ(reader.BodyText(), typed);
    }
    HostedDocument reader;
    EXPECT_EQ(Load(reader, PathOf("locked.qkd"), 0, u"違う"), LoadCode(fr::kWrongPassword));
    ASSERT_EQ(Load(reader, PathOf("locked.qkd"), 0, kPassword), 0);
    EXPECT_EQ(reader.BodyText(), typed);
    ASSERT_EQ(SaveAs(reader, PathOf("copy.qkd")), fr::kOk);
    EXPECT_FALSE(VerifierOf("locked.qkd").empty());
    EXPECT_EQ(VerifierOf("copy.qkd"), VerifierOf("locked.qkd"));
}

TEST_F(DocumentFileEndToEndTest, ALoadLaysOutOnlyItsFirstPageAndThePageCountStillComesOut) {
    std::u16string text;
    for (int i = 0; i < 40000; ++i) text += static_cast<char16_t>(i % 500 == 499 ? u'\n' : u'あ' + i % 80);
    int32_t lastPage = -1;
    {
        HostedDocument writer;
        writer.Type(text);
        lastPage = GetLayoutManager(writer.control)->LayoutAllAndGetLastTextPage();
        ASSERT_GT(lastPage, 10);
        ASSERT_EQ(SaveAs(writer, PathOf("pages.qkd")), fr::kOk);
    }
    HostedDocument reader;
    ASSERT_EQ(Load(reader, PathOf("pages.qkd")), 0);
    CALayoutManager* manager = GetLayoutManager(reader.control);
    // The load and its field refresh lay out what the first view shows, not the whole text.
    EXPECT_EQ(manager->IsMainTextComplete(), 0);
    EXPECT_LE(manager->GetPageCount(), 1);
    // A save writes what is stored without laying the rest out.
    ASSERT_EQ(SaveAs(reader, PathOf("again.qkd")), fr::kOk);
    EXPECT_EQ(manager->IsMainTextComplete(), 0);
    EXPECT_EQ(manager->LayoutAllAndGetLastTextPage(), lastPage);
}

TEST_F(DocumentFileEndToEndTest, ARefusedOrCancelledLoadLeavesThePreviousDocument) {
    const std::u16string path = PathOf("other.qkd");
    {
        HostedDocument writer;
        writer.Type(u"別");
        ASSERT_EQ(SaveAs(writer, path), fr::kOk);
    }
    const std::u16string lockedPath = PathOf("locked.qkd");
    HostedDocument holder;
    ASSERT_EQ(SaveAs(holder, lockedPath), fr::kOk);

    HostedDocument document;
    document.Type(u"元の文");
    const std::u16string before = document.BodyText();
    // QAM on and special QAM off refuses; a refused lock question cancels.
    document.document->SetQam(true);
    EXPECT_EQ(Load(document, path), LoadCode(fr::kLoadCheckFailed));
    document.document->SetQam(false);
    document.host.inquiryAnswer = 4;
    EXPECT_EQ(Load(document, lockedPath, kLoadModeAskLocks), LoadCode(fr::kCancelled));
    EXPECT_EQ(document.BodyText(), before);
    EXPECT_TRUE(document.document->DocumentPath().empty());

    // A control that does not allow editing refuses too, and marks the document modified.
    document.control.SetFileBound(false);
    EXPECT_EQ(Load(document, path), LoadCode(fr::kSaveCheckFailed));
    EXPECT_TRUE(document.control.IsModified());
    EXPECT_EQ(document.BodyText(), before);
}

TEST_F(DocumentFileEndToEndTest, ALoadThatFailsBeforeReadingLeavesTheDocumentItsFileAndItsUndoSteps) {
    const std::u16string path = PathOf("first.qkd");
    // A compound file's signature over bytes that are none (a file of another kind loads as text).
    std::ofstream(Local("damaged.qkd"), std::ios::binary) << "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" << std::string(600, 'x');
    HostedDocument document;
    document.Type(u"最初");
    ASSERT_EQ(SaveAs(document, path), fr::kOk);
    const std::u16string before = document.BodyText();
    const std::string saved = test_support::FileContent(Local("first.qkd"));
    CUndoJournal& journal = *document.control.GetUndoJournal();
    journal.StoreUndoStep();

    for (const char* bad : {"missing.qkd", "damaged.qkd"}) {
        EXPECT_NE(Load(document, PathOf(bad)), 0) << bad;
        EXPECT_EQ(document.BodyText(), before) << bad;
        EXPECT_EQ(document.document->DocumentPath(), path) << bad;
        EXPECT_GT(journal.GetUndoCount(), 0) << bad;
    }
    EXPECT_TRUE(test_support::FileContent(Local("first.qkd")) == saved);
}

TEST_F(DocumentFileEndToEndTest, ALoadThatRunsOutOfMemoryEndsWholeAndNeverKeepsTheFileAfterAFailure) {
    const std::u16string first = PathOf("first.qkd");
    const std::u16string second = PathOf("second.qkd");
    {
        HostedDocument writer;
        writer.Type(u"二番目");
        ASSERT_EQ(SaveAs(writer, second), fr::kOk);
    }
    HostedDocument document;
    document.Type(u"最初");
    ASSERT_EQ(SaveAs(document, first), fr::kOk);
    const std::string saved = test_support::FileContent(Local("first.qkd"));

    // The arguments are made before: only the load's own allocations fail.
    const auto frame = test::MakeFrame({Text(second.c_str())});
    int32_t result = 0;
    int keptOwnFile = 0;
    int leftUntitled = 0;
    const uint64_t failures = alloc_test::ForEachFailingAllocation(
        [&] { result = document.document->Load(*frame); },
        [&](bool) {
            EXPECT_EQ(document.document->BusyWord(), 0u);
            EXPECT_EQ(document.control.GetUndoJournal()->GetSuspendCount(), 0);  // undo records again
            // The document is tied to a file only while it holds that file's text: a load that
            // failed after the content began to move leaves it untitled, one that failed before
            // leaves it with its own file, so no later save reaches a file with other content.
            const std::u16string tiedTo = document.document->DocumentPath();
            if (tiedTo == second) {
                EXPECT_EQ(document.BodyText(), u"二番目\uFFFF") << result;
            }
            if (tiedTo == first) {
                EXPECT_EQ(document.BodyText(), u"最初\uFFFF") << result;
            }
            if (!tiedTo.empty()) {
                EXPECT_TRUE(tiedTo == first || tiedTo == second) << result;
            }
            keptOwnFile += tiedTo == first ? 1 : 0;
            leftUntitled += tiedTo.empty() ? 1 : 0;
        });
    EXPECT_GT(failures, 0u);
    EXPECT_GT(keptOwnFile, 0);
    EXPECT_GT(leftUntitled, 0);
    EXPECT_EQ(document.document->DocumentPath(), second);
    EXPECT_TRUE(test_support::FileContent(Local("first.qkd")) == saved);
}

}  // namespace
}  // namespace vlk
