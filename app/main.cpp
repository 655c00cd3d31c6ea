#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Qzo Lexora"));
    label.resize(480, 320);
    label.show();
    return app.exec();
}
