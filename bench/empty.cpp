// The toolkit's floor: a bare Qt window of the main window's client size.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(579, 221);
    window.show();
    return QApplication::exec();
}
