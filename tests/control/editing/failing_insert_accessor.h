/*
 * Wraps another accessor and forwards its overrides to it, apart from InsertCharsWithAttrs, which
 * stops reaching the wrapped accessor once enough calls have been counted. A test gives the
 * wrapper to a cursor in place of the cursor's own accessor, and can then check that an edit whose
 * insertion is refused leaves the text as it was. The count is never reset, so a repeated attempt
 * on the same wrapper fails too.
 */
#pragma once
// A text accessor for the edit tests whose insertion of units with records fails on demand.

#include <cstdint>
#include <utility>

#include "control/textstore/text_accessor.h"
#include "control/textstore/text_attr_record.h"

namespace vlk::testing {

// A text accessor that passes everything to the body's own accessor, except that the insertion
// of units with records fails from the given call on.
class FailingInsertAccessor final : public CTextAccessor {
public:
    // The base class is initialised before the members, so inner is still whole when its model and
    // area are read, and only then moved into inner_. It must not be null, as it is dereferenced
    // here.
    FailingInsertAccessor(TextAccessorPtr inner, int32_t failFromCall)
        : CTextAccessor(inner->GetModel(), inner->GetAreaDescriptor()), inner_(std::move(inner)), failFrom_(failFromCall) {}

    bool Resolve() override { return inner_->Resolve(); }
    int32_t GetLength() override { return inner_->GetLength(); }
    char16_t GetChar(int32_t pos) override { return inner_->GetChar(pos); }
    bool GetCharAttr(int32_t pos, CTextAttrRecord& record) override { return inner_->GetCharAttr(pos, record); }
    int32_t GetCharsAndAttrs(int32_t pos, int32_t n, char16_t* units, CTextAttrRecord* records) override {
        return inner_->GetCharsAndAttrs(pos, n, units, records);
    }
    int32_t GetChars(int32_t pos, int32_t n, char16_t* units) override { return inner_->GetChars(pos, n, units); }
    int32_t GetCharAttrs(int32_t pos, int32_t n, CTextAttrRecord* records) override {
        return inner_->GetCharAttrs(pos, n, records);
    }
    int32_t InsertCharsWithAttrs(int32_t pos, int32_t n, const char16_t* units, const CTextAttrRecord* records) override {
        // The counter is raised before the comparison, so calls are numbered from 1: with
        // failFrom_ at 1 the first call already fails, with 3 two calls pass and the third returns
        // 0. A failing call does not ask the inner accessor, so the text stays unchanged.
        return ++calls_ >= failFrom_ ? 0 : inner_->InsertCharsWithAttrs(pos, n, units, records);
    }
    // Insertion without records is neither counted nor refused, so an edit that takes this way
    // still changes the text.
    int32_t InsertChars(int32_t pos, int32_t n, const char16_t* units) override { return inner_->InsertChars(pos, n, units); }
    int32_t DeleteChars(int32_t pos, int32_t n) override { return inner_->DeleteChars(pos, n); }
    int32_t SetCharsAndAttrs(int32_t pos, int32_t n, const char16_t* units, const CTextAttrRecord* records) override {
        return inner_->SetCharsAndAttrs(pos, n, units, records);
    }
    int32_t SetChars(int32_t pos, int32_t n, const char16_t* units) override { return inner_->SetChars(pos, n, units); }
    int32_t SetCharAttrs(int32_t pos, int32_t n, const CTextAttrRecord* records) override {
        return inner_->SetCharAttrs(pos, n, records);
    }
    bool ReplaceChars(int32_t pos, int32_t nOld, int32_t nNew, const char16_t* units, const CTextAttrRecord* records,
                      int32_t& delta) override {
        return inner_->ReplaceChars(pos, nOld, nNew, units, records, delta);
    }
    bool ReplaceCharsDefault(int32_t pos, int32_t nOld, int32_t nNew, const char16_t* units, int32_t& delta) override {
        return inner_->ReplaceCharsDefault(pos, nOld, nNew, units, delta);
    }
    int32_t CopyAttrBlock(int32_t source, int32_t target, int32_t& copied, bool dropKey144, bool duplicateKey32) override {
        return inner_->CopyAttrBlock(source, target, copied, dropKey144, duplicateKey32);
    }
    int32_t GetAttrValue(int32_t pos, uint16_t key, char16_t* units, int32_t capacity, int32_t& count) override {
        return inner_->GetAttrValue(pos, key, units, capacity, count);
    }
    int32_t SetAttrValue(int32_t pos, uint16_t key, int32_t n, const char16_t* values, int32_t& delta) override {
        return inner_->SetAttrValue(pos, key, n, values, delta);
    }
    int32_t InsertCode32(int32_t pos, uint16_t firstWord, uint32_t value, uint16_t secondWord, const char16_t* payload,
                         int32_t n, int32_t& length) override {
        return inner_->InsertCode32(pos, firstWord, value, secondWord, payload, n, length);
    }
    int32_t DeleteCode32(int32_t pos, int32_t& length) override { return inner_->DeleteCode32(pos, length); }
    CTextFieldAccess* GetFieldAccess() override { return inner_->GetFieldAccess(); }

private:
    TextAccessorPtr inner_;
    // Number of the first call that fails; a value of 1 or less fails them all.
    int32_t failFrom_;
    // Calls of InsertCharsWithAttrs so far, the refused ones included.
    int32_t calls_ = 0;
};

}  // namespace vlk::testing
