#pragma once

#include <string>

namespace quendra {

class TDXWaveList;

// The main form's two sounds, made here rather than shipped: 16-bit mono
// 22050 Hz RIFF WAVE images of a short roll-over tick (1258 samples) and a
// click (5933 samples). The same bytes every time.
std::string rolloverWave();
std::string klickWave();

// Fills the form's wave list as the form stores it: "rollover", "klick", and
// a third item with no name and no sound.
void addFormWaves(TDXWaveList& list);

} // namespace quendra
