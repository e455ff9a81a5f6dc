#pragma once

#include <string>

namespace quendra {

class TMainForm;

// The screen state as one JSON object, keyed by the state's own names; the
// controls the program moves sit under "controls".
std::string screenStateJson(const TMainForm& form);

} // namespace quendra
