#include "UserPrompts.h"

#include "WindowText.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace ide {

std::function<bool(const std::string&)> AskOver(UserPrompts& prompts, QWidget* parent) {
    return [&prompts, parent](const std::string& question) {
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        const bool yes = prompts.AskYesNo(parent, Latin1Text(question));
        QApplication::restoreOverrideCursor();
        return yes;
    };
}

QString PathToQt(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string PathFromQt(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString QtNameFilters(const std::string& filter) {
    const QStringList parts = QString::fromLatin1(filter).split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i];
        QString pattern = parts[i + 1];
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        pattern = pattern.simplified();
        // Qt reads the patterns from the last parentheses of each entry.
        const qsizetype open = desc.lastIndexOf(QLatin1Char('('));
        if (open >= 0) desc = desc.left(open).trimmed();
        out.append(desc + QStringLiteral(" (") + pattern + QLatin1Char(')'));
    }
    return out.join(QStringLiteral(";;"));
}

void UserPrompts::Info(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, QStringLiteral("Information"), text, QMessageBox::Ok);
}

namespace {

// The toolkit's own provider reads each listed file's first bytes to guess its kind, and a read
// of a file such as /proc/kmsg never returns: the dialog, and the IDE with it, would hang.
class NameOnlyIconProvider : public QFileIconProvider {
  public:
    QIcon icon(const QFileInfo& info) const override {
        return QFileIconProvider::icon(info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo& info) const override {
        if (info.isDir()) return QStringLiteral("Folder");
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? QStringLiteral("File")
                                : suffix.toUpper() + QStringLiteral(" File");
    }
};

class DialogPrompts : public UserPrompts {
  public:
    void Error(QWidget* parent, const QString& text) override {
        QMessageBox::critical(parent, QStringLiteral("Error"), text, QMessageBox::Ok);
    }
    Answer AskYesNoCancel(QWidget* parent, const QString& text) override {
        const auto b =
            QMessageBox::question(parent, QStringLiteral("Confirm"), text,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (b == QMessageBox::Yes) return Answer::Yes;
        if (b == QMessageBox::No) return Answer::No;
        return Answer::Cancel;
    }
    bool AskYesNo(QWidget* parent, const QString& text) override {
        return QMessageBox::question(parent, QStringLiteral("Confirm"), text,
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    }
    std::optional<std::string> OpenFileName(QWidget* parent, const FileDialogSpec& s) override {
        return Run(parent, s, QFileDialog::AcceptOpen);
    }
    std::optional<std::string> SaveFileName(QWidget* parent, const FileDialogSpec& s) override {
        return Run(parent, s, QFileDialog::AcceptSave);
    }
    std::optional<std::string> InputBox(QWidget* parent, const QString& caption,
                                        const QString& prompt, const std::string& value) override {
        bool ok = false;
        const QString text = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal,
                                                   Latin1Text(value), &ok);
        if (!ok) return std::nullopt;
        return BytesOf(text);
    }

  private:
    static std::optional<std::string> Run(QWidget* parent, const FileDialogSpec& s,
                                          QFileDialog::AcceptMode mode) {
        NameOnlyIconProvider icons;
        // The provider is set before a folder is listed.
        QFileDialog dialog(parent, s.caption);
        dialog.setIconProvider(&icons);
        dialog.setDirectory(PathToQt(s.folder));
        dialog.setAcceptMode(mode);
        dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                           : QFileDialog::AnyFile);
        if (!s.filter.empty()) dialog.setNameFilters(QtNameFilters(s.filter).split(";;"));
        if (!s.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(s.defaultSuffix);
        if (!s.fileName.empty()) dialog.selectFile(PathToQt(s.fileName));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return PathFromQt(dialog.selectedFiles().front());
    }
};

} // namespace

std::unique_ptr<UserPrompts> MakeDialogPrompts() {
    return std::make_unique<DialogPrompts>();
}

std::unique_ptr<QAbstractFileIconProvider> MakeNameOnlyIconProvider() {
    return std::make_unique<NameOnlyIconProvider>();
}

} // namespace ide
