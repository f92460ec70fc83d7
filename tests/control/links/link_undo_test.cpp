// Undo and redo of edits that add, remove or renumber linked fields: the link records, the
// chains' ends and counts and the results in the text come back as they were, and a damaged
// chain-state record in the journal is refused.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "control/links/footnote_manager.h"
#include "control/links/link_table.h"
#include "control/links/numbering_settings.h"
#include "control/links/page_ref_manager.h"
#include "platform/util/byte_order.h"
#include "tests/control/links/link_field_fixture.h"

namespace vlk {
namespace link_undo_test {

using link_test::LinkFieldDocument;

CFootnoteManager& Footnotes(LinkFieldDocument& doc) { return *doc.document.Model().GetFootnoteSettings(0); }
CNumberingSettings& Numbering(LinkFieldDocument& doc) { return *doc.document.Model().GetNumberingSettings(0); }
CPageRefManager& PageRefs(LinkFieldDocument& doc) { return *doc.document.Model().GetPageReferSettings(0); }

int16_t AddFootnote(LinkFieldDocument& doc, int32_t at = -1) {
    const int16_t id = Footnotes(doc).AllocLinkId();
    EXPECT_EQ(Footnotes(doc).CreateLink(id, 0, 0, 0), 1);
    if (at < 0) doc.Text(u"x");
    doc.Field(CFootnoteManager::kMarkKind, id, at);
    return id;
}

int16_t AddNumbering(LinkFieldDocument& doc, int16_t level, int32_t at = -1) {
    const int16_t id = Numbering(doc).AllocLinkId();
    EXPECT_EQ(Numbering(doc).CreateLink(level, -1, id), 1);
    if (at < 0) doc.Text(u"y");
    doc.Field(CNumberingSettings::kNumberingKind, id, at);
    return id;
}

int16_t AddNumberingReference(LinkFieldDocument& doc, int16_t target) {
    const int16_t id = Numbering(doc).AllocReferenceId();
    EXPECT_EQ(Numbering(doc).CreateReference(id, target), 1);
    doc.Text(u"z");
    doc.Field(CNumberingSettings::kReferenceKind, id);
    return id;
}

void RemoveFirstField(LinkFieldDocument& doc, uint16_t kind) {
    for (int32_t pos = 0; doc.fields.NextFieldAt(pos, -1) != 0; ++pos) {
        if (doc.fields.GetFieldKind(pos) != kind) continue;
        EXPECT_GT(doc.fields.RemoveField(pos), 0);
        return;
    }
    ADD_FAILURE() << "no field of kind " << kind;
}

// What an edit changes: every table's chain state and the results in the text.
struct LinkState {
    std::vector<int> chains;
    std::vector<std::u16string> footnotes;
    std::vector<std::u16string> numbers;
    std::vector<std::u16string> references;
    bool operator==(const LinkState&) const = default;
};

void PrintTo(const LinkState& state, std::ostream* out) {
    *out << "chains";
    for (const int word : state.chains) *out << ' ' << word;
    *out << ", " << state.footnotes.size() << " footnotes, " << state.numbers.size() << " numbers, "
         << state.references.size() << " references";
}

LinkState StateOf(LinkFieldDocument& doc) {
    std::vector<int> chains;
    const auto add = [&chains](const LinkChainState& state) { chains.insert(chains.end(), {state.first, state.last, state.count}); };
    add(Footnotes(doc).CurrentChainState(undo_code::kFootnoteChainState));
    add(Numbering(doc).CurrentChainState(undo_code::kNumberingChainState));
    add(Numbering(doc).CurrentChainState(undo_code::kNumberingReferenceChainState));
    add(PageRefs(doc).CurrentChainState(undo_code::kPageReferenceCount));
    return {chains,
            doc.Results(CFootnoteManager::kMarkKind),
            doc.Results(CNumberingSettings::kNumberingKind),
            doc.Results(CNumberingSettings::kReferenceKind)};
}

TEST(LinkUndoTest, UndoAndRedoRestoreTheTablesAndTheirResults) {
    struct Case {
        const char* what;
        std::function<void(LinkFieldDocument&)> setUp;
        std::function<void(LinkFieldDocument&)> edit;
    };
    const Case cases[] = {
        {"a footnote added at the end", [](LinkFieldDocument& doc) { AddFootnote(doc); },
         [](LinkFieldDocument& doc) { AddFootnote(doc); }},
        {"a footnote added at the start renumbers the others",
         [](LinkFieldDocument& doc) {
             AddFootnote(doc);
             AddFootnote(doc);
         },
         [](LinkFieldDocument& doc) {
             AddFootnote(doc, 0);
             Footnotes(doc).InvalidateFrom(0);
         }},
        {"the first footnote deleted",
         [](LinkFieldDocument& doc) {
             AddFootnote(doc);
             AddFootnote(doc);
             AddFootnote(doc);
         },
         [](LinkFieldDocument& doc) { RemoveFirstField(doc, CFootnoteManager::kMarkKind); }},
        {"the only footnote deleted", [](LinkFieldDocument& doc) { AddFootnote(doc); },
         [](LinkFieldDocument& doc) { RemoveFirstField(doc, CFootnoteManager::kMarkKind); }},
        {"a chapter inserted before two",
         [](LinkFieldDocument& doc) {
             AddNumbering(doc, 0);
             AddNumbering(doc, 0);
         },
         [](LinkFieldDocument& doc) { AddNumbering(doc, 0, 0); }},
        {"a numbering field deleted, its reference shows the lost target",
         [](LinkFieldDocument& doc) {
             AddNumbering(doc, 0);
             const int16_t target = AddNumbering(doc, 0);
             AddNumberingReference(doc, target);
         },
         [](LinkFieldDocument& doc) { RemoveFirstField(doc, CNumberingSettings::kNumberingKind); }},
        {"a numbering reference deleted",
         [](LinkFieldDocument& doc) {
             const int16_t target = AddNumbering(doc, 0);
             AddNumberingReference(doc, target);
         },
         [](LinkFieldDocument& doc) { RemoveFirstField(doc, CNumberingSettings::kReferenceKind); }},
        {"a page reference added", [](LinkFieldDocument&) {},
         [](LinkFieldDocument& doc) {
             const int16_t id = PageRefs(doc).NewLinkId();
             EXPECT_EQ(PageRefs(doc).AddLink(id, 0), 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LinkFieldDocument doc;
        c.setUp(doc);
        doc.Refresh();
        const LinkState before = StateOf(doc);

        doc.document.Journal().StoreUndoStep();
        c.edit(doc);
        doc.Refresh();
        const LinkState after = StateOf(doc);
        ASSERT_NE(after, before);

        ASSERT_EQ(doc.document.Journal().Undo(), 1);
        EXPECT_EQ(StateOf(doc), before);
        ASSERT_EQ(doc.document.Journal().Redo(), 1);
        EXPECT_EQ(StateOf(doc), after);
        // The tables work on after the round trip: the results are computed again the same.
        doc.Refresh();
        EXPECT_EQ(StateOf(doc), after);
    }
}

TEST(LinkUndoTest, ADamagedChainStateRecordIsRefused) {
    struct Case {
        const char* what;
        uint32_t code;
        std::vector<uint8_t> bytes;
    };
    // The footnote manager is the first chain owner of a document: id 2 after its table (1).
    const auto record = [](uint32_t owner, int16_t first, int16_t last, int16_t count) {
        std::vector<uint8_t> bytes(LinkChainState::kSize);
        plat::StoreLittle<uint32_t>(bytes.data(), owner);
        plat::StoreLittle<int16_t>(bytes.data() + 4, first);
        plat::StoreLittle<int16_t>(bytes.data() + 6, last);
        plat::StoreLittle<int16_t>(bytes.data() + 8, count);
        return bytes;
    };
    const Case cases[] = {
        {"an owner the journal does not know", undo_code::kFootnoteChainState, record(999, 0, 0, 1)},
        {"a table's id in place of an owner's", undo_code::kFootnoteChainState, record(1, 0, 0, 1)},
        {"a negative count", undo_code::kFootnoteChainState, record(2, 0, 0, -3)},
        {"one end only", undo_code::kFootnoteChainState, record(2, 0, -1, 1)},
        {"an end below -1", undo_code::kFootnoteChainState, record(2, -7, 0, 1)},
        {"a code of another chain", undo_code::kPageReferenceCount, record(2, 0, 0, 1)},
        {"a short record", undo_code::kFootnoteChainState, {1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LinkFieldDocument doc;
        AddFootnote(doc);
        doc.Refresh();
        const LinkState before = StateOf(doc);
        CUndoJournal& journal = doc.document.Journal();
        journal.StoreUndoStep();
        ASSERT_EQ(journal.AddRecord(c.code, c.bytes.data(), static_cast<uint32_t>(c.bytes.size())), 1);
        EXPECT_EQ(journal.Undo(), 0);
        EXPECT_EQ(StateOf(doc), before);
    }
}

TEST(LinkUndoTest, ASoundRecordOfTheSameShapeIsTakenBack) {
    LinkFieldDocument doc;
    AddFootnote(doc);
    doc.Refresh();
    CUndoJournal& journal = doc.document.Journal();
    journal.StoreUndoStep();
    std::vector<uint8_t> bytes(LinkChainState::kSize);
    plat::StoreLittle<uint32_t>(bytes.data(), 2);
    plat::StoreLittle<int16_t>(bytes.data() + 4, -1);
    plat::StoreLittle<int16_t>(bytes.data() + 6, -1);
    plat::StoreLittle<int16_t>(bytes.data() + 8, 0);
    ASSERT_EQ(journal.AddRecord(undo_code::kFootnoteChainState, bytes.data(), static_cast<uint32_t>(bytes.size())), 1);
    ASSERT_EQ(journal.Undo(), 1);
    EXPECT_EQ(Footnotes(doc).GetCount(), 0);
    EXPECT_EQ(Footnotes(doc).GetFirst(), -1);
}

}  // namespace link_undo_test
}  // namespace vlk
