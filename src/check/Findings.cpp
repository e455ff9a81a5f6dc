#include "check/Findings.h"

#include "common/FileNames.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace quendra {

std::string formatFinding(const Finding& finding) {
    std::string text = printableUtf8(finding.file);
    if (finding.line > 0)
        text += ":" + std::to_string(finding.line);
    return text + ": " + printableUtf8(finding.message);
}

void sortFindings(std::vector<Finding>& findings) {
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
}

std::string reportName(const DiscFileAccess& disc, std::string_view spelled) {
    // A file off the disc is named by this machine's path; the report keeps
    // the spelling for it.
    if (const auto entry = disc.find(spelled);
        entry && !entry->path.empty() && !fs::path(entry->path).is_absolute())
        return entry->path;
    std::string name(spelled);
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

namespace {

constexpr std::string_view kPastImageEnd =
    " lies past the end of the disc image (is the image cut short?)";

} // namespace

std::string discFileProblem(const DiscFileAccess& disc, std::string_view spelled) {
    const auto entry = disc.find(spelled);
    if (!entry || entry->folder)
        return " not found";
    if (entry->pastImageEnd)
        return std::string(kPastImageEnd);
    if (entry->outsideDisc)
        return " lies outside the disc (through a symbolic link or \"..\") and is refused";
    return {};
}

std::string readFailure(const DiscFileAccess& disc, std::string_view spelled, const Error& error) {
    const auto entry = disc.find(spelled);
    if (entry && entry->pastImageEnd)
        return error.message() + ": the file" + std::string(kPastImageEnd);
    return error.message();
}

} // namespace quendra
