#pragma once

#include "discdata/DiscData.h"
#include "form/EditorState.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quendra {

// Blocks are numbered 0 to 100 in the editor; scans of a list look at no
// other numbers.
inline constexpr int32_t kLastScannedBlock = 100;

// Where line `offset` of block n stands in the list. Nothing when the block
// has no begin marker, or when the line is at or below the first marker line
// after the begin marker (its own end marker, or the next block's begin
// marker where its end marker is missing): the editor never reads or writes
// lines of another block. A block that no marker line follows runs on to the
// end of the list.
std::optional<int32_t> blockLineIndex(const DiscDataList& list, int32_t n, int32_t offset);

// The first and last line of block n when its end marker is the first marker
// line after its begin marker; nothing otherwise.
struct BlockLines {
    int32_t begin;
    int32_t end;
};
std::optional<BlockLines> wholeBlock(const DiscDataList& list, int32_t n);

// Where the line after a whole-file marker ("*techsupport") stands, if the
// marker is there and its line has not gone missing (a block marker in its
// place belongs to that block).
std::optional<int32_t> markerLineIndex(const DiscDataList& list, std::string_view marker);

// Replaces the line at `index`; at the place just past the last line the
// text is appended. Further on: "Unable to insert a line", list unchanged.
void putLine(DiscDataList& list, int32_t index, const std::string& text);

// The highest title block (1 to 100) the list holds, or 0 when it has none.
int32_t highestTitleBlock(const DiscDataList& list);

// Rebuilds the title list from the working list: one entry per block 0 to
// 100 that is present, made by `entry`, and the last block number set to
// the highest of them.
void rebuildTitleList(EditorState& editor, const std::function<std::string(int32_t n)>& entry);

// The title-list entry of block n, if the list has one.
std::optional<size_t> titleListRow(const EditorState& editor, int32_t n);

} // namespace quendra
