#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quendra {

// The contents of the readme viewer `RichEdit1`: paragraphs of styled runs,
// as the rich-text reader makes them and the viewer and the printer show them.

struct RichTextFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // Size in half points; 0 takes the viewer's default size.
    int32_t halfPoints = 0;
    // Colour as $RRGGBB; none takes the viewer's text colour.
    std::optional<uint32_t> colour;
    // Face name in UTF-8; empty takes the viewer's face.
    std::string face;

    friend bool operator==(const RichTextFormat&, const RichTextFormat&) = default;
};

struct RichTextRun {
    // UTF-8. '\t' is a tab; '\n' a line break inside the paragraph.
    std::string text;
    RichTextFormat format;

    friend bool operator==(const RichTextRun&, const RichTextRun&) = default;
};

struct RichTextParagraph {
    std::vector<RichTextRun> runs;

    friend bool operator==(const RichTextParagraph&, const RichTextParagraph&) = default;
};

struct RichText {
    std::vector<RichTextParagraph> paragraphs;
    // The size that runs without their own size are shown at.
    int32_t defaultPointSize = 9;

    bool empty() const { return paragraphs.empty(); }
    // The text without formatting, paragraphs ended by '\n'.
    std::string plainText() const {
        std::string text;
        for (const RichTextParagraph& paragraph : paragraphs) {
            for (const RichTextRun& run : paragraph.runs)
                text += run.text;
            text += '\n';
        }
        return text;
    }

    friend bool operator==(const RichText&, const RichText&) = default;
};

} // namespace quendra
