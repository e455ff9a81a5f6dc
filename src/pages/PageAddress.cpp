/*
 * Converts between disc paths, addresses of the program's disc scheme and the form the page view
 * reports to the navigation handler. discPageUrl escapes a path below the root into an address,
 * while splitDiscUrl and percentDecoded take an address apart again. pageViewAddress and
 * ownNavigationAddress build reported addresses, which isDiscPageAddress later checks against the
 * same root text. discPagePath and isDiscPageAddress refuse any path that walkPath finds stepping
 * back.
 */
#include "pages/PageAddress.h"

#include "common/DiscPaths.h"
#include "common/Text.h"
#include "input/ShellOpen.h"

namespace fs = std::filesystem;

namespace quendra {

namespace {

// These are the unreserved address characters, which discPageUrl copies as they are.
bool isUnreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// The disc address's path ("/engine/x.html", still escaped) and what follows
// it ("?query#fragment").
struct DiscUrl {
    std::string_view path;
    std::string_view rest;
};

std::optional<DiscUrl> splitDiscUrl(std::string_view url) {
    if (url.size() < kDiscPageOrigin.size() ||
        asciiLower(url.substr(0, kDiscPageOrigin.size())) != kDiscPageOrigin)
        return std::nullopt;
    std::string_view afterOrigin = url.substr(kDiscPageOrigin.size());
    if (!afterOrigin.empty() && afterOrigin[0] != '/')
        return std::nullopt;
    size_t end = afterOrigin.find_first_of("?#");
    if (end == std::string_view::npos)
        end = afterOrigin.size();
    return DiscUrl{afterOrigin.substr(0, end), afterOrigin.substr(end)};
}

} // namespace

std::string discPageUrl(std::string_view below) {
    // Any other byte becomes %XX in upper-case hex: a space becomes "%20". Both separators become
    // '/'.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url(kDiscPageOrigin);
    url += '/';
    for (const char c : below) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '/')
            url += '/';
        else if (isUnreserved(byte))
            url += c;
        else
            url += {'%', kHex[byte >> 4], kHex[byte & 15]};
    }
    return url;
}

std::string percentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A '%' without two hex digits after it is copied as it is.
        if (text[i] == '%' && i + 2 < text.size() && hexDigitValue(text[i + 1]) >= 0 &&
            hexDigitValue(text[i + 2]) >= 0) {
            // Two hex digits give one byte: "a%20b" yields "a b".
            out += char(hexDigitValue(text[i + 1]) * 16 + hexDigitValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool isDiscPageUrl(std::string_view url) {
    return splitDiscUrl(url).has_value();
}

std::optional<std::string> discPagePath(std::string_view path, std::string_view rootText) {
    // Only a path under the root text is trimmed; any other absolute path or drive spec is
    // refused.
    if (path.starts_with(rootText))
        path.remove_prefix(rootText.size());
    else if (isDriveSpec(path) || (!path.empty() && (path[0] == '/' || path[0] == '\\')))
        return std::nullopt;
    const PathSteps steps = walkPath(path);
    if (steps.climbs > 0)
        return std::nullopt;
    std::string below;
    for (const std::string& part : steps.parts)
        below += (below.empty() ? "" : "/") + part;
    // A trailing separator names a folder and stays.
    if (!below.empty() && (path.ends_with('/') || path.ends_with('\\')))
        below += '/';
    return below;
}

std::string pageViewAddress(std::string_view targetUrl, bool fromDiscPage,
                            std::string_view rootText) {
    const auto url = splitDiscUrl(targetUrl);
    if (!fromDiscPage || !url)
        return std::string(targetUrl);
    std::string below = percentDecoded(url->path);
    if (!below.empty())
        below.erase(0, 1);
    return std::string(rootText.substr(1)) + below + std::string(url->rest);
}

// The root text is compared without its first character, matching the form that pageViewAddress
// builds.
bool isDiscPageAddress(std::string_view address, std::string_view rootText) {
    if (!address.starts_with(rootText.substr(1)))
        return false;
    // No ".." at all, so none can lead back out of the root.
    return !walkPath(address).stepsBack;
}

std::string ownNavigationAddress(std::string_view address, std::string_view rootText) {
    // Anything isAddress accepts passes through unchanged. Other paths outside the disc become
    // file URLs, with '\' turned into '/' and "." and ".." steps folded by lexically_normal.
    if (isAddress(address))
        return std::string(address);
    if (const auto below = discPagePath(address, rootText))
        return std::string(rootText.substr(1)) + *below;
    std::string file(address);
    for (char& c : file) {
        if (c == '\\')
            c = '/';
    }
    return "file://" + fs::path(file).lexically_normal().string();
}

} // namespace quendra
