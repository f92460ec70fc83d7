// The style-stream and "Font" stream loads while memory runs out at each allocation in turn:
// every attempt either loads everything or fails with its code, leaving no partial table.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/styles/decoration_stores.h"
#include "control/styles/doc_layout_list.h"
#include "control/styles/document_view_styles.h"
#include "control/styles/font_id_remap_table.h"
#include "control/styles/font_table.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/style_record_io.h"
#include "tests/control/styles/font_table_fixture.h"
#include "tests/control/styles/style_sheet_fixture.h"
#include "tests/control/styles/style_stream_test_support.h"
#include "tests/support/test_allocator.h"

namespace vlk {
namespace {

using style_test::NewStorage;

// Every stream of the storage with its bytes.
std::map<std::u16string, std::vector<uint8_t>> StreamsOf(plat::IStorage* storage) {
    std::map<std::u16string, std::vector<uint8_t>> out;
    std::vector<plat::StatStg> elements;
    EXPECT_EQ(storage->EnumElements(&elements), plat::S_OK);
    for (const plat::StatStg& element : elements) {
        plat::ComPtr<plat::IStream> stream;
        if (plat::Failed(storage->OpenStream(element.name.c_str(), style_test::kOpenForReading, stream.Out()))) continue;
        std::vector<uint8_t> bytes(element.size);
        uint32_t read = 0;
        EXPECT_EQ(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read), plat::S_OK);
        out[element.name] = bytes;
    }
    return out;
}

// What a sheet holds, as its saved streams.
std::map<std::u16string, std::vector<uint8_t>> SheetImage(CLayoutStyleSheet& sheet) {
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    EXPECT_EQ(sheet.SaveStyleStreams(storage.Get(), style_stream_format::kCurrentFormat,
                                     CLayoutStyleSheet::kAllStyleStreams),
              1);
    return StreamsOf(storage.Get());
}

using StyleLoadOutOfMemory = style_test::StyleSheetTest;

// The style-stream loads replace the sheet's styles of their kind: a load that runs out of
// memory answers -2 and keeps none of the styles it read, the rest of the sheet as it was.
TEST_F(StyleLoadOutOfMemory, StyleStreamsLoadWholeOrKeepNoneOfTheirStyles) {
    ASSERT_EQ(Sheet().AddTextStyle(style_test::TextStyle(120), u"本文", nullptr, 20), 0);
    ASSERT_EQ(Sheet().AddTextStyle(style_test::TextStyle(240), u"見出し", nullptr, 21), 0);
    CPageLayoutStyle cover = style_test::PageStyle(Stores(), 2200);
    ASSERT_EQ(Sheet().AddPageStyle(cover, u"表紙", nullptr, 9), 0);
    SetText(cover.HeaderFooter[0].StoreId, u"- 1 -");
    CPageLayoutStyle body = style_test::PageStyle(Stores(), 1800);
    ASSERT_EQ(Sheet().AddPageStyle(body, u"本編", nullptr, 10), 0);
    plat::ComPtr<plat::IStorage> saved = NewStorage();
    ASSERT_EQ(Sheet().SaveStyleStreams(saved.Get(), style_stream_format::kCurrentFormat,
                                       CLayoutStyleSheet::kAllStyleStreams),
              1);

    struct Load {
        const char* name;
        int32_t (*run)(CLayoutStyleSheet&, plat::IStorage*);
        void (*clear)(CLayoutStyleSheet&);
        size_t (*count)(const CLayoutStyleSheet&);
    };
    const Load loads[] = {
        {"text styles",
         [](CLayoutStyleSheet& sheet, plat::IStorage* storage) {
             return sheet.LoadTextStyleStream(storage, style_stream_format::kCurrentFormat);
         },
         [](CLayoutStyleSheet& sheet) { sheet.ClearTextStyles(); },
         [](const CLayoutStyleSheet& sheet) { return sheet.GetTextStyleCount(); }},
        {"page styles",
         [](CLayoutStyleSheet& sheet, plat::IStorage* storage) {
             return sheet.LoadPageStyleStream(storage, style_stream_format::kCurrentFormat, true);
         },
         [](CLayoutStyleSheet& sheet) { sheet.ClearPageStyles(); },
         [](const CLayoutStyleSheet& sheet) { return sheet.GetPageStyleCount(); }},
    };
    for (const Load& load : loads) {
        SCOPED_TRACE(load.name);
        test::TestDocument target;
        CLayoutStyleSheet& sheet = *target.Model().GetStyleSheet();
        ASSERT_EQ(sheet.AddTextStyle(style_test::TextStyle(90), u"注記", nullptr, 30), 0);
        CPageLayoutStyle appendix = style_test::PageStyle(target.Stores(), 900);
        ASSERT_EQ(sheet.AddPageStyle(appendix, u"付録", nullptr, 12), 0);
        load.clear(sheet);
        const auto failedImage = SheetImage(sheet);
        int32_t result = 0;
        const uint64_t failures = alloc_test::ForEachFailingAllocation(
            [&] { result = load.run(sheet, saved.Get()); },
            [&](bool failed) {
                if (failed && result != 1) {
                    EXPECT_EQ(result, engine_result::kBadData);
                    EXPECT_EQ(SheetImage(sheet), failedImage);
                } else {
                    EXPECT_EQ(result, 1);
                }
            });
        EXPECT_GT(failures, 0u);
        EXPECT_EQ(load.count(sheet), load.count(Sheet()));
    }
}

// The header stream's load fills the document layout's decoration texts: a load that runs out
// of memory answers its code and leaves them as they were (when it failed before reading any)
// or every one of them empty, never a mix of old and new.
TEST_F(StyleLoadOutOfMemory, TheHeaderStreamLoadsWholeOrLeavesTheTextsEmpty) {
    const auto& areas = Sheet().DocPageLayout().HeaderFooter;
    SetText(areas[0].StoreId, u"社外秘");
    SetText(areas[3].StoreId, u"第一章");
    SetText(areas[8].StoreId, u"- 1 -");
    plat::ComPtr<plat::IStorage> saved = NewStorage();
    ASSERT_EQ(Sheet().SaveHeaderStream(saved.Get()), 1);
    std::vector<std::u16string> incoming;
    for (const CHeaderFooterRecord& record : areas) incoming.push_back(TextOf(record.StoreId));

    test::TestDocument target;
    CLayoutStyleSheet& sheet = *target.Model().GetStyleSheet();
    auto textsOf = [&] {
        std::vector<std::u16string> texts;
        for (const CHeaderFooterRecord& record : sheet.DocPageLayout().HeaderFooter) {
            texts.push_back(test::TextOf(target.Store(static_cast<uint16_t>(record.StoreId))));
        }
        return texts;
    };
    auto setTarget = [&](size_t area, const std::u16string& text) {
        CTextStore& store = target.Store(static_cast<uint16_t>(sheet.DocPageLayout().HeaderFooter[area].StoreId));
        const int32_t n = store.GetCount() - 1;
        EXPECT_EQ(store.DeleteChars(0, n), n);
        test::Append(store, text);
    };
    setTarget(1, u"古い");
    setTarget(3, u"旧版");
    const std::vector<std::u16string> before = textsOf();
    const std::vector<std::u16string> empty(before.size());
    int32_t result = 0;
    const uint64_t failures = alloc_test::ForEachFailingAllocation(
        [&] { result = sheet.LoadHeaderStream(saved.Get()); },
        [&](bool failed) {
            if (failed && result != 1) {
                EXPECT_TRUE(result == engine_result::kBadData || result == engine_result::kNoMemory) << result;
                const std::vector<std::u16string> texts = textsOf();
                EXPECT_TRUE(texts == before || texts == empty);
            } else {
                EXPECT_EQ(result, 1);
                EXPECT_EQ(textsOf(), incoming);
            }
        });
    EXPECT_GT(failures, 0u);
}

// The ids of the document's text stores (below 1024, where a test's stores lie).
std::vector<uint16_t> StoreIdsOf(CDocTextStores& stores) {
    std::vector<uint16_t> ids;
    for (uint16_t id = 0; id < 1024; ++id) {
        CTextStore* store = nullptr;
        if (stores.FindStore(id, store)) ids.push_back(id);
    }
    return ids;
}

// What a list of named document layouts holds: each name, a field of its record and its texts.
std::vector<std::u16string> LayoutsImage(const CDocLayoutList& layouts, test::TestDocument& document) {
    std::vector<std::u16string> image;
    for (size_t i = 0; i < layouts.GetCount(); ++i) {
        const CDocLayoutEntry& entry = layouts.At(i);
        const std::string margin = std::to_string(entry.record.TopMargin);
        image.push_back(entry.name + u":" + std::u16string(margin.begin(), margin.end()));
        for (const CHeaderFooterRecord& record : entry.record.HeaderFooter) {
            image.push_back(test::TextOf(document.Store(static_cast<uint16_t>(record.StoreId))));
        }
    }
    return image;
}

// The merges of another document's styles and the load of named document layouts add to what
// is there: one that runs out of memory answers its code and keeps nothing it added, its
// stores included; the sheet, the list and the document's stores are as they were before.
TEST_F(StyleLoadOutOfMemory, MergesAndNamedLayoutLoadsAddEverythingOrNothing) {
    ASSERT_EQ(Sheet().AddTextStyle(style_test::TextStyle(120), u"本文", nullptr, 20), 0);
    ASSERT_EQ(Sheet().AddTextStyle(style_test::TextStyle(240), u"見出し", nullptr, 21), 0);
    ASSERT_EQ(Sheet().AddBuiltinTextStyle(3, nullptr, nullptr, nullptr), 1);
    CPageLayoutStyle cover = style_test::PageStyle(Stores(), 2200);
    ASSERT_EQ(Sheet().AddPageStyle(cover, u"表紙", nullptr, 9), 0);
    SetText(cover.HeaderFooter[1].StoreId, u"- 1 -");
    CPageLayoutStyle body = style_test::PageStyle(Stores(), 1800);
    ASSERT_EQ(Sheet().AddPageStyle(body, u"本編", nullptr, 10), 0);
    CDocLayoutList sourceLayouts(Stores());
    for (const auto& [name, margin] : {std::pair{u"A4縦", 1111}, std::pair{u"B5", 2222}}) {
        auto entry = std::make_unique<CDocLayoutEntry>();
        entry->name = name;
        ResetDocPageLayout(entry->record, 1, 1, 1);
        entry->record.TopMargin = margin;
        ASSERT_EQ(CreateHeaderFooterStores(entry->record.HeaderFooter, Stores()), 1);
        SetText(entry->record.HeaderFooter[2].StoreId, name);
        ASSERT_EQ(sourceLayouts.AddDocLayout(std::move(entry)), 0);
    }
    plat::ComPtr<plat::IStorage> saved = NewStorage();
    ASSERT_EQ(Sheet().SaveStyleStreams(saved.Get(), style_stream_format::kCurrentFormat,
                                       CLayoutStyleSheet::kAllStyleStreams),
              1);
    ASSERT_EQ(SaveDocumentViewStyles(saved.Get(), sourceLayouts), 1);

    // A stream that cannot be opened for want of memory reaches the merge as none.
    const auto open = [&](const char16_t* name) {
        plat::ComPtr<plat::IStream> stream;
        static_cast<void>(saved->OpenStream(name, style_test::kOpenForReading, stream.Out()));
        return stream;
    };
    using Run = std::function<int32_t(CLayoutStyleSheet&, CDocLayoutList&, std::unique_ptr<CIdRemapTable>&)>;
    const std::pair<const char*, Run> loads[] = {
        {"text styles",
         [&](CLayoutStyleSheet& sheet, CDocLayoutList&, std::unique_ptr<CIdRemapTable>& remap) {
             return sheet.MergeTextStyles(open(u"TextLayoutStyle").Get(), remap, CIdRemapTable(),
                                          style_stream_format::kCurrentFormat, false);
         }},
        {"page styles",
         [&](CLayoutStyleSheet& sheet, CDocLayoutList&, std::unique_ptr<CIdRemapTable>& remap) {
             return sheet.MergePageStyles(open(u"PageLayoutStyle").Get(), open(u"PageLayoutStyleHeader").Get(), remap,
                                          CIdRemapTable());
         }},
        {"named layouts",
         [&](CLayoutStyleSheet&, CDocLayoutList& layouts, std::unique_ptr<CIdRemapTable>&) {
             return LoadDocumentViewStyles(saved.Get(), layouts);
         }},
    };
    // A document with a style of each kind and a named layout of its own, and what it holds.
    struct Target {
        Target() {
            CLayoutStyleSheet& sheet = Sheet();
            EXPECT_EQ(sheet.AddTextStyle(style_test::TextStyle(90), u"注記", nullptr, 30), 0);
            CPageLayoutStyle appendix = style_test::PageStyle(document.Stores(), 900);
            EXPECT_EQ(sheet.AddPageStyle(appendix, u"付録", nullptr, 12), 0);
            auto own = std::make_unique<CDocLayoutEntry>();
            own->name = u"葉書";
            ResetDocPageLayout(own->record, 1, 1, 1);
            EXPECT_EQ(CreateHeaderFooterStores(own->record.HeaderFooter, document.Stores()), 1);
            EXPECT_EQ(layouts.AddDocLayout(std::move(own)), 0);
        }
        CLayoutStyleSheet& Sheet() { return *document.Model().GetStyleSheet(); }
        std::tuple<std::map<std::u16string, std::vector<uint8_t>>, std::vector<std::u16string>, std::vector<uint16_t>>
        Image() {
            return {SheetImage(Sheet()), LayoutsImage(layouts, document), StoreIdsOf(document.Stores())};
        }

        test::TestDocument document;
        CDocLayoutList layouts{document.Stores()};
    };
    for (const auto& [name, run] : loads) {
        SCOPED_TRACE(name);
        // A merge that succeeds although an allocation failed has added what it read: the next
        // attempt starts again from a new document.
        auto target = std::make_unique<Target>();
        auto before = target->Image();
        int32_t result = 0;
        std::unique_ptr<CIdRemapTable> remap;
        const uint64_t failures = alloc_test::ForEachFailingAllocation(
            [&] {
                remap.reset();
                result = run(target->Sheet(), target->layouts, remap);
            },
            [&](bool failed) {
                if (failed && result != 1) {
                    EXPECT_TRUE(result == engine_result::kNoMemory || result == engine_result::kBadData ||
                                result == engine_result::kOtherFailure)
                        << result;
                    EXPECT_EQ(remap, nullptr);
                    EXPECT_EQ(target->Image(), before);
                } else {
                    EXPECT_EQ(result, 1);
                    target = std::make_unique<Target>();
                    before = target->Image();
                }
            });
        EXPECT_GT(failures, 0u);
    }
}

class FontLoadOutOfMemory : public font_test::FontTableTest {};

// The ids and keys of a table's fonts.
std::map<int16_t, std::u16string> FontsOf(const CFontTable& fonts) {
    std::map<int16_t, std::u16string> out;
    for (int16_t id = 0; id < 64; ++id) {
        CWString key;
        if (fonts.GetFontKey(id, key)) out[id] = std::u16string(key.View());
    }
    return out;
}

TEST_F(FontLoadOutOfMemory, TheFontStreamLoadsWholeOrLeavesTheTableAsItWas) {
    for (const char16_t* face : {u"明朝", u"ゴシック", u"Serif", u"Sans", u"丸ゴシック"}) Add(face);
    table.MarkAllUsed();
    plat::ComPtr<plat::IStorage> saved = NewStorage();
    ASSERT_EQ(table.Save(saved.Get()), 1);
    const auto incoming = FontsOf(table);

    CFontTable target(nullptr);
    AddTo(target, u"Mono");
    AddTo(target, u"教科書");
    const auto before = FontsOf(target);

    int32_t result = 0;
    const uint64_t failures = alloc_test::ForEachFailingAllocation(
        [&] { result = target.Load(saved.Get()); },
        [&](bool failed) {
            if (failed && result != 1) {
                EXPECT_EQ(result, 0);
                EXPECT_EQ(FontsOf(target), before);
            } else {
                EXPECT_EQ(result, 1);
                EXPECT_EQ(FontsOf(target), incoming);
            }
        });
    EXPECT_GT(failures, 0u);
}

// A merge that runs out of memory answers 0 and hands out no id map; the fonts it added before
// stay, as fonts that nothing uses.
TEST_F(FontLoadOutOfMemory, AFontMergeFailsWithItsCode) {
    for (const char16_t* face : {u"明朝", u"Serif", u"Sans"}) Add(face);
    table.MarkAllUsed();
    plat::ComPtr<plat::IStorage> saved = NewStorage();
    ASSERT_EQ(table.Save(saved.Get()), 1);

    CFontTable target(nullptr);
    AddTo(target, u"Serif");
    CIdRemapTable remap;
    int32_t result = 0;
    const uint64_t failures = alloc_test::ForEachFailingAllocation(
        [&] { result = target.MergeFrom(saved.Get(), remap); },
        [&](bool failed) {
            if (failed && result != 1) {
                EXPECT_EQ(result, 0);
            } else {
                EXPECT_EQ(result, 1);
                EXPECT_EQ(FontsOf(target).size(), 3u);
            }
        });
    EXPECT_GT(failures, 0u);
}

}  // namespace
}  // namespace vlk
