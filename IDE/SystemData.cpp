#include "SystemData.h"

#include "UserPrompts.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

namespace ide {

std::vector<std::string> SystemDataFolders() {
    std::vector<std::string> folders;
    const QString program = QCoreApplication::applicationDirPath();
    if (!program.isEmpty()) {
        folders.push_back(PathFromQt(program));
        folders.push_back(PathFromQt(QDir::cleanPath(program + QStringLiteral("/../share/zelto"))));
    }
#ifdef ZELTO_DATA_DIR
    if (std::find(folders.begin(), folders.end(), ZELTO_DATA_DIR) == folders.end())
        folders.emplace_back(ZELTO_DATA_DIR);
#endif
    return folders;
}

} // namespace ide
