/*
 * Appends events to a descriptor that open() obtains and the destructor closes; without one,
 * write() does nothing.
 */
#include "TranscriptFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace vorn::host {

TranscriptFile::~TranscriptFile() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

bool TranscriptFile::open(const std::string& path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    return fd_ >= 0;
}

void TranscriptFile::write(const Event& event) {
    if (fd_ < 0) {
        return;
    }
    std::string line = event.toJson() + "\n";
    // The system may take only part of the line, so the loop goes on from done. An interrupted
    // call is repeated; any other failure ends the attempt unreported.
    size_t done = 0;
    while (done < line.size()) {
        ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        done += static_cast<size_t>(n);
    }
}

}  // namespace vorn::host
