#include "form/MainForm.h"
#include "form/SectionKeys.h"
#include "formats/Rtf.h"
#include "input/PressActions.h"

namespace quendra {

namespace {

// `RichEdit1` after its text and lines are cleared and its font is set to
// size 9 and the default pitch.
RichText clearedViewer() {
    RichText text;
    text.defaultPointSize = 9;
    return text;
}

// The shown title's readme file, if it exists as a file.
std::optional<std::string> shownReadme(TMainForm& form) {
    std::string path = form.source.BlockLine(form.state.shownSlot, 8);
    if (!form.disc().isFile(path))
        return std::nullopt;
    return path;
}

// Loads the readme into the viewer: as rich text, or as plain text when it
// is not rich text.
RichText loadReadme(TMainForm& form, const std::string& path) {
    RichText text = readReadmeText(form.disc().readFile(path));
    form.platform().setReadme(text);
    return text;
}

} // namespace

void ViewReadme(TMainForm& form) {
    form.platform().setReadme(clearedViewer());
    form.state.activeSection = kViewReadmeKey;
    // A missing readme leaves the viewer empty and the panel as it was.
    if (const auto path = shownReadme(form)) {
        loadReadme(form, *path);
        form.controls.Panel4.visible = true;
    }
}

void PrintReadme(TMainForm& form) {
    form.state.activeSection = kPrintReadmeKey;
    form.platform().setReadme(clearedViewer());
    if (const auto path = shownReadme(form)) {
        const RichText text = loadReadme(form, *path);
        // The path as the disc data spells it names the print job.
        form.platform().printReadme(text, *path);
        form.controls.Panel4.visible = true;
    }
}

} // namespace quendra
