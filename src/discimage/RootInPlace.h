#pragma once

namespace quendra {

class TrackReader;

// Whether the file system on a track was mastered for the disc address its
// reader puts the track at: read there, the root folder the primary volume
// descriptor names starts with its "." record, which gives that same extent,
// and then "..". A track mastered for another address reads other bytes
// there, or none.
bool rootInPlace(const TrackReader& track);

} // namespace quendra
