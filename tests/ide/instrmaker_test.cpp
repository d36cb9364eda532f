// The instruction maker tab on the offscreen platform: its lists at start-up, "Reset", the
// ModR/M value rule, the line "ADD Instruction" puts into the active editor, and the forms and
// windows it refuses.
#include "InstrMakerTab.h"
#include "MainWindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>

using namespace ide;

namespace {

// An editor window that records what is put at its caret.
class RecordingEditor : public TDocWindow {
  public:
    explicit RecordingEditor(int tag, std::vector<std::string>& inserted)
        : TDocWindow(tag), inserted_(inserted) {}
    bool InsertAtCaret(const std::string& text) override {
        inserted_.push_back(text);
        return true;
    }

  private:
    std::vector<std::string>& inserted_;
};

const std::string kResetData = "--0000000------0----000000000000";

} // namespace

class InstrMakerTest : public QObject, MainWindowFixture {
    Q_OBJECT

    std::vector<std::string> inserted_;

    InstrMakerTab& IM() { return main_->InstrMaker(); }
    template <class W> W* Control(const char* name) {
        W* w = IM().findChild<W*>(QString::fromLatin1(name));
        if (!w) qFatal("no control %s", name);
        return w;
    }
    void Click(const char* name) { Control<QAbstractButton>(name)->click(); }
    void Type(const char* name, const QString& text) {
        QLineEdit* e = Control<QLineEdit>(name);
        e->selectAll();
        if (text.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        else
            QTest::keyClicks(e, text);
    }
    // Opens an editor window of the type and makes it the active one.
    void OpenEditor(int tag) {
        TDocWindow* doc = tag == kTextPad ? M().NewPad({}, false) : M().NewSource({}, false);
        QVERIFY(doc);
        M().MdiArea()->setActiveSubWindow(doc);
    }

  private slots:
    void init() {
        inserted_.clear();
        NewFolder();
        OpenMain(Answer::No, /*start=*/false);
        for (int tag : {kTextPad, kSourceWindow})
            M().SetDocumentFactory(
                tag, [this, tag](MainWindowHooks&) { return new RecordingEditor(tag, inserted_); });
        ShowMain();
    }
    void cleanup() {
        main_->MdiArea()->closeAllSubWindows();
        StopMain();
    }

    void listsAtStartUp() {
        auto* pages = M().findChild<QTabWidget*>();
        QVERIFY(pages);
        QCOMPARE(pages->tabText(pages->indexOf(&IM())), QStringLiteral("IM"));
        auto* types1 = Control<QComboBox>("ComboBox2");
        auto* types2 = Control<QComboBox>("ComboBox8");
        QCOMPARE(types1->count(), 282);
        QCOMPARE(types2->count(), 281);
        QCOMPARE(types1->itemText(103), QStringLiteral("\"SCASD\""));
        QCOMPARE(types1->itemText(281), QStringLiteral("\"seg:offset\""));
        QCOMPARE(types2->itemText(280), types1->itemText(280));
        QCOMPARE(Control<QComboBox>("ComboBox7")->count(), 7);
        QCOMPARE(Control<QComboBox>("ComboBox7")->itemText(6), QStringLiteral("@GSEG"));
        QCOMPARE(Control<QComboBox>("ComboBox3")->itemText(6), QStringLiteral("586+"));
        QCOMPARE(Control<QComboBox>("ComboBox5")->itemText(6), QStringLiteral("Force 8-bit"));
        QCOMPARE(Control<QLineEdit>("Edit8")->text(), QStringLiteral("NONAME"));
        QVERIFY(Control<QRadioButton>("RadioButton1")->isChecked());
        QVERIFY(!Control<QLineEdit>("Edit6")->isEnabled());
        for (const char* field : {"Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7"}) {
            QCOMPARE(Control<QLineEdit>(field)->text(), QStringLiteral("--"));
            QCOMPARE(Control<QLineEdit>(field)->maxLength(), 2);
        }
    }

    void resetPutsEveryControlBack() {
        Type("Edit8", QStringLiteral("movx"));
        Type("Edit2", QStringLiteral("F"));
        for (const char* list : {"ComboBox2", "ComboBox8", "ComboBox3", "ComboBox4", "ComboBox5",
                                 "ComboBox6", "ComboBox7"})
            Control<QComboBox>(list)->setCurrentIndex(3);
        for (int i = 2; i <= 15; ++i) Click(qPrintable(QStringLiteral("CheckBox%1").arg(i)));
        Click("RadioButton4");
        Type("Edit6", QStringLiteral("7"));
        QCOMPARE(IM().Form().name, std::string("movx"));
        QCOMPARE(InstrFormData(IM().Form()), std::string("-F3331111------3-7--111111133111"));

        Click("Button2");
        QCOMPARE(M().StatusText(1, 2), QStringLiteral("Reset Instruction"));
        QCOMPARE(InstrFormLine(IM().Form()), InstrFormLine(InstrForm{}));
        QCOMPARE(Control<QLineEdit>("Edit8")->text(), QStringLiteral("NONAME"));
        QCOMPARE(Control<QLineEdit>("Edit2")->text(), QStringLiteral("--"));
        QCOMPARE(Control<QLineEdit>("Edit6")->text(), QStringLiteral("--"));
        QVERIFY(!Control<QLineEdit>("Edit6")->isEnabled());
        QVERIFY(Control<QRadioButton>("RadioButton1")->isChecked());
        for (auto* list : IM().findChildren<QComboBox*>()) QCOMPARE(list->currentIndex(), 0);
        for (auto* box : IM().findChildren<QCheckBox*>()) QVERIFY(!box->isChecked());
    }

    void theWheelScrollsTheTabNotTheLists() {
        auto* list = Control<QComboBox>("ComboBox5");
        QWheelEvent wheel(QPointF(5, 5), list->mapToGlobal(QPointF(5, 5)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list, &wheel);
        QCOMPARE(list->currentIndex(), 0);
        QCOMPARE(IM().Form().bits[1], 0);
    }

    void modrmValueFollowsTheRadioButtons() {
        auto* value = Control<QLineEdit>("Edit6");
        const struct {
            const char* radio;
            const char* typed; // typed after the click when not null
            bool enabled;
            const char* text;
        } steps[] = {
            {"RadioButton3", "5", true, "5"},       {"RadioButton6", nullptr, true, "5"},
            {"RadioButton2", nullptr, false, "--"}, {"RadioButton5", "FF", true, "FF"},
            {"RadioButton1", nullptr, false, "--"}, {"RadioButton4", nullptr, true, "--"},
        };
        for (const auto& step : steps) {
            Click(step.radio);
            if (step.typed) Type("Edit6", QString::fromLatin1(step.typed));
            QVERIFY2(value->isEnabled() == step.enabled, step.radio);
            QCOMPARE(value->text(), QString::fromLatin1(step.text));
            QCOMPARE(IM().Form().modrmValue, std::string(step.text));
        }
    }

    void addPutsTheLineIntoTheActiveEditor() {
        OpenEditor(kSourceWindow);
        Click("Button1");
        QCOMPARE(M().StatusText(1, 2), QStringLiteral("Add Instruction..."));
        QVERIFY(script_.errors.empty());
        QCOMPARE(inserted_,
                 std::vector<std::string>{"instr NONAME        0    0    " + kResetData + "\r\n"});

        // A name cut to 12, a one-character field, the far-address pair whatever list 2 shows.
        Type("Edit8", QStringLiteral("ABCDEFGHIJKLM"));
        Type("Edit2", QStringLiteral("F"));
        Type("Edit4", QString());
        Control<QComboBox>("ComboBox2")->setCurrentIndex(281);
        Control<QComboBox>("ComboBox8")->setCurrentIndex(9);
        OpenEditor(kTextPad);
        M().StatusTick(); // the refresh request is answered
        QVERIFY(!M().RefreshRequested());
        Click("Button1");
        QCOMPARE(inserted_.size(), std::size_t(2));
        QCOMPARE(inserted_[1], "instr ABCDEFGHIJKL  300  0    -F" + kResetData.substr(2) + "\r\n");
        // Into a TextPad the insertion asks for a refresh.
        QVERIFY(M().RefreshRequested());
    }

    void refusedFormsAndWindowsShowOnlyAnErrorBox_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("error");
        QTest::newRow("no window") << ""
                                   << "" << int(kNoDocument) << "No File is selected!";
        QTest::newRow("hex viewer") << ""
                                    << "" << int(kHexViewer) << "No File is selected!";
        QTest::newRow("empty name") << "Edit8"
                                    << "" << int(kSourceWindow) << "Instruction name expected!";
        QTest::newRow("blank in name")
            << "Edit8"
            << "MY OP" << int(kSourceWindow) << "Invalid instruction name [MY OP]!";
        QTest::newRow("prefix not hex") << "Edit2"
                                        << "G1" << int(kTextPad) << "Hex byte expected [Prefix]!";
        QTest::newRow("SIB not hex") << "Edit7"
                                     << "1 " << int(kSourceWindow) << "Hex byte expected [SIB]!";
    }
    void refusedFormsAndWindowsShowOnlyAnErrorBox() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(int, window);
        QFETCH(QString, error);
        if (!field.isEmpty()) Type(qPrintable(field), text);
        if (window == kHexViewer) {
            auto* viewer = new TDocWindow(kHexViewer);
            M().MdiArea()->addSubWindow(viewer);
            viewer->show();
            M().MdiArea()->setActiveSubWindow(viewer);
        } else if (window != kNoDocument) {
            OpenEditor(window);
        }
        Click("Button1");
        QCOMPARE(script_.errors, std::vector<std::string>{"ERROR: " + error.toStdString()});
        QVERIFY(inserted_.empty());
    }
};

QTEST_MAIN(InstrMakerTest)
#include "instrmaker_test.moc"
