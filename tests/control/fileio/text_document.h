#pragma once
// A file object over a control whose whole document is one text, for the tests of the file
// object: the text is kept in one stream of the document's storage.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "control/core/shell/vireon_control.h"
#include "control/fileio/doc_file.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"
#include "platform/base/exceptions.h"
#include "tests/control/fileio/scripted_file_owner.h"

namespace vlk::test {

inline constexpr uint32_t kStreamWrite = plat::STGM_CREATE | plat::STGM_WRITE | plat::STGM_SHARE_EXCLUSIVE;
inline constexpr uint32_t kStreamRead = plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE;
inline constexpr uint32_t kSaveAs = 0x1000000;
inline constexpr uint32_t kPlainSave = 0x1000010;
inline constexpr int32_t kDetect = format_code::kByConverterName;

// A control whose whole document is one text, kept in one stream.
class TextControl : public CVireonControl {
public:
    int32_t SaveToStorage(plat::IStorage* storage, int32_t, uint32_t, bool) override {
        plat::ComPtr<plat::IStream> stream;
        if (plat::Failed(storage->CreateStream(u"Text", kStreamWrite, stream.Out()))) return kWriteFailure;
        uint32_t written = 0;
        const auto bytes = static_cast<uint32_t>(text.size() * sizeof(char16_t));
        if (plat::Failed(stream->Write(text.data(), bytes, &written))) return kWriteFailure;
        if (whileSaving) whileSaving();
        if (throwOnSave) throw plat::CMemoryException();
        return failSave ? kWriteFailure : 0;
    }
    int32_t LoadFromStorage(plat::IStorage* storage, int32_t, uint32_t, bool) override {
        ++loads;
        if (throwOnLoad) throw plat::CMemoryException();
        plat::ComPtr<plat::IStream> stream;
        text.clear();
        if (plat::Failed(storage->OpenStream(u"Text", kStreamRead, stream.Out()))) return 0;
        std::u16string read(256, u'\0');
        uint32_t got = 0;
        if (plat::Failed(stream->Read(read.data(), static_cast<uint32_t>(read.size() * 2), &got))) return kWriteFailure;
        text = read.substr(0, got / 2);
        return 0;
    }

    static constexpr int32_t kWriteFailure = 0x01010867;
    std::u16string text;
    int loads = 0;
    bool throwOnLoad = false;
    bool throwOnSave = false;
    bool failSave = false;
    std::function<void()> whileSaving;  // runs inside every save
};

class TestOwner : public test_support::ScriptedFileOwner {
public:
    CVireonControl* GetControl() override { return &control; }

    TextControl control;
};

// A file object opened on its own owner, with a new untitled document.
struct Document {
    Document() { EXPECT_EQ(file.Open(&owner, &owner, true), file_result::kOk); }
    uint16_t SaveAs(const std::u16string& path) {
        file.Converter()->SetConverterName(converter_name::kVersion8);
        return file.Save(path, SecretText(), format_code::kVersion8, kSaveAs, nullptr);
    }
    uint16_t Load(const std::u16string& path, uint32_t flags = 0) { return file.Load(path, SecretText(), kDetect, flags, nullptr); }
    uint16_t KeptOpenState() const { return file.Converter()->KeptOpenState(); }

    TestOwner owner;
    CDocFile file;
};

}  // namespace vlk::test
