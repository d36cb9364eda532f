// ZeltoIDE: the main window runs until it closes.
#include "TfrmMain.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZELTO IDE"));
    ide::TfrmMain main;
    main.show();
    return QApplication::exec();
}
