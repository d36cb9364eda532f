// The configuration dialogs on the offscreen platform: a value changed in the dialog lives in
// the configuration file after a restart, the commands that act at once, "&Default" and the
// views it refreshes, the file-type editor and the file-filter dialog.
#include "FilesTab.h"
#include "LibTab.h"
#include "MainWindowFixture.h"
#include "TfrmConfig.h"
#include "TfrmFileExt.h"
#include "TfrmFileFilters.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

using namespace ide;

class ConfigDialogsTest : public QObject, MainWindowFixture {
    Q_OBJECT

    std::vector<unsigned> changes_;

    template <class W> W* Find(QObject* parent, const char* name) {
        auto* w = parent->findChild<W*>(QString::fromLatin1(name));
        if (!w) qWarning("no child %s", name);
        return w;
    }
    void Start() {
        OpenMain(Answer::Cancel);
        changes_.clear();
        main_->AddConfigListener([this](unsigned parts) { changes_.push_back(parts); });
    }
    void Restart() {
        CloseMain();
        Start();
    }
    template <class W> static W* Dialog() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<W*>(w)) return d;
        return nullptr;
    }
    TfrmConfig* OpenConfig() {
        M().Command(cmd::Config)->trigger();
        auto* dialog = Dialog<TfrmConfig>();
        if (!dialog || !dialog->isVisible() || main_->isEnabled()) return nullptr;
        return dialog;
    }
    TfrmFileExt* OpenFileTypes() {
        M().Command(cmd::FileExtensions)->trigger();
        auto* dialog = Dialog<TfrmFileExt>();
        return dialog && dialog->isVisible() ? dialog : nullptr;
    }
    void Click(QWidget* parent, const char* name) {
        auto* button = Find<QPushButton>(parent, name);
        QVERIFY(button);
        // As a user does: to the button's page first.
        for (QWidget* w = button; w && w->parentWidget(); w = w->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget()))
                tabs->setCurrentWidget(w);
        QVERIFY(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // With ZELTO_WINDOW_SHOTS naming a folder, a picture of the window for looking at it.
    static void Shot(QWidget* window, const char* name) {
        const QString folder = qEnvironmentVariable("ZELTO_WINDOW_SHOTS");
        if (!folder.isEmpty())
            window->grab().save(folder + QLatin1Char('/') + QString::fromLatin1(name) + ".png");
    }
    QStringList Column(QTableWidget* grid, int column) {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << (grid->item(r, column) ? grid->item(r, column)->text() : QString());
        return out;
    }

  private slots:
    void init() {
        NewFolder();
        Start();
    }
    void cleanup() { StopMain(); }

    void changedValuesLiveAfterARestart() {
        TfrmConfig* dialog = OpenConfig();
        QVERIFY(dialog);
        QCOMPARE(M().StatusText(1, 2), QStringLiteral("Config..."));
        QCOMPARE(Find<QSpinBox>(dialog, "SpinEdit16")->value(), 1);
        QCOMPARE(Find<QLineEdit>(dialog, "Edit16")->text(), QStringLiteral("*"));
        for (int page = 0; page < dialog->Pages()->count(); ++page) {
            dialog->Pages()->setCurrentIndex(page);
            Shot(dialog, ("config-" + std::to_string(page)).c_str());
        }
        Find<QLineEdit>(dialog, "Edit7")->setText(QStringLiteral("https://example.org/start"));
        Find<QSpinBox>(dialog, "SpinEdit16")->setValue(20); // beyond the range: 10
        Find<QSpinBox>(dialog, "SpinEdit11")->setValue(2500);
        Find<QComboBox>(dialog, "ComboBoxEx3")->setCurrentIndex(5);
        Find<QCheckBox>(dialog, "CheckBox3")->setChecked(true);
        Find<QLineEdit>(dialog, "Edit16")->clear();
        // A tool in row 3, stored from the edit box.
        dialog->ToolsGrid()->setCurrentCell(2, 1);
        QCOMPARE(Find<QGroupBox>(dialog, "ToolGroup")->title(), QStringLiteral("Edit Tool (#3)"));
        Find<QLineEdit>(dialog, "Edit10")->setText(QStringLiteral("Lister"));
        Find<QLineEdit>(dialog, "Edit11")->setText(QStringLiteral("/usr/bin/less"));
        Find<QComboBox>(dialog, "ComboBoxEx2")->setCurrentIndex(7);
        Click(dialog, "BitBtn1");
        QCOMPARE(dialog->ToolsGrid()->item(2, 1)->text(), QStringLiteral("Lister"));
        QCOMPARE(dialog->ToolsGrid()->item(2, 3)->text(), QStringLiteral("7"));
        // A favourite stored, another removed.
        dialog->FavoritesGrid()->setCurrentCell(0, 1);
        Find<QLineEdit>(dialog, "Edit12")->setText(QStringLiteral("Docs"));
        Find<QLineEdit>(dialog, "Edit13")->setText(QStringLiteral("https://example.org/docs"));
        Click(dialog, "BitBtn3");
        // Nothing reaches the configuration before "&OK".
        QCOMPARE(M().Cfg().EditorCfg.hpage, std::string());
        Click(dialog, "ToolButton2");
        QVERIFY(!dialog->isVisible());
        QVERIFY(M().isEnabled());

        Restart();
        const Config& cfg = M().Cfg();
        QCOMPARE(cfg.EditorCfg.hpage, std::string("https://example.org/start"));
        QCOMPARE(cfg.EditorCfg.realdelcnt, 10);
        QCOMPARE(cfg.EditorCfg.updinterval, 2500);
        QCOMPARE(cfg.EditorCfg.threadlv, 5);
        QVERIFY(cfg.BuildCfg.autostart);
        QCOMPARE(cfg.BuildCfg.asmspacechr, std::string(" "));
        QCOMPARE(cfg.Tools[2].name, std::string("Lister"));
        QCOMPARE(cfg.Tools[2].path, std::string("/usr/bin/less"));
        QCOMPARE(cfg.Tools[2].image, 7);
        QCOMPARE(cfg.Favorites[0].url, std::string("https://example.org/docs"));
        M().StatusTick();
        QCOMPARE(Find<QAction>(main_.get(), "ool3")->text(), QStringLiteral("Lister"));

        // The dialog shows the loaded values; "&Remove" and "&Close" leave them stored.
        TfrmConfig* again = OpenConfig();
        QVERIFY(again);
        QCOMPARE(Find<QLineEdit>(again, "Edit7")->text(),
                 QStringLiteral("https://example.org/start"));
        again->ToolsGrid()->setCurrentCell(2, 1);
        QCOMPARE(Find<QLineEdit>(again, "Edit10")->text(), QStringLiteral("Lister"));
        Click(again, "BitBtn2");
        QCOMPARE(again->ToolsGrid()->item(2, 1)->text(), QString());
        QCOMPARE(again->ToolsGrid()->item(2, 3)->text(), QStringLiteral("35"));
        Click(again, "ToolButton3"); // "&Close"
        QVERIFY(M().isEnabled());
        QCOMPARE(M().Cfg().Tools[2].name, std::string("Lister"));
    }

    void commandsThatActAtOnce() {
        Config& cfg = M().Cfg();
        cfg.RecentFiles[0] = "/a.asm";
        cfg.RecentProjects[0] = "/a.zpj";
        cfg.URLHistory = {"about:blank", "https://example.org/"};
        M().ConfigChanged(cpURLHistory);
        auto* address = Find<QComboBox>(main_.get(), "ComboBoxEx1");
        QCOMPARE(address->count(), 2);
        TfrmConfig* dialog = OpenConfig();
        QVERIFY(dialog);
        Click(dialog, "ToolButton8");
        Click(dialog, "ToolButton10");
        Click(dialog, "ToolButton12");
        QCOMPARE(script_.infos,
                 (std::vector<std::string>{"Recent Files is cleared!",
                                           "Recent Projects is cleared!", "URLs is cleared!"}));
        QVERIFY(cfg.RecentFiles[0].empty());
        QVERIFY(cfg.RecentProjects[0].empty());
        QVERIFY(cfg.URLHistory.empty());
        QCOMPARE(address->count(), 0);

        // Printer margins: "No" keeps them, "Yes" sets the defaults at once.
        cfg.EditorCfg.printl = 1;
        dialog->SetConfig();
        Click(dialog, "ToolButton7");
        QCOMPARE(Find<QSpinBox>(dialog, "SpinEdit12")->value(), 1);
        script_.answers = {Answer::Yes};
        Find<QLineEdit>(dialog, "Edit7")->setText(QStringLiteral("typed"));
        Click(dialog, "ToolButton7");
        QCOMPARE(script_.questions.back(), std::string("Set Default Printer Margins?"));
        QCOMPARE(Find<QSpinBox>(dialog, "SpinEdit12")->value(), 400);
        QCOMPARE(cfg.EditorCfg.printl, 400);
        QCOMPARE(Find<QLineEdit>(dialog, "Edit7")->text(), QStringLiteral("typed"));

        // " Restore" brings back the configuration's values.
        script_.answers = {Answer::Yes};
        Click(dialog, "ToolButton4");
        QCOMPARE(script_.questions.back(), std::string("Restore changes?"));
        QCOMPARE(Find<QLineEdit>(dialog, "Edit7")->text(), QString());

        // "&Close" undoes none of it.
        Click(dialog, "ToolButton3");
        QVERIFY(cfg.URLHistory.empty());
        QVERIFY(cfg.RecentFiles[0].empty());
        QCOMPARE(cfg.EditorCfg.printl, 400);
    }

    void defaultRefreshesTheListViews() {
        Config& cfg = M().Cfg();
        cfg.URLHistory = {"https://one.example/", "https://two.example/", "https://three/"};
        M().ConfigChanged(cpURLHistory);
        cfg.FileTypes.resize(2);
        cfg.Libs.push_back({"lib", "a library", "/x/lib.zlb"});
        cfg.LibIndex = 0;
        M().ConfigChanged(cpLibraries);
        auto* libs = M().findChild<LibTab*>()->List();
        QCOMPARE(libs->topLevelItemCount(), 1);
        cfg.EditorCfg.hpage = "https://home.example/";
        TfrmConfig* dialog = OpenConfig();
        QVERIFY(dialog);
        changes_.clear();
        Click(dialog, "ToolButton6"); // answered "No"
        QCOMPARE(script_.questions.back(), std::string("Set Default Config?"));
        QCOMPARE(cfg.FileTypes.size(), std::size_t(2));
        QVERIFY(changes_.empty());

        script_.answers = {Answer::Yes};
        Click(dialog, "ToolButton6");
        QCOMPARE(cfg.FileTypes.size(), std::size_t(19));
        QVERIFY(cfg.Libs.empty());
        QCOMPARE(cfg.URLHistory, std::vector<std::string>{std::string(kDefaultHomePage)});
        QCOMPARE(libs->topLevelItemCount(), 0); // no row left of the old list
        QCOMPARE(Find<QLineEdit>(dialog, "Edit7")->text(), QString());
        auto* address = Find<QComboBox>(main_.get(), "ComboBoxEx1");
        QCOMPARE(address->count(), 1);
        QCOMPARE(address->itemText(0), QString::fromLatin1(kDefaultHomePage));
        QCOMPARE(changes_.size(), std::size_t(1));
        const unsigned lists = cpURLHistory | cpFileTypes | cpLibraries;
        QCOMPARE(changes_[0] & lists, lists);
        Click(dialog, "ToolButton3");
        QCOMPARE(cfg.FileTypes.size(), std::size_t(19));
        // Closing applies the window state: listeners hear of it.
        QCOMPARE(changes_.back(), unsigned(cpWindowState));
    }

    void fileTypeEditor() {
        Config& cfg = M().Cfg();
        const std::size_t count = cfg.FileTypes.size();
        TfrmFileExt* dialog = OpenFileTypes();
        QVERIFY(dialog);
        QCOMPARE(M().StatusText(1, 2), QStringLiteral("Edit File Extensions..."));
        QTableWidget* grid = dialog->Grid();
        QCOMPARE(grid->rowCount(), int(count) + 1);
        QCOMPARE(grid->item(0, 3)->text(), QStringLiteral("Project"));
        QCOMPARE(Find<QLineEdit>(dialog, "Edit1")->text(), QStringLiteral(".ZPJ"));
        // Only "[Execute]" runs with a program.
        QVERIFY(!Find<QLineEdit>(dialog, "Edit4")->isEnabled());
        grid->setCurrentCell(13, 1);
        QCOMPARE(Find<QLineEdit>(dialog, "Edit1")->text(), QStringLiteral(".HTM"));
        QVERIFY(Find<QLineEdit>(dialog, "Edit4")->isEnabled());

        // "&Store" on the empty last row adds a type and a new empty row.
        grid->setCurrentCell(grid->rowCount() - 1, 1);
        QCOMPARE(Find<QLineEdit>(dialog, "Edit1")->text(), QString());
        Click(dialog, "ToolButton3");
        QCOMPARE(script_.errors.back(), std::string("ERROR: File Extension is missing!"));
        Find<QLineEdit>(dialog, "Edit1")->setText(QStringLiteral(".LST"));
        Find<QLineEdit>(dialog, "Edit2")->setText(QStringLiteral("Listing"));
        Find<QComboBox>(dialog, "ComboBox1")->setCurrentIndex(8);   // "DQF"
        Find<QComboBox>(dialog, "ComboBoxEx1")->setCurrentIndex(0); // "[none]"
        Click(dialog, "ToolButton3");
        QCOMPARE(grid->rowCount(), int(count) + 2);
        QCOMPARE(grid->item(int(count), 0)->text(), QString::number(count));
        QCOMPARE(grid->item(int(count), 3)->text(), QStringLiteral("DQF"));
        QCOMPARE(grid->item(int(count), 4)->text(), QStringLiteral("-1"));
        Shot(dialog, "filetypes");

        // "&Delete" of type row 2: the rows below move up, renumbered.
        grid->setCurrentCell(2, 1);
        Click(dialog, "ToolButton5");
        QCOMPARE(grid->rowCount(), int(count) + 1);
        QCOMPARE(grid->item(2, 1)->text(), QStringLiteral(".ZDS"));
        QCOMPARE(Column(grid, 0).mid(0, 4), (QStringList{"0", "1", "2", "3"}));
        // The empty row is not deleted.
        grid->setCurrentCell(grid->rowCount() - 1, 1);
        Click(dialog, "ToolButton5");
        QCOMPARE(grid->rowCount(), int(count) + 1);

        // Nothing reaches the table before "&OK"; then the filter list follows.
        QCOMPARE(cfg.FileTypes.size(), count);
        changes_.clear();
        Find<QCheckBox>(dialog, "CheckBox1")->setChecked(false);
        Click(dialog, "ToolButton2");
        QVERIFY(!dialog->isVisible());
        QVERIFY(M().isEnabled());
        QCOMPARE(cfg.FileTypes.size(), count);
        QCOMPARE(cfg.FileTypes.back().ext, std::string(".LST"));
        QCOMPARE(int(cfg.FileTypes.back().action), int(faDQF));
        QCOMPARE(cfg.FileTypes.back().image, -1);
        QCOMPARE(cfg.FileTypes[2].ext, std::string(".ZDS"));
        QVERIFY(!cfg.EditorCfg.rununreg);
        QCOMPARE(changes_, std::vector<unsigned>{cpFileTypes});
        // The file browser's filter list follows the table.
        QComboBox* filter = M().findChild<FilesTab*>()->Filter();
        QCOMPARE(filter->count(), int(count) + 1);
        QCOMPARE(filter->itemText(0), QStringLiteral("*.*"));
        QCOMPARE(filter->itemText(filter->count() - 1), QStringLiteral("*.LST"));

        // "Default" at once, and the grid shows it.
        dialog = OpenFileTypes();
        QVERIFY(dialog);
        script_.answers = {Answer::Yes};
        Click(dialog, "ToolButton7");
        QCOMPARE(script_.questions.back(), std::string("Set Default Extensions?"));
        QCOMPARE(cfg.FileTypes.size(), std::size_t(19));
        QVERIFY(cfg.EditorCfg.rununreg);
        QCOMPARE(dialog->Grid()->rowCount(), 20);
        QCOMPARE(changes_.back(), unsigned(cpFileTypes));
        Click(dialog, "ToolButton4"); // "&Close"
        QCOMPARE(cfg.FileTypes.size(), std::size_t(19));
    }

    void fileTypeWithoutActionNameSurvivesOk() {
        M().Cfg().FileTypes.resize(1);
        M().Cfg().FileTypes[0] = {".X", "x", "", 200, 4, ""};
        TfrmFileExt* dialog = OpenFileTypes();
        QVERIFY(dialog);
        QCOMPARE(dialog->Grid()->item(0, 3)->text(), QStringLiteral("200"));
        Click(dialog, "ToolButton2");
        QCOMPARE(int(M().Cfg().FileTypes[0].action), 200);
    }

    void fileFilterDialog() {
        TProject& p = M().Project();
        p.defext = "asm";
        const std::string filters = p.fileFilters;
        M().Command(cmd::FileFilters)->trigger();
        auto* dialog = Dialog<TfrmFileFilters>();
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(!M().isEnabled());
        QCOMPARE(Find<QLineEdit>(dialog, "Edit1")->text(), QString::fromLatin1(filters));
        QCOMPARE(Find<QLineEdit>(dialog, "Edit3")->maxLength(), 255);
        Shot(dialog, "filefilters");
        // "&OK" without a change leaves the project saved.
        Click(dialog, "ToolButton2");
        QVERIFY(M().isEnabled());
        QVERIFY(p.saved);

        M().Command(cmd::FileFilters)->trigger();
        Find<QLineEdit>(dialog, "Edit3")->setText(QStringLiteral("inc"));
        Click(dialog, "ToolButton2");
        QCOMPARE(p.defext, std::string("inc"));
        QCOMPARE(p.fileFilters, filters);
        QVERIFY(!p.saved);
        QCOMPARE(M().StatusText(2, 5), QStringLiteral("Modified"));
    }
};

QTEST_MAIN(ConfigDialogsTest)
#include "configdialogs_test.moc"
