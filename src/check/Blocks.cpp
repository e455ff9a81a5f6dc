// Title blocks 1 to count - 1 and the feature block: present, closed, and
// long enough for the fixed line offsets the program reads.
#include "check/CheckedDisc.h"

namespace quendra {

namespace {

constexpr int32_t kTitleBlockLines = 14;
constexpr int32_t kFeatureBlockLines = 7;

struct BlockSpan {
    int32_t begin = -1;
    int32_t end = -1;
};

BlockSpan spanOf(const CheckedDisc& disc, int32_t n) {
    return {disc.source.FindLine(beginMarker(n)), disc.source.FindLine(endMarker(n))};
}

bool complete(const BlockSpan& span, int32_t needed) {
    return span.begin >= 0 && span.end > span.begin && span.end - span.begin + 1 >= needed;
}

void checkBlock(CheckedDisc& disc, int32_t n, int32_t needed, const std::string& what) {
    const BlockSpan span = spanOf(disc, n);
    const std::string begin = inQuotes(beginMarker(n));
    const std::string end = inQuotes(endMarker(n));
    if (span.begin < 0)
        disc.inDiscData(what + " is missing: no " + begin + " line");
    else if (span.end < 0)
        disc.atLine(span.begin, begin + " has no " + end);
    else if (span.end < span.begin)
        disc.atLine(span.end, end + " stands above " + begin);
    else if (span.end - span.begin + 1 < needed)
        disc.atLine(span.begin, what + " has " + std::to_string(span.end - span.begin + 1) +
                                    " lines from " + begin + " to " + end + ", needs " +
                                    std::to_string(needed));
}

} // namespace

std::optional<int32_t> completeBlock(const CheckedDisc& disc, int32_t n) {
    const BlockSpan span = spanOf(disc, n);
    if (!complete(span, n == 0 ? kFeatureBlockLines : kTitleBlockLines))
        return std::nullopt;
    return span.begin;
}

void checkBlocks(CheckedDisc& disc) {
    checkBlock(disc, 0, kFeatureBlockLines, "feature block");
    if (!disc.spriteCount)
        return;
    for (int32_t n = 1; n < *disc.spriteCount; ++n)
        checkBlock(disc, n, kTitleBlockLines, "title block " + std::to_string(n));
}

} // namespace quendra
