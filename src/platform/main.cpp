#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Quendra CDROM");
    window.setFixedSize(792, 573);
    window.show();
    return app.exec();
}
