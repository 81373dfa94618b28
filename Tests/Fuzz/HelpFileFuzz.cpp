// libFuzzer target for help files. Each input is parsed as the help viewer parses a file; what
// comes out must keep the parser's bounds, and every link must lead to a topic that exists. A
// crash, a leak, a broken bound or a hang is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "Shell/HelpFile.h"

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

void check(const vorn::shell::HelpFile& file) {
    using namespace vorn::shell;
    require(!file.topics.empty() && file.topics.size() <= kHelpMaxTopics);
    std::size_t blocks = 0;
    for (const HelpTopic& topic : file.topics) {
        require(topic.title.size() <= kHelpMaxTitleBytes);
        require(topic.blocks.size() <= kHelpMaxBlocksPerTopic);
        blocks += topic.blocks.size();
        for (const HelpBlock& block : topic.blocks) {
            for (const HelpSpan& span : block.spans) {
                require(span.target >= -1 && span.target < static_cast<int>(file.topics.size()));
            }
        }
        require(file.findTitle(topic.title) >= 0);
    }
    require(blocks <= kHelpMaxBlocks);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::optional<vorn::shell::HelpFile> file = vorn::shell::parseHelpText(bytes);
    if (file) check(*file);
    return 0;
}
