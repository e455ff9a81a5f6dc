#pragma once

#include "discimage/DataTrack.h"

#include <string_view>

namespace quendra {

// The data track of a cue sheet: the first track whose mode is MODE1/2048,
// MODE1/2352, MODE2/2048, MODE2/2336 or MODE2/2352, wherever it starts. The
// sheet may name one file for all tracks or one per track, store pregaps
// (INDEX 00) in the files, start with a UTF-8 byte-order mark and end its
// lines with CR LF; REM, CATALOG, FLAGS, PREGAP, POSTGAP, ISRC and CD-TEXT
// lines change nothing here. Throws Error with the reason ("its cue sheet
// names no data track") when the sheet is damaged or has no data track.
DataTrackPlace cueSheetDataTrack(std::string_view sheet);

} // namespace quendra
