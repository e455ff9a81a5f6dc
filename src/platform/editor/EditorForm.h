#pragma once

#include "form/EditorState.h"
#include "formats/Picture.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace quendra {

class TMainForm;

// The editor's buttons, by what they do.
enum class EditorButton { New, Delete, Refresh, Save, LoadGameImage };

// The disc data editor window `Tform1`: a modeless window beside the main
// screen that shows the core's editor state (`form.editor`) and runs the
// editor's handlers on its controls' events. Closing it only hides it.
class Tform1 : public QWidget {
    Q_OBJECT
  public:
    explicit Tform1(TMainForm& form);

    // Brings the controls in line with the editor state, showing or hiding
    // the window with it.
    void sync();

    // The picture-open dialog and loader behind Load Game Image.
    std::function<std::optional<Picture>()> askPicture;

    QLineEdit* field(EditorField f) const { return fields_[size_t(f)]; }
    QListWidget* features() const { return features_; }
    QListWidget* source() const { return source_; }
    QPushButton* button(EditorButton which) const { return buttons_[size_t(which)]; }
    QLabel* imagez() const { return imagez_; }
    QLabel* subz() const { return subz_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildControls();
    QLineEdit* addField(EditorField f, QWidget* parent, int x, int y, int width);
    // Runs a handler as the window system does (an error ends it in the
    // error box), then shows its result.
    template <typename Handler> void handle(Handler&& handler);
    std::optional<Picture> askPictureWithDialog();
    void syncList(QListWidget* list, std::vector<std::string>& shown,
                  const std::vector<std::string>& lines);
    void syncPicture(QLabel* label, Picture& shown, const Picture& picture);

    TMainForm& form_;
    std::array<QLineEdit*, kEditorFieldCount> fields_{};
    QListWidget* features_ = nullptr;
    QListWidget* source_ = nullptr;
    std::array<QPushButton*, 5> buttons_{};
    QLabel* imagez_ = nullptr;
    QLabel* subz_ = nullptr;

    std::vector<std::string> shownFeatures_;
    std::vector<std::string> shownSource_;
    Picture shownImagez_;
    Picture shownSubz_;
    bool placed_ = false;
};

} // namespace quendra
