// ZeltoIDE: the main window runs until it closes.
#include "ImageList.h"
#include "TfrmMain.h"
#include "TfrmWeb.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    ide::PrepareWebEngine();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZELTO IDE"));
    QApplication::setWindowIcon(ide::ProgramIcon());
    ide::TfrmMain main;
    main.show();
    return QApplication::exec();
}
