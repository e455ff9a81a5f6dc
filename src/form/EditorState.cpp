/*
 * Maps each editor field to its control name on the form, in both directions, and writes the
 * editor state as the "editor" object of the state dump. The one table kControlNames drives every
 * lookup and also fixes the order of allEditorFields. That order follows the control names rather
 * than the enum, so the dump lists title, Edit1 to Edit9, then Edit11 to Edit14.
 */
#include "form/EditorState.h"

#include "common/Json.h"

namespace quendra {

namespace {

struct ControlName {
    EditorField field;
    const char* control;
};

// Each field and its control on the form, in the order of the control names.
constexpr std::array<ControlName, kEditorFieldCount> kControlNames = {{
    {EditorField::gameTitle, "title"},
    {EditorField::rollout1, "Edit1"},
    {EditorField::rollout2, "Edit2"},
    {EditorField::rollout3, "Edit3"},
    {EditorField::exePath, "Edit4"},
    {EditorField::readmeFile, "Edit5"},
    {EditorField::techSupport, "Edit6"},
    {EditorField::requirement3, "Edit7"},
    {EditorField::requirement2, "Edit8"},
    {EditorField::requirement1, "Edit9"},
    {EditorField::layoutTitle1, "Edit11"},
    {EditorField::layoutTitle2, "Edit12"},
    {EditorField::requirementsCaption, "Edit13"},
    {EditorField::supportCaption, "Edit14"},
}};

} // namespace

const char* editorControlName(EditorField field) {
    for (const ControlName& entry : kControlNames) {
        if (entry.field == field)
            return entry.control;
    }
    return "";
}

// A name matches only exactly, letter case included; any other name, such as "Edit10", answers
// nothing.
std::optional<EditorField> editorFieldOfControl(std::string_view controlName) {
    for (const ControlName& entry : kControlNames) {
        if (controlName == entry.control)
            return entry.field;
    }
    return std::nullopt;
}

const std::array<EditorField, kEditorFieldCount>& allEditorFields() {
    // Built once, on the first call, by copying the fields out of the table, so its order is the
    // table's.
    static const std::array<EditorField, kEditorFieldCount> fields = [] {
        std::array<EditorField, kEditorFieldCount> all{};
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = kControlNames[i].field;
        return all;
    }();
    return fields;
}

void writeEditorState(JsonWriter& j, const EditorState& editor) {
    j.key("editor")
        .beginObject()
        .field("visible", editor.visible)
        .field("caption", editor.caption)
        .field("currentBlock", editor.currentBlock)
        .field("lastBlockNumber", editor.lastBlockNumber)
        .field("selectedRow", editor.selectedRow);
    // Fields are keyed by control name. The fields object is closed before features and source,
    // and the final endObject closes the editor object opened above.
    j.key("fields").beginObject();
    for (EditorField f : allEditorFields()) {
        const EditorFieldState& state = editor.field(f);
        j.key(editorControlName(f))
            .beginObject()
            .field("text", state.text)
            .field("enabled", state.enabled)
            .endObject();
    }
    j.endObject();
    j.key("features").beginArray();
    for (const auto& entry : editor.features)
        j.value(entry);
    j.endArray();
    j.key("source").beginArray();
    for (const auto& line : editor.source.lines())
        j.value(line);
    j.endArray();
    j.endObject();
}

} // namespace quendra
