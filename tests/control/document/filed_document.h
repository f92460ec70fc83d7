#pragma once
// A control with its document engine, tied to a file object the way the document object ties
// them, for the tests that load and save documents through the file layer.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>

#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/fileio/doc_file.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"
#include "control/fileio/secret_text.h"
#include "control/textstore/doc_text_stores.h"
#include "platform/util/utf16_string.h"
#include "tests/control/fileio/scripted_file_owner.h"

namespace vlk::document_test {

// A control with its document engine, tied to a file object the way the document object ties
// them.
class FiledDocument : public test_support::ScriptedFileOwner {
public:
    FiledDocument() {
        EXPECT_EQ(CreateEngine(control_, site_), 1);
        EXPECT_EQ(file.Open(this, this, true), file_result::kOk);
    }
    ~FiledDocument() { control_.DestroyEngine(); }

    CVireonControl* GetControl() override { return &control_; }

    std::u16string BodyText() {
        CTextStore* body = nullptr;
        EXPECT_TRUE(GetDocumentModel(control_)->GetTextStores()->FindStore(CDocTextStores::kBodyStoreId, body));
        std::u16string text(static_cast<size_t>(body->GetCount()), u'\0');
        text.resize(static_cast<size_t>(std::max(body->GetChars(0, body->GetCount(), text.data()), 0)));
        return text;
    }
    void InsertIntoBody(std::u16string_view text) {
        CTextStore* body = nullptr;
        ASSERT_TRUE(GetDocumentModel(control_)->GetTextStores()->FindStore(CDocTextStores::kBodyStoreId, body));
        ASSERT_EQ(body->InsertChars(0, static_cast<int32_t>(text.size()), text.data()), static_cast<int32_t>(text.size()));
    }

    // Saves the document as a version-8 file without a password; the file layer's result.
    uint16_t SaveAsVersion8(const std::filesystem::path& path) {
        file.Converter()->SetConverterName(converter_name::kVersion8);
        return file.Save(plat::Utf8ToUtf16(path.string()), SecretText(), format_code::kVersion8, 0x1000000, nullptr);
    }
    // Loads a file by the converter its contents name; the file layer's result.
    uint16_t LoadSaved(const std::filesystem::path& path) {
        return file.Load(plat::Utf8ToUtf16(path.string()), SecretText(), format_code::kByConverterName, 0, nullptr);
    }

    CDocFile file;

private:
    CVireonControl control_;
    HeadlessUndoSite site_{control_};
};

}  // namespace vlk::document_test
