/*
 * Shows the core's editor state in a Qt window and feeds the window's events back to the core.
 * Every control event goes through `handle`, which runs a handler in `form_.handleEvent` and then
 * calls `sync`. `sync` copies the state back into the controls, including the window's own
 * visibility. The shown lists and pictures are cached in the `shown*` members, so `sync` only
 * touches what changed. Signals are blocked while the lists are rewritten, so a sync does not
 * start the handlers again.
 */
#include "platform/editor/EditorForm.h"

#include "common/Text.h"
#include "editor/Editor.h"
#include "form/MainForm.h"
#include "gfx/Fonts.h"
#include "platform/editor/PictureFile.h"

#include <QCloseEvent>
#include <QDrag>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>

namespace quendra {

namespace {

// The form is laid out for an outer size of 771 x 568 with a single-line
// border of 4 pixels and a 19-pixel caption.
constexpr int kEditorClientWidth = 771 - 2 * 4;
// The client area works out to 771 - 8 = 763 by 568 - 8 - 19 = 541 pixels.
constexpr int kEditorClientHeight = 568 - 2 * 4 - 19;

// A label sits just above the control it names.
constexpr int kLabelHeight = 13;
// `addLabel` places a label this far above its control's top: a field at y 16 gets its label at y
// 0.
constexpr int kLabelGap = 16;
constexpr int kFieldHeight = 21;

QString qtText(const std::string& text) {
    return QString::fromStdString(utf8From1252(text));
}

// Builds the image row by row from the row-major pixel vector; at width 225, pixel (3, 2) is index
// 2 * 225 + 3 = 453. Each value keeps only its `kPixelMask` bits and is made fully opaque.
QImage imageOf(const Picture& picture) {
    QImage image(picture.width(), picture.height(), QImage::Format_RGB32);
    const std::vector<Pixel>& pixels = picture.pixels();
    for (int32_t y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int32_t x = 0; x < picture.width(); ++x)
            row[x] = 0xFF000000u |
                     (pixels[size_t(y) * size_t(picture.width()) + size_t(x)] & kPixelMask);
    }
    return image;
}

// A picture control in automatic drag mode: a press starts a drag, which no
// control of the editor accepts, so it ends without effect.
class PictureLabel : public QLabel {
  public:
    using QLabel::QLabel;

  protected:
    // Only a left press starts the drag; other buttons go to QLabel. The drag carries empty mime
    // data and the label's own pixmap, and `exec` returns once the drag ends.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) {
            QLabel::mousePressEvent(event);
            return;
        }
        auto* drag = new QDrag(this);
        drag->setMimeData(new QMimeData);
        drag->setPixmap(pixmap());
        drag->exec(Qt::MoveAction);
    }
};

void addLabel(QWidget* parent, const char* text, int x, int y, int width) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    // The y is clamped at 0, so a control placed nearer the top than the gap still gets its label
    // inside the window.
    label->setGeometry(x, std::max(0, y - kLabelGap), width, kLabelHeight);
}

} // namespace

Tform1::Tform1(TMainForm& form)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      form_(form) {
    // Closing the main window ends the program even while the editor is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(qtFont(TFont{}));
    setFixedSize(kEditorClientWidth, kEditorClientHeight);
    // The default picture source is the file dialog. It is a public function, so another source
    // can be assigned in its place.
    askPicture = [this] { return askPictureWithDialog(); };
    buildControls();
    // The first sync fills the controls and shows the window if the editor state says it is
    // visible.
    sync();
}

QLineEdit* Tform1::addField(EditorField f, QWidget* parent, int x, int y, int width) {
    auto* edit = new QLineEdit(parent);
    // Each field's object name is the editor's control name for it, so the field can be found by
    // that name.
    edit->setObjectName(QString::fromLatin1(editorControlName(f)));
    edit->setGeometry(x, y, width, kFieldHeight);
    // The filter routes this field's key releases to `eventFilter`, where they become FieldKeyUp.
    edit->installEventFilter(this);
    fields_[size_t(f)] = edit;
    return edit;
}

void Tform1::buildControls() {
    using F = EditorField;
    addLabel(this, "Titles on this Disc", 8, 16, 169);
    features_ = new QListWidget(this);
    features_->setObjectName("features");
    features_->setGeometry(8, 16, 169, 217);
    // A row of -1 means no current row, and it runs no handler. Row changes made by `sync` come
    // with signals blocked, so only a user's choice reaches `featuresClick`.
    connect(features_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            handle([this, row] { featuresClick(form_, size_t(row)); });
    });

    // Each button keeps its control name as its object name.
    const struct {
        EditorButton which;
        const char* control;
        const char* text;
        QRect place;
        std::function<void()> click;
    } buttons[] = {
        {EditorButton::New, "Button2", "NEW", {8, 240, 83, 17}, [this] { NewClick(form_); }},
        {EditorButton::Delete,
         "Button3",
         "DELETE",
         {96, 240, 83, 17},
         [this] { DeleteClick(form_); }},
        {EditorButton::Refresh,
         "Button1",
         "REFRESH",
         {8, 264, 169, 25},
         [this] { RefreshClick(form_); }},
        {EditorButton::Save, "Button4", "SAVE", {8, 296, 169, 49}, [this] { SaveClick(form_); }},
        {EditorButton::LoadGameImage,
         "Button6",
         "Load Game Image ------------------->  ",
         {8, 370, 177, 25},
         [this] { LoadGameImageClick(form_, askPicture); }},
    };
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.text), this);
        button->setObjectName(QString::fromLatin1(b.control));
        button->setGeometry(b.place);
        buttons_[size_t(b.which)] = button;
        // Each click is copied into its connection, because `buttons` is a local array that ends
        // with `buildControls`.
        connect(button, &QPushButton::clicked, this, [this, click = b.click] { handle(click); });
    }

    subz_ = new PictureLabel(this);
    subz_->setGeometry(128, 400, 50, 52);
    imagez_ = new PictureLabel(this);
    imagez_->setGeometry(192, 368, 225, 163);
    for (QLabel* picture : {subz_, imagez_})
        picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    addLabel(this, "Game Title", 192, 16, 129);
    addField(F::gameTitle, this, 192, 16, 129);
    addLabel(this, "Layout the title here too:", 336, 16, 140);
    addField(F::layoutTitle1, this, 336, 16, 121);
    addField(F::layoutTitle2, this, 336, 40, 121);

    auto* rollout = new QGroupBox(QStringLiteral("Rollout Descriptions"), this);
    rollout->setGeometry(192, 72, 273, 97);
    addField(F::rollout1, rollout, 16, 16, 241);
    addField(F::rollout2, rollout, 16, 40, 241);
    addField(F::rollout3, rollout, 16, 64, 241);

    addLabel(this, "EXE Pathname", 192, 192, 273);
    addField(F::exePath, this, 192, 192, 273);
    addLabel(this, "Title of Readme file", 192, 232, 121);
    addField(F::readmeFile, this, 192, 232, 121);
    addLabel(this, "Tech support contact info", 336, 232, 129);
    addField(F::techSupport, this, 336, 232, 129);
    addLabel(this, "Minimum System Requirements", 192, 280, 225);
    addField(F::requirement1, this, 192, 280, 113);
    addField(F::requirement2, this, 192, 304, 225);
    addField(F::requirement3, this, 192, 328, 225);
    addLabel(this, "Localize SYSTEM REQUIREMENTS", 488, 16, 177);
    addField(F::requirementsCaption, this, 488, 16, 177);
    addLabel(this, "Localize TECH SUPPORT", 488, 64, 177);
    addField(F::supportCaption, this, 488, 64, 177);

    source_ = new QListWidget(this);
    source_->setObjectName("source");
    source_->setGeometry(488, 96, 241, 433);
    TFont bold;
    bold.Style = {fsBold};
    // The source list has its own bold font, while every other control uses the window's default
    // font.
    source_->setFont(qtFont(bold));
}

template <typename Handler> void Tform1::handle(Handler&& handler) {
    // `sync` runs after each handler, so the controls show whatever state the handler left.
    form_.handleEvent(std::forward<Handler>(handler));
    sync();
}

std::optional<Picture> Tform1::askPictureWithDialog() {
    QString file = QFileDialog::getOpenFileName(this, QString(), QString(), pictureFileFilter());
    // A cancelled dialog returns an empty name, and no picture is loaded.
    if (file.isEmpty())
        return std::nullopt;
    // `encodeName` gives the local file system's spelling of the chosen name.
    return loadPictureFile(QFile::encodeName(file).toStdString());
}

bool Tform1::eventFilter(QObject* watched, QEvent* event) {
    // Windows reports one key-up at the end of an auto-repeat.
    if (event->type() != QEvent::KeyRelease || static_cast<QKeyEvent*>(event)->isAutoRepeat())
        return QWidget::eventFilter(watched, event);
    // The watched object is matched against the editor's fields one by one. Events on other
    // objects fall through to the base filter.
    for (EditorField f : allEditorFields()) {
        QLineEdit* edit = fields_[size_t(f)];
        if (edit != watched)
            continue;
        handle([this, f, edit] {
            // The field's text is copied into the editor state, converted from UTF-8 to ANSI,
            // before `FieldKeyUp` runs, so the handler sees what was typed.
            form_.editor.field(f).text = ansiFromUtf8(edit->text().toStdString());
            FieldKeyUp(form_, f);
        });
        break;
    }
    // The event is still passed on, so the line edit handles the key as usual.
    return QWidget::eventFilter(watched, event);
}

void Tform1::closeEvent(QCloseEvent* event) {
    // Closed is hidden: OpenEditor shows the window again.
    form_.editor.visible = false;
    event->accept();
}

void Tform1::syncList(QListWidget* list, std::vector<std::string>& shown,
                      const std::vector<std::string>& lines) {
    // Equal lines mean nothing to do. Otherwise changed rows are retitled, extra rows are dropped
    // and new ones appended. With 5 rows shown and 3 lines wanted, rows 0 to 2 are compared and
    // rows 4 and 3 are deleted.
    if (shown == lines)
        return;
    // Blocking signals keeps rewriting the rows from firing `currentRowChanged` and running
    // `featuresClick`.
    QSignalBlocker quiet(list);
    const size_t common = std::min(shown.size(), lines.size());
    for (size_t i = 0; i < common; ++i) {
        if (shown[i] != lines[i])
            list->item(int(i))->setText(qtText(lines[i]));
    }
    // `takeItem` hands the item back to the caller, so it is deleted here.
    while (size_t(list->count()) > lines.size())
        delete list->takeItem(list->count() - 1);
    for (size_t i = common; i < lines.size(); ++i)
        list->addItem(qtText(lines[i]));
    // The cache now matches the list, so the next sync with the same lines returns early.
    shown = lines;
}

void Tform1::syncPicture(QLabel* label, Picture& shown, const Picture& picture) {
    // Pictures share their pixels when copied, so the same pixels are the
    // same picture.
    if (!label->pixmap().isNull() && &shown.pixels() == &picture.pixels())
        return;
    shown = picture;
    // An empty picture shows a 32-pixel desktop icon instead of a blank label.
    label->setPixmap(picture.empty() ? style()->standardIcon(QStyle::SP_DesktopIcon).pixmap(32)
                                     : QPixmap::fromImage(imageOf(picture)));
}

void Tform1::sync() {
    const EditorState& e = form_.editor;
    setWindowTitle(qtText(e.caption));
    for (EditorField f : allEditorFields()) {
        QLineEdit* edit = fields_[size_t(f)];
        QString text = qtText(e.field(f).text);
        // Text is set only when it differs, so a field being typed in is not rewritten, which
        // would move its cursor.
        if (edit->text() != text)
            edit->setText(text);
        edit->setEnabled(e.field(f).enabled);
    }
    syncList(features_, shownFeatures_, e.features);
    if (features_->currentRow() != e.selectedRow) {
        // The row is set with signals blocked, so syncing the selection does not run
        // `featuresClick`.
        QSignalBlocker quiet(features_);
        features_->setCurrentRow(e.selectedRow);
    }
    syncList(source_, shownSource_, e.source.lines());
    syncPicture(imagez_, shownImagez_, e.imagez);
    syncPicture(subz_, shownSubz_, e.subz);

    if (e.visible && !isVisible()) {
        // The window is centred on the primary screen only the first time it is shown. Later shows
        // keep wherever it was moved to.
        if (!placed_ && QGuiApplication::primaryScreen()) {
            QRect available = QGuiApplication::primaryScreen()->availableGeometry();
            move(available.center() - rect().center());
            placed_ = true;
        }
        show();
        raise();
    } else if (!e.visible && isVisible()) {
        hide();
    }
}

} // namespace quendra
