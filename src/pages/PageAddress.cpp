#include "pages/PageAddress.h"

#include "common/Text.h"
#include "input/ShellOpen.h"

#include <optional>

namespace fs = std::filesystem;

namespace quendra {

namespace {

std::string percentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexDigitValue(text[i + 1]) >= 0 &&
            hexDigitValue(text[i + 2]) >= 0) {
            out += char(hexDigitValue(text[i + 1]) * 16 + hexDigitValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A "file:///..." URL split into its path (from the root "/", still escaped)
// and what follows it ("?query#fragment"). File URLs naming a host are not
// local files.
struct FileUrl {
    std::string_view path;
    std::string_view rest;
};

std::optional<FileUrl> splitFileUrl(std::string_view url) {
    constexpr std::string_view scheme = "file://";
    if (url.size() <= scheme.size() || asciiLower(url.substr(0, scheme.size())) != scheme ||
        url[scheme.size()] != '/')
        return std::nullopt;
    std::string_view afterScheme = url.substr(scheme.size());
    size_t end = afterScheme.find_first_of("?#");
    if (end == std::string_view::npos)
        end = afterScheme.size();
    return FileUrl{afterScheme.substr(0, end), afterScheme.substr(end)};
}

bool isBelowRoot(const std::string& localPath, const DiscPaths& paths) {
    fs::path relative = fs::path(localPath).lexically_normal().lexically_relative(paths.root());
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace

bool isDiscFileUrl(std::string_view url, const DiscPaths& paths) {
    auto file = splitFileUrl(url);
    return file && isBelowRoot(percentDecoded(file->path), paths);
}

std::string pageViewAddress(std::string_view targetUrl, bool fromDiscPage, const DiscPaths& paths) {
    if (!fromDiscPage || !isDiscFileUrl(targetUrl, paths))
        return std::string(targetUrl);
    auto file = splitFileUrl(targetUrl);
    return percentDecoded(file->path).substr(1) + std::string(file->rest);
}

bool isDiscPageAddress(std::string_view address, const DiscPaths& paths) {
    const std::string rootText = paths.currentDirectoryText().substr(1);
    if (!address.starts_with(rootText))
        return false;
    // No ".." at all, so none can lead back out of the root.
    return !walkPath(address).stepsBack;
}

fs::path pageFile(std::string_view path, const DiscPaths& paths) {
    if (auto existing = paths.resolveExisting(path))
        return *existing;
    std::string spelled(path);
    for (char& c : spelled) {
        if (c == '\\')
            c = '/';
    }
    return paths.root() / spelled;
}

std::string ownNavigationAddress(std::string_view address, const DiscPaths& paths) {
    if (isAddress(address))
        return std::string(address);
    const std::string file = pageFile(address, paths).lexically_normal().string();
    if (isBelowRoot(file, paths))
        return file.substr(1);
    return "file://" + file;
}

bool isDiscFile(const fs::path& file, const DiscPaths& paths) {
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(paths.root(), ec);
    if (ec)
        return false;
    const fs::path resolved = fs::weakly_canonical(file, ec);
    if (ec)
        return false;
    const fs::path relative = resolved.lexically_relative(root);
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace quendra
