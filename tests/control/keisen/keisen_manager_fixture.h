#pragma once
// A ruled-line manager of a document with a text store and the undo journal, and a stand-in of
// the editing engine's cursor over a text cut into paragraphs.

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "control/document/document_model.h"
#include "control/keisen/keisen_edit_site.h"
#include "control/keisen/keisen_manager.h"
#include "control/keisen/keisen_object.h"
#include "tests/control/textstore/text_store_fixture.h"

namespace vlk::test {

// Paragraphs {start, length} of one text, all laid out and shown; GetPosAtColumn answers
// start + column (whatever the half), -1 beyond the paragraph.
struct KeisenParas {
    uint32_t textId = 0;
    std::vector<std::pair<int32_t, int32_t>> paras;
    int32_t lineCells = 40;      // every line's length in cells
    int32_t outOfPageView = -1;  // the line kept out of the page view
};

class FakeKeisenCursor final : public IKeisenParaCursor {
public:
    explicit FakeKeisenCursor(const KeisenParas& text) : text_(text) {}
    bool SeekLayoutKey(const KeisenLayoutKey& key, int32_t) override { return key.Kind != 0; }
    bool HasAreaLayout(int32_t) override { return true; }
    uint32_t GetTextId() override { return text_.textId; }
    int32_t SeekPara(int32_t para) override {
        current_ = para >= 0 && para < Count() ? para : -1;
        return current_;
    }
    int32_t SeekCharIndex(int32_t position) override {
        for (int32_t i = 0; i < Count(); ++i) {
            const auto [start, length] = text_.paras[static_cast<size_t>(i)];
            if (position >= start && position < start + std::max(length, 1)) return SeekPara(i);
        }
        return -1;
    }
    int32_t GetParaStart() override { return current_ < 0 || Para().second == 0 ? -1 : Para().first; }
    int32_t GetParaLength() override { return current_ < 0 ? 0 : Para().second; }
    int32_t GetPosAtColumn(int32_t column, int32_t) override {
        return current_ < 0 || column >= Para().second ? -1 : Para().first + column;
    }
    bool NeedsLayout(int32_t para) override { return para < 0 || para >= Count(); }
    bool IsParaShown(int32_t para) override { return !NeedsLayout(para); }
    int32_t GetLastVisiblePara() override { return Count() - 1; }
    void RedrawParas(int32_t) override {}
    int32_t GetLineCells(int32_t para) override { return NeedsLayout(para) ? 0 : text_.lineCells; }
    bool IsParaOutOfPageView(int32_t para) override { return para == text_.outOfPageView; }
    void LayOutTo(int32_t) override {}

private:
    int32_t Count() const { return static_cast<int32_t>(text_.paras.size()); }
    const std::pair<int32_t, int32_t>& Para() const { return text_.paras[static_cast<size_t>(current_)]; }

    const KeisenParas& text_;
    int32_t current_ = -1;
};

class FakeKeisenSite final : public IKeisenEditSite {
public:
    std::unique_ptr<IKeisenParaCursor> MakeCursor() override { return std::make_unique<FakeKeisenCursor>(text); }
    bool GetLayoutKey(const KeisenTextPos&, KeisenLayoutKey& key, int32_t& page) override {
        key.Kind = 1;
        page = 0;
        return true;
    }
    bool FindLayoutObject(IKeisenParaCursor&, int32_t) override { return true; }
    bool Relayout() override {
        ++relayouts;
        return true;
    }
    void EraseObject(int32_t index) override { erased.push_back(index); }
    void DrawObject(int32_t index) override { drawn.push_back(index); }

    KeisenParas text;
    int32_t relayouts = 0;
    std::vector<int32_t> erased;  // indexes the views took off the screen
    std::vector<int32_t> drawn;   // and drew
};

class KeisenManagerFixture : public ::testing::Test {
protected:
    KeisenManagerFixture() { manager.SetEditSite(&site); }
    ~KeisenManagerFixture() override { manager.SetEditSite(nullptr); }

    // Inserts an object where the list's order keeps it.
    void Add(const CKeisenObject& object) {
        int32_t index = 0;
        ASSERT_EQ(manager.EnsureList(), 1);
        ASSERT_EQ(manager.FindInsertIndex(object, index), 1);
        ASSERT_EQ(manager.InsertObject(index, object), 1);
    }
    CKeisenObject At(int32_t index) {
        CKeisenObject object;
        EXPECT_EQ(manager.GetObject(index, object), 1) << index;
        return object;
    }

    TestDocument document;
    CKeisenManager& manager = *document.Model().GetKeisenManager();
    FakeKeisenSite site;
};

inline CKeisenObject Diagonal(uint32_t text, int32_t start, int32_t end, int32_t startX = 1, int32_t endX = 9) {
    CKeisenObject object;
    object.SetTextId(text);
    object.SetStart(start, CKeisenObject::kTopSide, startX);
    object.SetEnd(end, CKeisenObject::kTopSide, endX);
    return object;
}

// A vertical brace of type 2 with its tip `tip` positions after its start.
inline CKeisenObject FreeTipBrace(uint32_t text, int32_t start, int32_t end, int32_t tip) {
    CKeisenObject object = Diagonal(text, start, end, 1, 1);
    object.SetKind(CKeisenObject::kBrace);
    object.SetSubType(CKeisenObject::kFreeBrace);
    object.SetTipOffset(tip);
    return object;
}

}  // namespace vlk::test
