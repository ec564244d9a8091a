#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // The real forms, on Qt's offscreen platform unless a test run names another.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    return RUN_ALL_TESTS();
}
