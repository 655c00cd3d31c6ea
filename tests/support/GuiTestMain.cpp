#include <QApplication>
#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    // The web engine shares one OpenGL context with the widgets; this must be set before the app exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
