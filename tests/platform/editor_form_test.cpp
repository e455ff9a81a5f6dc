#include "platform/editor/EditorForm.h"

#include "common/FolderDisc.h"
#include "common/VirtualClock.h"
#include "program/MenuProgram.h"
#include "program/RecordingPlatform.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>

using namespace quendra;
namespace fs = std::filesystem;

namespace {

Picture solid(int32_t width, int32_t height, Pixel color) {
    return Picture::bitmapFromPixels(width, height,
                                     std::vector<Pixel>(size_t(width) * size_t(height), color));
}

// A front-end with a two-title disc data list and slider lists in memory;
// only the slider list file is ever written, below a scratch disc root.
struct FormFixture {
    FormFixture()
        : root(fs::temp_directory_path() / ("quendra-editor-form-" + std::to_string(::getpid()))),
          files(DiscPaths(root)), platform(log), program(platform, clock, files) {
        fs::create_directories(root / "engine/images");
        fs::create_directories(root / "engine/data");
        form.source =
            DiscDataList({"*Spritecount", "3", "*techsupport", "Support:", "*systemrequirements",
                          "Needs:", "*BEGIN0", "Feature", "no", "f1", "f2", "f3", "*END0"});
        for (int n = 1; n <= 2; ++n) {
            const std::string t = std::to_string(n);
            for (const std::string& line : std::vector<std::string>{
                     "*BEGIN" + t, "Game " + t, "Roll" + t, "r2", "r3", "SETUP.EXE", "Large", "no",
                     "readme.txt", "help", "Win95", "P90", "8MB", "*END" + t})
                form.source.lines().push_back(line);
        }
        form.state.spriteCount = 3;
        for (int i = 0; i < 4; ++i) {
            form.sliderlistA.Add().setPicture(solid(40 + i, 30, 0x102030));
            form.SubSliderA.Add().setPicture(solid(20, 10 + i, 0x405060));
        }
    }
    ~FormFixture() { fs::remove_all(root); }

    // The front-end asks for the editor, as on an editor's machine; the
    // window shows it.
    void open(Tform1& window) {
        platform.onOpenEditor = [&window] { window.sync(); };
        form.openEditor();
    }

    fs::path root;
    FolderDisc files;
    std::ostringstream log;
    RecordingPlatform platform;
    VirtualClock clock;
    MenuProgram program;
    TMainForm& form = program.form();
};

void typeKey(QWidget* widget, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

} // namespace

TEST(EditorForm, LaysOutItsControlsWhereTheFormPutsThem) {
    FormFixture f;
    Tform1 window(f.form);
    EXPECT_EQ(window.size(), QSize(763, 541));
    EXPECT_EQ(window.windowTitle(), "n");
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(window.features()->geometry(), QRect(8, 16, 169, 217));
    EXPECT_EQ(window.source()->geometry(), QRect(488, 96, 241, 433));
    EXPECT_TRUE(window.source()->font().bold());
    EXPECT_EQ(window.imagez()->geometry(), QRect(192, 368, 225, 163));
    EXPECT_EQ(window.subz()->geometry(), QRect(128, 400, 50, 52));

    const struct {
        EditorButton which;
        const char* text;
        QRect place;
    } buttons[] = {
        {EditorButton::New, "NEW", {8, 240, 83, 17}},
        {EditorButton::Delete, "DELETE", {96, 240, 83, 17}},
        {EditorButton::Refresh, "REFRESH", {8, 264, 169, 25}},
        {EditorButton::Save, "SAVE", {8, 296, 169, 49}},
        {EditorButton::LoadGameImage, "Load Game Image ------------------->  ", {8, 370, 177, 25}}};
    for (const auto& b : buttons) {
        EXPECT_EQ(window.button(b.which)->text(), b.text);
        EXPECT_EQ(window.button(b.which)->geometry(), b.place) << b.text;
    }

    const struct {
        EditorField field;
        QRect place;
    } fields[] = {
        {EditorField::gameTitle, {192, 16, 129, 21}},
        {EditorField::layoutTitle1, {336, 16, 121, 21}},
        {EditorField::layoutTitle2, {336, 40, 121, 21}},
        {EditorField::rollout1, {208, 88, 241, 21}},
        {EditorField::rollout3, {208, 136, 241, 21}},
        {EditorField::exePath, {192, 192, 273, 21}},
        {EditorField::readmeFile, {192, 232, 121, 21}},
        {EditorField::techSupport, {336, 232, 129, 21}},
        {EditorField::requirement1, {192, 280, 113, 21}},
        {EditorField::requirement2, {192, 304, 225, 21}},
        {EditorField::requirement3, {192, 328, 225, 21}},
        {EditorField::requirementsCaption, {488, 16, 177, 21}},
        {EditorField::supportCaption, {488, 64, 177, 21}},
    };
    for (const auto& c : fields) {
        QLineEdit* edit = window.field(c.field);
        QRect onForm(edit->mapTo(&window, QPoint(0, 0)), edit->size());
        EXPECT_EQ(onForm, c.place) << editorControlName(c.field);
    }

    QStringList labels;
    for (QLabel* label : window.findChildren<QLabel*>())
        labels << label->text();
    for (const char* text :
         {"Titles on this Disc", "Game Title", "Layout the title here too:", "EXE Pathname",
          "Title of Readme file", "Tech support contact info", "Minimum System Requirements",
          "Localize SYSTEM REQUIREMENTS", "Localize TECH SUPPORT"})
        EXPECT_TRUE(labels.contains(text)) << text;
}

TEST(EditorForm, ShowsTheEditorAndWritesEveryKeyThrough) {
    FormFixture f;
    Tform1 window(f.form);
    f.open(window);
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(window.features()->count(), 3);
    EXPECT_EQ(window.features()->item(1)->text(), "Game 1");
    EXPECT_EQ(window.source()->count(), f.form.source.count());
    EXPECT_FALSE(window.field(EditorField::rollout1)->isEnabled());

    window.features()->setCurrentRow(2);
    EXPECT_EQ(window.windowTitle(), "2");
    QLineEdit* edit = window.field(EditorField::rollout1);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_EQ(edit->text(), "Roll2");
    EXPECT_EQ(window.imagez()->pixmap().size(), QSize(41, 30));
    EXPECT_EQ(window.subz()->pixmap().size(), QSize(20, 11));

    const int32_t line = f.form.editor.source.FindLine("*BEGIN2") + 2;
    typeKey(edit, Qt::Key_X, "x");
    EXPECT_EQ(f.form.editor.source.at(line), "Roll2x");
    EXPECT_EQ(window.source()->item(line)->text(), "Roll2x");
    typeKey(edit, Qt::Key_Eacute, QString::fromUtf8("\xC3\xA9"));
    EXPECT_EQ(f.form.editor.source.at(line), "Roll2x\xE9");
    EXPECT_EQ(f.form.source.at(line), "Roll2") << "the front-end changes only on SAVE";
}

TEST(EditorForm, ButtonsRunTheirHandlersAndClosingHides) {
    FormFixture f;
    Tform1 window(f.form);
    f.open(window);
    window.features()->setCurrentRow(1);
    window.askPicture = [] { return std::optional<Picture>(solid(7, 5, 0xFF0000)); };
    window.button(EditorButton::LoadGameImage)->click();
    EXPECT_EQ(f.form.sliderlistA.ItemAt(0).Picture().width(), 7);
    EXPECT_EQ(window.imagez()->pixmap().size(), QSize(7, 5));
    EXPECT_TRUE(fs::exists(f.root / "engine/images/slider.dxg"));

    window.button(EditorButton::Delete)->click();
    EXPECT_EQ(f.log.str(), "msgbox \"Only the last title can be deleted\"\n");
    window.button(EditorButton::New)->click();
    EXPECT_EQ(window.features()->item(3)->text(), "UNTITLED");
    EXPECT_EQ(window.features()->currentRow(), 1) << "NEW keeps the selection";

    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(f.form.editor.visible);
    f.open(window);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.features()->count(), 3) << "the unsaved block is gone";
    EXPECT_EQ(window.features()->currentRow(), -1) << "no title is selected after opening";
    EXPECT_TRUE(window.features()->selectedItems().isEmpty());

    f.log.str("");
    int asked = 0;
    window.askPicture = [&] { return ++asked, std::optional<Picture>(solid(3, 3, 0xFF)); };
    window.button(EditorButton::LoadGameImage)->click();
    window.button(EditorButton::Delete)->click();
    EXPECT_EQ(asked, 0) << "Load Game Image waits for a title";
    EXPECT_EQ(f.form.sliderlistA.ItemAt(0).Picture().width(), 7);
    EXPECT_EQ(f.log.str(), "") << "DELETE waits for a title";

    window.features()->setCurrentRow(1);
    EXPECT_EQ(window.windowTitle(), "1") << "the row selected before reopening loads again";
}

TEST(EditorForm, APastedLineBreakStaysOnTheFieldsLine) {
    FormFixture f;
    Tform1 window(f.form);
    f.open(window);
    window.features()->setCurrentRow(2);
    QLineEdit* edit = window.field(EditorField::rollout1);
    edit->setFocus();
    edit->end(false);
    QGuiApplication::clipboard()->setText(QStringLiteral("first\nsecond"));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(edit, &press);
    ASSERT_EQ(edit->text(), QStringLiteral("Roll2first\nsecond")) << "the line edit keeps it";
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(edit, &release);

    const int32_t begin = f.form.editor.source.FindLine("*BEGIN2");
    EXPECT_EQ(f.form.editor.source.at(begin + 2), "Roll2first second");
    EXPECT_EQ(edit->text(), "Roll2first second");
    EXPECT_EQ(f.form.editor.source.at(begin + 3), "r2") << "the next field keeps its line";

    window.button(EditorButton::Save)->click();
    DiscDataList saved;
    LoadDiscData(saved, f.form.disc(), kDiscDataFile);
    EXPECT_EQ(saved, f.form.editor.source) << "the saved file reads back line for line";
}
