#include "launch/Confinement.h"

namespace quendra {

namespace {

void add(std::vector<std::string>& line, std::initializer_list<std::string> words) {
    line.insert(line.end(), words);
}

void bindSame(std::vector<std::string>& line, const char* how, const std::filesystem::path& path) {
    add(line, {how, path.string(), path.string()});
}

} // namespace

std::string wineServerSocketsPath(unsigned uid) {
    return "/tmp/.wine-" + std::to_string(uid);
}

std::vector<std::string> bubblewrapArguments(const ConfinementHost& host,
                                             const ConfinedLaunch& launch) {
    std::vector<std::string> line{"bwrap"};
    if (launch.userNamespaceFd >= 0 && launch.processNamespaceFd >= 0) {
        // What --unshare-all makes, but in the server's user and process
        // namespaces.
        add(line, {"--userns", std::to_string(launch.userNamespaceFd), "--pidns",
                   std::to_string(launch.processNamespaceFd), "--unshare-ipc", "--unshare-uts",
                   "--unshare-cgroup-try"});
        if (!launch.network)
            line.push_back("--unshare-net");
    } else {
        line.push_back("--unshare-all");
        if (launch.network)
            line.push_back("--share-net");
    }
    line.push_back("--new-session");
    for (const auto& entry : host.system) {
        if (entry.linkTarget)
            add(line, {"--symlink", *entry.linkTarget, entry.path.string()});
        else
            bindSame(line, "--ro-bind", entry.path);
    }
    for (const auto& file : host.etc)
        bindSame(line, "--ro-bind", file);
    if (launch.network)
        for (const auto& file : host.networkEtc)
            bindSame(line, "--ro-bind", file);
    add(line, {"--proc", "/proc", "--dev", "/dev"});
    if (host.renderDevices)
        bindSame(line, "--dev-bind", "/dev/dri");
    if (host.soundSockets.empty() && host.alsaDevices)
        bindSame(line, "--dev-bind", "/dev/snd");
    add(line, {"--tmpfs", "/tmp"});
    if (!launch.wineServerFolder.empty()) {
        const std::string sockets = wineServerSocketsPath(host.uid);
        add(line, {"--bind", launch.wineServerFolder.string(), sockets});
        // Debian's Wine makes its server's folder in $TMPDIR instead.
        add(line, {"--setenv", "TMPDIR", sockets});
    }
    for (const auto* socket : {&host.x11Socket, &host.xAuthority, &host.waylandSocket})
        if (*socket)
            bindSame(line, "--ro-bind", **socket);
    for (const auto& socket : host.soundSockets)
        bindSame(line, "--ro-bind", socket);
    for (const auto& folder : launch.readWrite)
        bindSame(line, "--bind", folder);
    // After the writable places, so that no disc path below one of them
    // becomes writable.
    for (const auto& path : launch.readOnly)
        bindSame(line, "--ro-bind", path);
    if (!launch.workingDirectory.empty())
        add(line, {"--chdir", launch.workingDirectory.string()});
    line.push_back("--");
    return line;
}

} // namespace quendra
