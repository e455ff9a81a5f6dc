#pragma once

#include "check/Findings.h"
#include "discdata/DiscData.h"

#include <optional>
#include <string>
#include <vector>

namespace quendra {

// A disc under check: its files, its disc data list as the front-end
// loads it, and the findings gathered so far.
struct CheckedDisc {
    CheckedDisc(const DiscFileAccess& discFiles, DiscDataList list)
        : files(discFiles), source(std::move(list)), dataFile(reportName(files, kDiscDataFile)) {}

    const DiscFileAccess& files;
    DiscDataList source;
    std::string dataFile;
    std::vector<Finding> findings;
    // The slider count, once it has read as a number the tables can hold.
    std::optional<int32_t> spriteCount;

    // A finding on the disc data line at 0-based `index`.
    void atLine(int32_t index, std::string message) {
        findings.push_back({dataFile, index + 1, std::move(message)});
    }
    // A finding about the disc data file as a whole (something missing).
    void inDiscData(std::string message) { findings.push_back({dataFile, 0, std::move(message)}); }
    void inFile(std::string file, std::string message) {
        findings.push_back({std::move(file), 0, std::move(message)});
    }

    // The line at `index`, or nothing outside the list.
    const std::string* lineAt(int32_t index) const {
        return index >= 0 && index < source.count() ? &source.lines()[size_t(index)] : nullptr;
    }
};

// "\"text\"" for messages.
inline std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The parts of the check, in the order they run. Each adds its findings.
void checkDiscDataLines(CheckedDisc& disc);
void checkSliderCount(CheckedDisc& disc);
void checkBlocks(CheckedDisc& disc);
void checkMenuEntries(CheckedDisc& disc);
void checkLaunchTargets(CheckedDisc& disc);
void checkPictures(CheckedDisc& disc);

// A title block with all its lines: the index of its begin marker, or nothing
// when the block is missing, open or too short (its own findings say so).
std::optional<int32_t> completeBlock(const CheckedDisc& disc, int32_t n);

} // namespace quendra
