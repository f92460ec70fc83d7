#pragma once
// The document window's objects the insert commands reach, on the scripted objects
// (tests/library/macros/scripted_host.h): "Document" with its footnote format, numbering formats
// and current character, "Edit", "Ranges", "Panes" with the current page, "Window"; and the
// procedures the commands call by name. "OPENDIALOG" answers `dialogAnswer`, "GETDIALOGDATA" gives
// `dialogValues` as the kept values, "XVLTLPOINTQQ" the next of `pointAnswers` (0 when none is
// left), "ISRECORDING" `recording`; each "RECORDMACRO" is kept in `records` as "code:[k=v,...]".

#include <cstdint>
#include <string>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"
#include "tests/library/macros/scripted_host.h"

namespace klib::test {

// One kept dialog value: a number or a text.
struct InsertDialogValue {
    double number = 0;
    std::u16string text;
    bool isText = false;
};

class InsertWindowHost {
public:
    InsertWindowHost();
    ~InsertWindowHost();
    InsertWindowHost(const InsertWindowHost&) = delete;
    InsertWindowHost& operator=(const InsertWindowHost&) = delete;

    CScriptedPart& Object(const std::string& label);
    void SetLong(const std::string& label, const char16_t* member, int32_t value);
    void SetText(const std::string& label, const char16_t* member, const std::u16string& text);
    // The current character holds `member` ("LEADER", "VARIABLESPACE") as the object `label`.
    void HoldAtCursor(const char16_t* member, const std::string& label);
    // A further object, and one that a member of `owner` answers.
    CScriptedPart& AddObject(const std::string& label);
    void AnswerWith(const std::string& owner, const char16_t* member, const std::string& label);
    // The default member of `owner` answers the object `labels[i - 1]` for item i.
    void AnswerItems(const std::string& owner, const std::vector<std::string>& labels);
    // A further host global answered by the object `label`.
    void AddGlobal(const char16_t* name, const std::string& label);

    bool recording = true;
    int32_t dialogAnswer = 0;
    std::vector<double> dialogValues;
    std::vector<int32_t> pointAnswers;
    std::vector<std::string> records;

private:
    std::vector<plat::ComPtr<kelto::CDispatchPart>> objects_;
    plat::ComPtr<kelto::CDispatchPart> procedures_;
    size_t nextPoint_ = 0;
};

}  // namespace klib::test
