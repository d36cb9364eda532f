#include "ImageList.h"

#include <QApplication>
#include <QComboBox>
#include <QStyle>

// The icon's resource is compiled into a static library: only a call keeps it in the programs.
// Its initializer is a global function, so the call stands outside the namespace.
static void InitIconResource() {
    Q_INIT_RESOURCE(zelto_icons);
}

namespace ide {

QIcon ProgramIcon() {
    [[maybe_unused]] static const bool registered = [] {
        InitIconResource();
        return true;
    }();
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128})
        icon.addFile(QStringLiteral(":/zelto/zelto-%1.png").arg(size), QSize(size, size));
    return icon;
}

QIcon ImageListIcon(int index) {
    if (index < 0 || index >= kImageCount) return {};
    // The pictures the default file types and tools name, then a cycle for the rest.
    struct Named {
        int index;
        QStyle::StandardPixmap pixmap;
    };
    static constexpr Named kNamed[] = {
        {0, QStyle::SP_FileIcon},           {3, QStyle::SP_DirHomeIcon},
        {18, QStyle::SP_DesktopIcon},       {23, QStyle::SP_FileDialogNewFolder},
        {32, QStyle::SP_DriveNetIcon},      {35, QStyle::SP_ComputerIcon},
        {36, QStyle::SP_MediaPlay},         {66, QStyle::SP_FileDialogDetailedView},
        {68, QStyle::SP_DesktopIcon},       {70, QStyle::SP_DriveCDIcon},
        {75, QStyle::SP_MessageBoxWarning}, {80, QStyle::SP_DriveDVDIcon},
        {82, QStyle::SP_DirClosedIcon},
    };
    static constexpr QStyle::StandardPixmap kCycle[] = {
        QStyle::SP_FileIcon,           QStyle::SP_DirIcon,
        QStyle::SP_FileLinkIcon,       QStyle::SP_DriveHDIcon,
        QStyle::SP_TrashIcon,          QStyle::SP_DialogSaveButton,
        QStyle::SP_DialogOpenButton,   QStyle::SP_MessageBoxInformation,
        QStyle::SP_ArrowRight,         QStyle::SP_BrowserReload,
        QStyle::SP_FileDialogListView, QStyle::SP_DialogHelpButton,
    };
    QStyle::StandardPixmap pixmap = kCycle[index % int(std::size(kCycle))];
    for (const Named& n : kNamed)
        if (n.index == index) pixmap = n.pixmap;
    return QApplication::style()->standardIcon(pixmap);
}

void FillImageBox(QComboBox& box, bool noneItem) {
    box.clear();
    if (noneItem) box.addItem(QStringLiteral("[none]"));
    for (int i = 0; i < kImageCount; ++i) box.addItem(ImageListIcon(i), QString::number(i));
}

} // namespace ide
