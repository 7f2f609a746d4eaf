// kpviewer: creates the window and runs the event loop until it closes for good (a window kept
// watching in the tray only hides).
#include "viewer/form1.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The window says when the program ends: hidden in the tray it is not closed, and a box
    // closed meanwhile must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    TForm1 Form1;
    QObject::connect(&Form1, &TForm1::quitRequested, &app, &QApplication::quit, Qt::QueuedConnection);
    Form1.show();
    return app.exec();
}
