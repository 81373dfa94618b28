// Line breaking for the help viewer. A block's spans are cut into words at spaces (a word may
// run over several spans, as "[[Link]]." does) and the words filled into lines; consecutive
// words of one span on one line share a run, so that a link's underline runs under its spaces.
#include "HelpLayout.h"

#include <algorithm>

#include "../Kernel/CodePage.h"

namespace vorn::shell {

namespace {

struct Token {
    std::string_view text;
    size_t span;
};

class LineFiller {
public:
    LineFiller(HelpPage& page, const HelpLayoutMetrics& metrics, const HelpMeasure& measure)
        : page_(page), metrics_(metrics), measure_(measure), width_(std::max(metrics.width, 1)) {}

    void startBlock(int left, const std::vector<int>& spanTargets,
                    const std::vector<int>& spanLinks) {
        left_ = std::min(left, width_ - 1);
        x_ = left_;
        lineUsed_ = false;
        lastRun_ = -1;
        targets_ = &spanTargets;
        links_ = &spanLinks;
    }

    // Ends the block's last line; the top of the next line.
    int endBlock() {
        if (lineUsed_) newLine();
        return y_;
    }

    void moveDown(int pixels) { y_ += pixels; }
    int top() const { return y_; }

    void word(const std::vector<Token>& tokens) {
        int total = 0;
        for (const Token& token : tokens) total += measure(token.text, token.span);
        int space = lineUsed_ ? measure(" ", tokens.front().span) : 0;
        if (lineUsed_ && x_ + space + total > width_) newLine();
        if (total <= width_ - x_ - (lineUsed_ ? space : 0)) {
            bool first = true;
            for (const Token& token : tokens) {
                place(token.text, token.span, first && lineUsed_);
                first = false;
            }
            return;
        }
        for (const Token& token : tokens) breakAcrossLines(token);
    }

private:
    bool isLink(size_t span) const { return (*targets_)[span] >= 0; }

    int measure(std::string_view text, size_t span) const { return measure_(text, isLink(span)); }

    void newLine() {
        y_ += metrics_.lineHeight;
        x_ = left_;
        lineUsed_ = false;
        lastRun_ = -1;
    }

    // Text that follows on the line, after a space when asked; joined to the line's last run
    // when that is of the same span.
    void place(std::string_view text, size_t span, bool spaceBefore) {
        if (lastRun_ >= 0 && lastSpan_ == span) {
            HelpRun& run = page_.runs[static_cast<size_t>(lastRun_)];
            if (spaceBefore) run.text += ' ';
            run.text += text;
            run.box.right = run.box.left + measure(run.text, span);
            x_ = run.box.right;
            return;
        }
        if (spaceBefore) x_ += measure(" ", span);
        int width = measure(text, span);
        page_.runs.push_back(HelpRun{RECT{x_, y_, x_ + width, y_ + metrics_.lineHeight},
                                     std::string(text), (*targets_)[span], (*links_)[span]});
        x_ += width;
        lastRun_ = static_cast<int>(page_.runs.size()) - 1;
        lastSpan_ = span;
        lineUsed_ = true;
    }

    // The longest start of text that fits in the width, found by halving, of whole characters.
    size_t fitting(std::string_view text, size_t span, int room) const {
        size_t low = 0;
        size_t high = text.size();
        while (low < high) {
            size_t middle = (low + high + 1) / 2;
            if (measure(text.substr(0, middle), span) <= room) {
                low = middle;
            } else {
                high = middle - 1;
            }
        }
        return vorn::kernel::ansiPrefixLength(text, low);
    }

    // A word wider than a whole line goes on at any character.
    void breakAcrossLines(const Token& token) {
        std::string_view rest = token.text;
        while (!rest.empty()) {
            size_t count = fitting(rest, token.span, width_ - x_);
            if (count == 0 && lineUsed_) {
                newLine();
                continue;
            }
            count = std::max(count, vorn::kernel::ansiCharLength(rest, 0));
            place(rest.substr(0, count), token.span, false);
            rest.remove_prefix(count);
            if (!rest.empty()) newLine();
        }
    }

    HelpPage& page_;
    const HelpLayoutMetrics& metrics_;
    const HelpMeasure& measure_;
    int width_;
    int left_ = 0;
    int x_ = 0;
    int y_ = 0;
    bool lineUsed_ = false;
    int lastRun_ = -1;
    size_t lastSpan_ = 0;
    const std::vector<int>* targets_ = nullptr;
    const std::vector<int>* links_ = nullptr;
};

// The block's words: tokens between spaces, each word one or more tokens of adjacent spans.
template <typename Emit>
void forEachWord(const HelpBlock& block, Emit emit) {
    std::vector<Token> word;
    for (size_t span = 0; span < block.spans.size(); ++span) {
        std::string_view text = block.spans[span].text;
        size_t at = 0;
        while (at < text.size()) {
            if (text[at] == ' ') {
                if (!word.empty()) emit(word);
                word.clear();
                ++at;
                continue;
            }
            size_t end = std::min(text.find(' ', at), text.size());
            word.push_back(Token{text.substr(at, end - at), span});
            at = end;
        }
    }
    if (!word.empty()) emit(word);
}

}  // namespace

HelpPage layoutHelpTopic(const HelpTopic& topic, const HelpLayoutMetrics& metrics,
                         const HelpMeasure& measure) {
    HelpPage page;
    LineFiller filler(page, metrics, measure);
    const HelpBlock* previous = nullptr;
    for (const HelpBlock& block : topic.blocks) {
        std::vector<int> targets;
        std::vector<int> links;
        for (const HelpSpan& span : block.spans) {
            targets.push_back(span.target);
            links.push_back(span.target >= 0 ? static_cast<int>(page.linkTargets.size()) : -1);
            if (span.target >= 0) page.linkTargets.push_back(span.target);
        }
        bool bullet = block.kind == HelpBlock::Kind::Bullet;
        if (previous != nullptr) {
            bool list = bullet && previous->kind == HelpBlock::Kind::Bullet;
            filler.moveDown(list ? metrics.blockGap / 3 : metrics.blockGap);
        }
        if (bullet) page.bullets.push_back(POINT{0, filler.top()});
        filler.startBlock(bullet ? metrics.bulletIndent : 0, targets, links);
        forEachWord(block, [&filler](const std::vector<Token>& word) { filler.word(word); });
        page.height = filler.endBlock();
        previous = &block;
    }
    return page;
}

int helpLinkAt(const HelpPage& page, POINT point) {
    for (const HelpRun& run : page.runs) {
        if (run.link >= 0 && point.x >= run.box.left && point.x < run.box.right &&
            point.y >= run.box.top && point.y < run.box.bottom) {
            return run.link;
        }
    }
    return -1;
}

}  // namespace vorn::shell
