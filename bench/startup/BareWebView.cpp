// The reference for the start-up benchmark: a plain web view window that opens one address.
#include <QApplication>
#include <QUrl>
#include <QWebEngineView>

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QWebEngineView view;
    view.resize(1400, 720);
    view.setUrl(QUrl(QString::fromLocal8Bit(argv[argc - 1])));
    view.show();
    return QApplication::exec();
}
