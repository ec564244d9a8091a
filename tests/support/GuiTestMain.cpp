#include <gtest/gtest.h>

// Widget tests need the full application; the others only the GUI one, and link no widgets.
#if defined(KLADUS_WIDGET_TESTS)
#include <QApplication>
using TTestApplication = QApplication;
#else
#include <QGuiApplication>
using TTestApplication = QGuiApplication;
#endif

int main(int argc, char** argv) {
    // Real fonts and real forms, on Qt's offscreen platform unless a test run names another.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    int qtArgc = 1;
    TTestApplication app(qtArgc, argv);
    return RUN_ALL_TESTS();
}
