#pragma once
// The typing tests' fixture: a control window whose queue the type-ahead looks into, the body
// text set and laid out, the host's events logged, and the sites the typing path asks (a
// document whose state word and correction setup the test sets, a view that counts the input
// method's refreshes, a controller whose field-editing object begins or refuses).

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "control/core/shell/control_event_sink.h"
#include "control/editing/correction_record.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_document_site.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_view_site.h"
#include "control/editing/field_edit_object.h"
#include "control/textstore/text_store.h"
#include "platform/win/input_state.h"
#include "platform/win/windows.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk::testing {

// A document object whose state word, proofreading notices and correction setup the test
// sets and reads.
class DocumentState : public IEditDocumentSite {
public:
    uint32_t StateWord() const override { return word; }
    void NotifyProofreadingEdit() override { ++proofreadingNotices; }
    bool GetCorrectionSetup(CCorrectionSetup& out) const override {
        if (!hasSetup) return false;
        out = setup;
        return true;
    }
    uint32_t word = 0;
    int proofreadingNotices = 0;
    bool hasSetup = false;
    CCorrectionSetup setup;
};

// A view that counts the input method's refreshes.
class ImeView : public IEditViewSite {
public:
    void RefreshImeContext() override { ++imeRefreshes; }
    int imeRefreshes = 0;
};

// Records the events of editing that the host hears.
class EventLog : public IControlEventSink {
public:
    void MacroRecord(int32_t function, std::span<const int32_t> values) override {
        records.push_back({function, std::vector<int32_t>(values.begin(), values.end())});
    }
    void MacroString(int32_t function, int32_t type, std::u16string_view text) override {
        strings.push_back({function, type, std::u16string(text)});
    }
    void Beep() override { ++beeps; }
    void RangeStatusChanged(int32_t type, int32_t status) override { rangeEvents.push_back({type, status}); }

    struct Record {
        int32_t function;
        std::vector<int32_t> values;
    };
    struct StringRecord {
        int32_t function;
        int32_t type;
        std::u16string text;
    };
    std::vector<Record> records;
    std::vector<StringRecord> strings;
    int beeps = 0;
    std::vector<std::pair<int32_t, int32_t>> rangeEvents;
};

// A field-editing object that begins at the caret (or refuses to) for a field kind. A BackSpace
// inside its field is counted in `deletes` and answered with `deleteResult`.
class FakeFieldEditObject : public IFieldEditObject {
public:
    FakeFieldEditObject(bool begins, int32_t kind, int32_t deleteResult = 0, std::vector<int32_t>* deletes = nullptr)
        : begins_(begins), kind_(kind), deleteResult_(deleteResult), deletes_(deletes) {}
    bool Start(int32_t) override { return true; }
    bool BeginAtCaret(CEditCaret&) override { return begins_; }
    int32_t InputKind() const override { return kind_; }
    // It takes nothing out of a field: typed units go where the caret stands.
    int32_t InputFieldStart() const override { return -1; }
    int32_t EndApply() override { return 0; }
    int32_t DeleteBackInText(CEditCaret&, int32_t count) override {
        if (deletes_ != nullptr) deletes_->push_back(count);
        return deleteResult_;
    }

private:
    bool begins_;
    int32_t kind_;
    int32_t deleteResult_;
    std::vector<int32_t>* deletes_;
};

// The editing controller that makes the field-editing object of caret mode 15.
class FieldController : public IEditControllerSite {
public:
    std::unique_ptr<IEditModeObject> MakeModeObject(int32_t caretMode) override {
        if (caretMode != 15) return nullptr;
        return std::make_unique<FakeFieldEditObject>(begins, 50, deleteResult, &deletes);
    }
    bool begins = true;
    int32_t deleteResult = 0;
    std::vector<int32_t> deletes;  // the counts of the BackSpaces handed to the field's object
};

class TypingTest : public EditEngineFixture {
protected:
    void SetUp() override {
        EditEngineFixture::SetUp();
        plat::win::ResetWindows();
        window_ = plat::win::CreateWindow({u"control", 0, {0, 0, 100, 100}, true, [](const plat::win::Message&) { return 0; }});
        ASSERT_NE(window_, 0u);
        SetBodyText(u"本文");
        root_ = &EditRoot();
        ASSERT_EQ(root_->GetCaret().GetFunctionMode(), 1);  // the text caret of function mode 1
        root_->SetTypingWindow(window_);
        Control().SetEventSink(&log_);
        Control().SetMacroRecording(true);
    }
    void TearDown() override {
        Control().SetEventSink(nullptr);
        plat::win::ResetWindows();
        EditEngineFixture::TearDown();
    }

    void KeyWaits() { ASSERT_TRUE(plat::win::PostMessage(window_, plat::win::WM_KEYDOWN, 'K', 0)); }
    void KeyTaken() {
        plat::win::Message taken;
        ASSERT_TRUE(plat::win::PeekMessage(taken, true));
    }
    int32_t Type(std::u16string_view units) { return root_->TypeText({units.data(), units.size()}, true); }
    std::u16string BodyText() {
        CTextStore* body = Body();
        std::u16string text(static_cast<size_t>(body->GetCount() - 1), u'\0');
        static_cast<void>(body->GetChars(0, static_cast<int32_t>(text.size()), text.data()));
        return text;
    }
    // Places the caret on a character index of the body text.
    void PlaceCaret(int32_t index) { root_->SetCaretPosition(index); }

    plat::win::WindowHandle window_ = 0;
    CEditPublic* root_ = nullptr;
    EventLog log_;
};

}  // namespace vlk::testing
