/*
 * Loads a whole script file through ReadWholeFile and turns a failing status into a message for
 * the user.
 */
#include "host/script/script_file.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/util/file_io.h"

namespace khost::script {

bool ReadScriptFile(const std::string& path, std::string& bytes, std::string& error) {
    std::vector<uint8_t> read;
    const int status = plat::ReadWholeFile(path, kMaxScriptBytes, false, read);
    switch (status) {
        case 0:
            // Only success replaces `bytes`; a failure leaves them as they were.
            bytes.assign(read.begin(), read.end());
            return true;
        case EINVAL:
            error = "not a regular file";
            return false;
        case EFBIG:
            error = std::string("larger than ") + kMaxScriptSizeText;
            return false;
        default:
            // The remaining statuses are worded as errno values.
            error = std::strerror(status);
            return false;
    }
}

}  // namespace khost::script
