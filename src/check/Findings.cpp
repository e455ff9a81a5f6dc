#include "check/Findings.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace quendra {

std::string formatFinding(const Finding& finding) {
    std::string text = finding.file;
    if (finding.line > 0)
        text += ":" + std::to_string(finding.line);
    return text + ": " + finding.message;
}

void sortFindings(std::vector<Finding>& findings) {
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
}

std::string reportName(const DiscPaths& paths, std::string_view spelled) {
    if (const auto file = paths.resolveExisting(spelled)) {
        std::error_code ec;
        const fs::path relative = fs::relative(*file, paths.root(), ec);
        if (!ec && !relative.empty() && *relative.begin() != "..")
            return relative.generic_string();
    }
    std::string name(spelled);
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

bool discFileExists(const DiscPaths& paths, std::string_view spelled) {
    const auto file = paths.resolveExisting(spelled);
    std::error_code ec;
    return file && fs::is_regular_file(*file, ec);
}

} // namespace quendra
