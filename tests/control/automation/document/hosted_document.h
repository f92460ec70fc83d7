#pragma once
// A control with its document engine, its automation document object and a host that records
// the control's events and gives the answers a test scripts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "control/automation/document/vireon_document.h"
#include "control/core/shell/control_event_sink.h"
#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/textstore/doc_text_stores.h"

namespace automation_test {

class ScriptedHost : public vlk::IControlEventSink {
public:
    int32_t InquireInstruction(uint32_t messageCode, int32_t, uintptr_t) override {
        inquiries.push_back(messageCode);
        return inquiryAnswer;
    }
    void Guidance(int32_t code) override { guidance.push_back(code); }
    bool InquirePassword(std::u16string& password) override {
        ++passwordInquiries;
        if (passwordAnswer.empty()) return false;
        password = passwordAnswer;
        return true;
    }
    // The host's own record is no part of the document: when memory runs out under a test's
    // failing allocations, the rename is counted as unrecorded and the host goes on.
    void Renamed(std::u16string_view path) override {
        try {
            renames.emplace_back(path);
        } catch (const std::bad_alloc&) {
            ++unrecordedRenames;
        }
    }

    int32_t inquiryAnswer = -1;  // none stored
    std::vector<uint32_t> inquiries;
    std::vector<int32_t> guidance;
    std::u16string passwordAnswer;  // empty: the host cancels
    int passwordInquiries = 0;
    std::vector<std::u16string> renames;
    int unrecordedRenames = 0;
};

class HostedDocument {
public:
    HostedDocument() {
        EXPECT_EQ(vlk::CreateEngine(control, site_), 1);
        control.SetEventSink(&host);
        document = std::make_unique<vlk::CVireonDocument>(control);
        EXPECT_EQ(document->InitResult(), vlk::file_result::kOk);
    }
    ~HostedDocument() {
        document.reset();
        control.DestroyEngine();
    }
    HostedDocument(const HostedDocument&) = delete;
    HostedDocument& operator=(const HostedDocument&) = delete;

    vlk::CTextStore& Body() {
        vlk::CTextStore* body = nullptr;
        EXPECT_TRUE(vlk::GetDocumentModel(control)->GetTextStores()->FindStore(vlk::CDocTextStores::kBodyStoreId, body));
        return *body;
    }
    std::u16string BodyText() {
        vlk::CTextStore& body = Body();
        std::u16string text(static_cast<size_t>(body.GetCount()), u'\0');
        text.resize(static_cast<size_t>(std::max(body.GetChars(0, body.GetCount(), text.data()), 0)));
        return text;
    }
    void Type(std::u16string_view text) {
        ASSERT_EQ(Body().InsertChars(0, static_cast<int32_t>(text.size()), text.data()), static_cast<int32_t>(text.size()));
    }

    vlk::CVireonControl control;
    ScriptedHost host;
    std::unique_ptr<vlk::CVireonDocument> document;

private:
    vlk::HeadlessUndoSite site_{control};
};

}  // namespace automation_test
