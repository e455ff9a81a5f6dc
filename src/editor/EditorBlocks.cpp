#include "editor/EditorBlocks.h"

#include "common/Error.h"

namespace quendra {

namespace {

// The first marker line below `begin`, or the end of the list.
int64_t nextMarkerLine(const DiscDataList& list, int32_t begin) {
    const auto& lines = list.lines();
    size_t i = size_t(begin) + 1;
    while (i < lines.size() && !isBlockMarkerLine(lines[i]))
        ++i;
    return int64_t(i);
}

} // namespace

std::optional<int32_t> blockLineIndex(const DiscDataList& list, int32_t n, int32_t offset) {
    const int32_t begin = list.FindLine(beginMarker(n));
    if (begin < 0)
        return std::nullopt;
    const int64_t index = int64_t(begin) + offset;
    const int64_t stop = nextMarkerLine(list, begin);
    if (stop < list.count() && index >= stop)
        return std::nullopt;
    return int32_t(index);
}

std::optional<BlockLines> wholeBlock(const DiscDataList& list, int32_t n) {
    const int32_t begin = list.FindLine(beginMarker(n));
    const int32_t end = list.FindLine(endMarker(n));
    if (begin < 0 || end < begin || nextMarkerLine(list, begin) != end)
        return std::nullopt;
    return BlockLines{begin, end};
}

std::optional<int32_t> markerLineIndex(const DiscDataList& list, std::string_view marker) {
    int32_t at = list.FindLine(marker);
    if (at < 0 || (at + 1 < list.count() && isBlockMarkerLine(list.at(at + 1))))
        return std::nullopt;
    return at + 1;
}

void putLine(DiscDataList& list, int32_t index, const std::string& text) {
    auto& lines = list.lines();
    if (index < 0)
        throw Error(messages::listIndexOutOfBounds(index));
    if (size_t(index) < lines.size())
        lines[size_t(index)] = text;
    else if (size_t(index) == lines.size())
        lines.push_back(text);
    else
        throw Error("Unable to insert a line");
}

int32_t highestTitleBlock(const DiscDataList& list) {
    for (int32_t n = kLastScannedBlock; n >= 1; --n) {
        if (list.present(beginMarker(n)))
            return n;
    }
    return 0;
}

void rebuildTitleList(EditorState& editor, const std::function<std::string(int32_t n)>& entry) {
    editor.features.clear();
    editor.featureBlocks.clear();
    for (int32_t n = 0; n <= kLastScannedBlock; ++n) {
        if (!editor.source.present(beginMarker(n)))
            continue;
        editor.features.push_back(entry(n));
        editor.featureBlocks.push_back(n);
        editor.lastBlockNumber = n;
    }
}

std::optional<size_t> titleListRow(const EditorState& editor, int32_t n) {
    for (size_t row = 0; row < editor.featureBlocks.size(); ++row) {
        if (editor.featureBlocks[row] == n)
            return row;
    }
    return std::nullopt;
}

} // namespace quendra
