// kpviewer: without arguments it creates the window and runs the event loop until it closes for
// good (a window kept watching in the tray only hides); with no display for the window it says so
// on one line and exits 1. With any argument it runs the command line (app/commandline.h) without
// a window and without a display, and exits.
#include "app/commandline.h"
#include "viewer/displaycheck.h"
#include "viewer/form1.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

namespace {

const QString kProgramName = QStringLiteral("kpviewer");

int runWithoutWindow(int argc, char** argv)
{
    // A core application only: no platform plug-in, so no DISPLAY or QT_QPA_PLATFORM is needed.
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return kp::runCommandLine(QCoreApplication::arguments(), kp::CommandLineSetup{}, out, err);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(kProgramName);
    QCoreApplication::setApplicationVersion(QStringLiteral(KPVIEWER_VERSION));
    if (argc > 1)
        return runWithoutWindow(argc, argv);
    if (const std::optional<QString> why = kp::missingDisplay()) {
        QTextStream(stderr) << kp::noDisplayMessage(*why) << '\n';
        return kp::kExitNoDisplay;
    }
    kp::PlatformStartGuard guard;
    QApplication app(argc, argv);
    guard.started();
    // The window says when the program ends: hidden in the tray it is not closed, and a box
    // closed meanwhile must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    TForm1 Form1;
    QObject::connect(&Form1, &TForm1::quitRequested, &app, &QApplication::quit, Qt::QueuedConnection);
    Form1.show();
    return app.exec();
}
