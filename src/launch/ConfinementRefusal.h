#pragma once

#include <string>
#include <string_view>

namespace quendra {

// Why the disc's programs cannot be confined on this machine.
enum class ConfinementFault {
    // No bwrap on PATH.
    NoBubblewrap,
    // bubblewrap runs but cannot make the namespaces it needs.
    NoNamespaces,
    // bubblewrap could not set up one launch (a bind that failed).
    SetupFailed,
};

// The option that runs the disc's programs without confinement.
inline constexpr std::string_view kUnconfinedOption = "--unconfined";

// Why nothing started and what to do, in one line: `detail` is what
// bubblewrap itself said, if anything. Every such line names the option that
// runs the disc's programs unconfined, at the user's own risk.
std::string confinementRefusal(ConfinementFault fault, std::string_view detail = {});

} // namespace quendra
