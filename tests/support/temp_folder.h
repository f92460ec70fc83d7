#pragma once
// A folder of its own under /tmp for one test, removed with everything in it when the test ends.

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace test_support {

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix) {
        std::string pattern = "/tmp/" + prefix + "-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The file of a test: the path the environment variable names when it is set (for the
// end-to-end test that reads it), else `name` in the test's folder; its folder is made.
inline std::string FixturePath(const TempFolder& folder, const char* variable, const char* name) {
    const char* fixture = ::getenv(variable);
    const std::string path = fixture != nullptr ? std::string(fixture) : (folder.Path() / name).string();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    return path;
}

}  // namespace test_support
