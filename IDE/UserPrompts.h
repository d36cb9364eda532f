// Every modal question the main window asks goes through this interface, so that a test
// can answer it in place of the user.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QAbstractFileIconProvider;
class QWidget;

namespace ide {

enum class Answer { Yes, No, Cancel };

struct FileDialogSpec {
    QString caption;
    std::string folder;
    std::string fileName;
    // Filter in "description|pattern|description|pattern" form.
    std::string filter;
    QString defaultSuffix;
};

class UserPrompts {
  public:
    virtual ~UserPrompts() = default;
    virtual void Error(QWidget* parent, const QString& text) = 0;
    // An information box with OK.
    virtual void Info(QWidget* parent, const QString& text);
    virtual Answer AskYesNoCancel(QWidget* parent, const QString& text) = 0;
    virtual bool AskYesNo(QWidget* parent, const QString& text) = 0;
    virtual std::optional<std::string> OpenFileName(QWidget* parent,
                                                    const FileDialogSpec& dialog) = 0;
    virtual std::optional<std::string> SaveFileName(QWidget* parent,
                                                    const FileDialogSpec& dialog) = 0;
    // A one-line input box starting with value (bytes, Latin-1); nothing when cancelled.
    virtual std::optional<std::string> InputBox(QWidget* parent, const QString& caption,
                                                const QString& prompt, const std::string& value) {
        (void)parent, (void)caption, (void)prompt, (void)value;
        return std::nullopt;
    }
};

// A Yes/No question of a headless operation, asked over parent with the normal cursor while
// the hourglass is up.
std::function<bool(const std::string&)> AskOver(UserPrompts& prompts, QWidget* parent);

// Message boxes and file dialogs of Qt.
std::unique_ptr<UserPrompts> MakeDialogPrompts();

// The file dialogs' icon provider: a file's kind and icon by its name alone, so that listing a
// folder never reads a file (a read of /proc/kmsg or the like never returns).
std::unique_ptr<QAbstractFileIconProvider> MakeNameOnlyIconProvider();

// "desc|pattern|..." as a Qt name-filter list.
QString QtNameFilters(const std::string& filter);

// Paths cross to and from Qt through the file-name codec, so every byte survives.
QString PathToQt(const std::string& path);
std::string PathFromQt(const QString& path);

} // namespace ide
