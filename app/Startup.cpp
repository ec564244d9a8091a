/*
 * Creates the application, links its two windows, shows the first and runs the event loop until it
 * ends.
 */
#include "Startup.h"

#include "DisplayFailure.h"
#include "ProgramUnit.h"
#include "SetupUnit.h"

#include <QApplication>

int RunKladus(char* ProgramName) {
    // Constructed before QApplication, whose constructor is where a failure to start the platform
    // turns fatal.
    TDisplayFailure displayFailure;
    int argc = 1;
    char* argv[] = {ProgramName, nullptr};
    QApplication application(argc, argv);
    QApplication::setApplicationName("kladus");
    QApplication::setDesktopFileName("org.kladus.Kladus");
    TKladusForm kladusForm;
    TSetupForm setupForm(&kladusForm);
    kladusForm.SetSetupForm(&setupForm);
    kladusForm.show();
    displayFailure.Opened();
    return QApplication::exec();
}
