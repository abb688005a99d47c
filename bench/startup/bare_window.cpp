// The floor that Tarvo's start-up is measured against: a Qt 6 Widgets program that
// shows an empty main window and does nothing else. It runs until the window is
// closed; under scripts/compare-startup the first-expose probe ends it once shown.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.show();
    return QApplication::exec();
}
