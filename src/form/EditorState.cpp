#include "form/EditorState.h"

#include "common/Json.h"

namespace quendra {

namespace {

constexpr std::array<const char*, kEditorFieldCount> kNames = {
    "title", "Edit1", "Edit2", "Edit3",  "Edit4",  "Edit5",  "Edit6",
    "Edit7", "Edit8", "Edit9", "Edit11", "Edit12", "Edit13", "Edit14"};

} // namespace

const char* editorFieldName(EditorField field) {
    return kNames[size_t(field)];
}

std::optional<EditorField> editorFieldNamed(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (name == kNames[i])
            return EditorField(i);
    }
    return std::nullopt;
}

const std::array<EditorField, kEditorFieldCount>& allEditorFields() {
    static const std::array<EditorField, kEditorFieldCount> fields = [] {
        std::array<EditorField, kEditorFieldCount> all{};
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = EditorField(i);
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
    j.key("fields").beginObject();
    for (EditorField f : allEditorFields()) {
        const EditorFieldState& state = editor.field(f);
        j.key(editorFieldName(f))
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
