#include "platform/launch/ConfinementHost.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace quendra {

namespace {

// The top-level entries a program's libraries and loader are found through.
constexpr std::string_view kSystemEntries[] = {"/usr",   "/bin",   "/sbin",  "/lib",
                                               "/lib32", "/lib64", "/libx32"};

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool present(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

std::optional<fs::path> existing(const fs::path& path) {
    if (path.empty() || !present(path))
        return std::nullopt;
    return path;
}

// ":0", ":0.0", "unix:0" -> /tmp/.X11-unix/X0; a display on another host
// (over TCP) has no socket here.
std::optional<fs::path> x11Socket(const std::string& display) {
    const size_t colon = display.rfind(':');
    if (colon == std::string::npos)
        return std::nullopt;
    const std::string host = display.substr(0, colon);
    if (!host.empty() && host != "unix")
        return std::nullopt;
    const std::string number = display.substr(colon + 1, display.find('.', colon) - colon - 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return existing("/tmp/.X11-unix/X" + number);
}

// PULSE_SERVER may name a socket as "unix:/path".
std::optional<fs::path> pulseSocket(const fs::path& runtime) {
    std::string server = variable("PULSE_SERVER");
    if (server.starts_with("unix:"))
        return existing(server.substr(5));
    if (!server.empty())
        return std::nullopt;
    return runtime.empty() ? std::nullopt : existing(runtime / "pulse" / "native");
}

} // namespace

ConfinementHost findConfinementHost() {
    ConfinementHost host;
    for (const std::string_view name : kSystemEntries) {
        const fs::path path(name);
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(path, ec);
        if (ec || !fs::exists(status))
            continue;
        if (fs::is_symlink(status))
            host.system.push_back({path, fs::read_symlink(path, ec).string()});
        else if (fs::is_directory(status))
            host.system.push_back({path, std::nullopt});
    }
    for (const std::string_view name : kConfinedEtc)
        if (present(fs::path(name)))
            host.etc.emplace_back(name);
    for (const std::string_view name : kNetworkEtc)
        if (present(fs::path(name)))
            host.networkEtc.emplace_back(name);

    host.x11Socket = x11Socket(variable("DISPLAY"));
    if (host.x11Socket) {
        const std::string named = variable("XAUTHORITY");
        const std::string home = variable("HOME");
        host.xAuthority = existing(!named.empty()  ? fs::path(named)
                                   : !home.empty() ? fs::path(home) / ".Xauthority"
                                                   : fs::path());
    }
    const fs::path runtime = variable("XDG_RUNTIME_DIR");
    if (const fs::path wayland = variable("WAYLAND_DISPLAY"); !wayland.empty())
        host.waylandSocket = existing(wayland.is_absolute() ? wayland
                                      : runtime.empty()     ? fs::path()
                                                            : runtime / wayland);
    if (const auto pulse = pulseSocket(runtime))
        host.soundSockets.push_back(*pulse);
    if (!runtime.empty())
        if (const auto pipewire = existing(runtime / "pipewire-0"))
            host.soundSockets.push_back(*pipewire);
    host.alsaDevices = present("/dev/snd");
    host.renderDevices = present("/dev/dri");
    host.uid = ::getuid();
    return host;
}

} // namespace quendra
