#pragma once

#include <string>
#include <string_view>

namespace quendra {

// The runners the disc's programs need beside the native ones, and what adds
// each to a Debian machine: Wine for 64-bit programs; the whole of Wine, both
// halves, for a 32-bit or 16-bit one on a machine without Wine; the 32-bit
// half a machine with Wine lacks (Wine32) or a prefix made without it lacks
// (Wine32Prefix); DOSBox.
enum class Runner { Wine, WholeWine, Wine32, Wine32Prefix, DosBox };

// Why a program cannot start and what to install: `kind` says what the
// program is ("a 32-bit Windows program"), `prefix` the Wine prefix that
// cannot run it (for Wine32Prefix). One line:
//   a DOS program, and DOSBox is not installed: apt-get install dosbox
std::string missingRunnerMessage(Runner runner, std::string_view kind,
                                 std::string_view prefix = {});

} // namespace quendra
