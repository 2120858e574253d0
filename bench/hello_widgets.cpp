// A Qt Widgets hello-world built as the app is: the anchor of the app's
// start-up figures (bench/app-figures).
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Hello, world")));
    window.resize(640, 480);
    window.show();
    return QApplication::exec();
}
