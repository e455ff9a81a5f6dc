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

enum class RichTextAlignment { Left, Centre, Right, Justify };

// How a paragraph sits on the line. Lengths are twips (1440 an inch), as the
// readme files give them.
struct RichTextParagraphFormat {
    RichTextAlignment alignment = RichTextAlignment::Left;
    int32_t leftIndent = 0;
    int32_t rightIndent = 0;
    // The first line's indent from the left indent; negative for a hanging one.
    int32_t firstIndent = 0;
    int32_t spaceBefore = 0;
    int32_t spaceAfter = 0;
    // Tab stops from the left margin, in increasing order.
    std::vector<int32_t> tabStops;

    friend bool operator==(const RichTextParagraphFormat&,
                           const RichTextParagraphFormat&) = default;
};

struct RichTextParagraph {
    std::vector<RichTextRun> runs;
    RichTextParagraphFormat format;

    friend bool operator==(const RichTextParagraph&, const RichTextParagraph&) = default;
};

struct RichText {
    std::vector<RichTextParagraph> paragraphs;
    // The size that runs without their own size are shown at.
    int32_t defaultPointSize = 9;
    // The distance between the tab stops a paragraph does not set, in twips.
    int32_t defaultTabWidth = 720;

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
