#include "program/EditorScript.h"

#include "common/Text.h"
#include "editor/Editor.h"
#include "form/MainForm.h"
#include "program/ScriptError.h"

namespace quendra {

void runEditorCommand(TMainForm& form, const ScriptCommand& c,
                      const std::function<Picture(const std::string& file)>& loadPicture) {
    EditorState& e = form.editor;
    const std::string& action = c.word;
    if (action == "open") {
        form.handleEvent([&] { OpenEditor(form); });
        return;
    }
    if (!e.visible)
        throw ScriptError(c.line, "the editor window is not open");
    if (action == "select") {
        const int64_t row = c.numbers.at(0);
        if (row < 0 || row >= int64_t(e.features.size()))
            throw ScriptError(c.line, "the title list has no row " + std::to_string(row));
        form.handleEvent([&] { featuresClick(form, size_t(row)); });
    } else if (action == "type") {
        std::optional<EditorField> field = editorFieldOfControl(c.field);
        if (!field)
            throw ScriptError(c.line, "'" + c.field + "' is not an editor field");
        // A disabled field takes no typing.
        if (!e.field(*field).enabled)
            return;
        e.field(*field).text = ansiFromUtf8(c.text);
        form.handleEvent([&] { FieldKeyUp(form, *field); });
    } else if (action == "new") {
        form.handleEvent([&] { NewClick(form); });
    } else if (action == "delete") {
        form.handleEvent([&] { DeleteClick(form); });
    } else if (action == "refresh") {
        form.handleEvent([&] { RefreshClick(form); });
    } else if (action == "save") {
        form.handleEvent([&] { SaveClick(form); });
    } else if (action == "load-image") {
        form.handleEvent([&] {
            LoadGameImageClick(form,
                               [&]() -> std::optional<Picture> { return loadPicture(c.text); });
        });
    } else {
        throw ScriptError(c.line, "'" + action + "' is not an editor action");
    }
}

} // namespace quendra
