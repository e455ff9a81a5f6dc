#include "launch/ConfinementRefusal.h"

namespace quendra {

std::string confinementRefusal(ConfinementFault fault, std::string_view detail) {
    std::string text = "the disc's programs run confined by bubblewrap, ";
    switch (fault) {
    case ConfinementFault::NoBubblewrap:
        text += "which is not installed: apt-get install bubblewrap";
        break;
    case ConfinementFault::NoNamespaces:
        text += "which cannot make its namespaces here";
        if (!detail.empty())
            text += " (" + std::string(detail) + ")";
        text += ": allow unprivileged user namespaces (Debian: sysctl -w "
                "kernel.unprivileged_userns_clone=1; Ubuntu: sysctl -w "
                "kernel.apparmor_restrict_unprivileged_userns=0; elsewhere: sysctl -w "
                "user.max_user_namespaces=15000)";
        break;
    case ConfinementFault::SetupFailed:
        text += "which could not set up this launch";
        if (!detail.empty())
            text += ": " + std::string(detail);
        break;
    }
    return text + "; or start Quendra with " + std::string(kUnconfinedOption) +
           " to run them unconfined, at your own risk";
}

} // namespace quendra
