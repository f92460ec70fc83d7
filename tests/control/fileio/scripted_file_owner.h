#pragma once
// An owner of a document file object for tests: it records what the file object asks of it and
// gives the answers a test scripts. GetControl is left to the test.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "control/fileio/doc_file_owner.h"
#include "control/fileio/file_results.h"
#include "control/fileio/secret_text.h"

namespace test_support {

class ScriptedFileOwner : public vlk::IDocFileOwner {
public:
    void SetDataSource(int32_t storage) override {
        dataSource = storage;
        ++transfers;
    }
    void ResetDataHandle() override { dataSource = -1; }
    int32_t AnswerInformation(uint32_t) override { return 1; }
    uint16_t AskLoadQuestion(uint32_t questionCode, bool) override {
        questions.push_back(questionCode);
        return answer;
    }
    uintptr_t TopLevelWindow() const override { return 0; }
    void ResetDocumentForLoad(bool resetViews) override { resets.push_back(resetViews); }
    uint16_t InquirePassword(vlk::SecretText& password) override {
        ++passwordInquiries;
        if (duringPasswordInquiry) duringPasswordInquiry();
        if (passwordAnswer.empty()) return vlk::file_result::kCancelled;
        return password.Assign(passwordAnswer) ? vlk::file_result::kOk : vlk::file_result::kNoMemory;
    }
    void FireGuidance(int32_t code) override { guidance.push_back(code); }
    uint16_t VisualListPage() const override { return visualListPage; }
    void SetVisualListPage(uint16_t page) override { visualListPage = page; }
    bool HasRoomFor(int32_t, uint32_t, uint32_t capacity) override {
        ++roomChecks;
        roomCapacity = capacity;
        return roomForSave;
    }
    std::vector<std::u16string> PositionNames() override { return positionNames; }
    void AddBusyBits(uint32_t bits) override { busyBits |= bits; }
    bool IsEmpty() const override { return empty; }

    int32_t dataSource = -1;
    int transfers = 0;
    std::vector<uint32_t> questions;
    uint16_t answer = vlk::file_result::kOk;
    std::vector<bool> resets;
    std::u16string passwordAnswer;  // empty: the host cancels the inquiry
    int passwordInquiries = 0;
    std::function<void()> duringPasswordInquiry;  // what the host does while it is asked
    std::vector<int32_t> guidance;
    uint16_t visualListPage = 0;
    bool roomForSave = true;
    int roomChecks = 0;
    uint32_t roomCapacity = 0;  // the capacity of the last check
    std::vector<std::u16string> positionNames;
    uint32_t busyBits = 0;
    bool empty = false;
};

}  // namespace test_support
