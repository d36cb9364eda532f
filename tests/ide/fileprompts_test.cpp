// The file dialogs list a folder without reading its files.
#include "UserPrompts.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QFileInfo>
#include <QtTest>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <future>
#include <unistd.h>

class FilePromptsTest : public QObject {
    Q_OBJECT

  private slots:
    void kindsByNameAlone() {
        const auto icons = ide::MakeNameOnlyIconProvider();
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath("prog.asm"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("MOV AX, BX\n");
        file.close();
        QCOMPARE(icons->type(QFileInfo(dir.filePath("prog.asm"))), QStringLiteral("ASM File"));
        QCOMPARE(icons->type(QFileInfo(dir.path())), QStringLiteral("Folder"));
        QCOMPARE(icons->type(QFileInfo(dir.filePath("README"))), QStringLiteral("File"));
        QVERIFY(!icons->icon(QFileInfo(dir.filePath("prog.asm"))).isNull());
    }

    // A file whose read never returns (the kernel's message log when nothing new is logged):
    // the kind and the icon come at once.
    void aFileThatNeverAnswersIsNotRead() {
        const char* kmsg = "/proc/kmsg";
        const int fd = ::open(kmsg, O_RDONLY | O_NONBLOCK);
        if (fd < 0) QSKIP("/proc/kmsg cannot be opened here");
        ::close(fd);
        const auto icons = ide::MakeNameOnlyIconProvider();
        auto asked = std::async(std::launch::async, [&] {
            const QFileInfo info(QString::fromLatin1(kmsg));
            return icons->type(info) + icons->icon(info).name();
        });
        if (asked.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            std::fprintf(stderr, "FAIL: the icon provider read %s\n", kmsg);
            std::fflush(stderr);
            std::_Exit(1); // the reading thread cannot be ended
        }
        QVERIFY(!asked.get().isEmpty());
    }
};

QTEST_MAIN(FilePromptsTest)
#include "fileprompts_test.moc"
