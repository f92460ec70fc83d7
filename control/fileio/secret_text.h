#pragma once
// SecretText: an owned copy of a password. The units live in one heap block that is never
// reallocated and is overwritten with zeros before it is freed, so no copy of the secret is left
// behind when the holder goes. The holder cannot be copied, only moved; it has no stream or
// formatting operator, so it cannot end up in a log by accident.

#include <cstddef>
#include <memory>
#include <string_view>

namespace vlk {

class SecretText {
public:
    SecretText() = default;
    ~SecretText() { Wipe(); }
    SecretText(const SecretText&) = delete;
    SecretText& operator=(const SecretText&) = delete;
    SecretText(SecretText&& other) noexcept;
    SecretText& operator=(SecretText&& other) noexcept;

    // Replaces the held text (wiping the old one) by a copy of `text`; false and empty when the
    // block cannot be allocated.
    [[nodiscard]] bool Assign(std::u16string_view text);
    // Overwrites the text with zeros and frees it; the holder ends empty.
    void Wipe();

    bool Empty() const { return length_ == 0; }
    std::u16string_view View() const { return {units_.get(), length_}; }

private:
    std::unique_ptr<char16_t[]> units_;
    size_t length_ = 0;
};

}  // namespace vlk
