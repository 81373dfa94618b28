// A transcript: recorded effects appended to a file as JSON lines, each written whole at once so
// that the file is complete up to the last effect even when the process ends abruptly.
#pragma once

#include <string>

#include "Event.h"

namespace vorn::host {

class TranscriptFile {
public:
    TranscriptFile() = default;
    ~TranscriptFile();
    TranscriptFile(const TranscriptFile&) = delete;
    TranscriptFile& operator=(const TranscriptFile&) = delete;

    bool open(const std::string& path);  // truncates
    void write(const Event& event);

private:
    int fd_ = -1;
};

}  // namespace vorn::host
