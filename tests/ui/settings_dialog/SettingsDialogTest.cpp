/*
 * Drives the settings dialog directly through its controls and checks three things: what it shows
 * on opening, what it writes into the Settings record, and which change flags it reports
 * afterwards. Each test builds a fresh Settings record without loading a file, sets fields from a
 * "key=value;…" text, opens a CSettingsDlg over the record and a LogWriter, then acts on controls
 * looked up by their ids. The record is compared as text snapshots, so a row only names the keys
 * it expects to change. Message boxes are answered by a polling helper that records their texts. A
 * safety timer closes any dialog left open, so a hang shows up as a failure.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <functional>
#include <memory>

#include "CSettingsDlg.h"
#include "Language.h"
#include "LogWriter.h"
#include "Settings.h"
#include "TestFolders.h"

using zorvi::CSettingsDlg;
using zorvi::Language;
using zorvi::LogWriter;
using zorvi::Settings;
using zorvi::TextId;
using Map = QMap<QString, QString>;

namespace {

// The record as key=value texts, so that a test can say which keys it expects to change.
Map Snapshot(const Settings& s) {
    // Every field goes through text, with numbers as decimal strings, so two snapshots compare
    // equal exactly when every listed field matches. A field missing from this list is never
    // compared by any test.
    return {{"max_called_numbers", QString::number(s.max_called_numbers)},
            {"language", QString::number(s.language)},
            {"public_screen", QString::number(s.public_screen)},
            {"free_middle", QString::number(s.free_middle)},
            {"public_screen_height", QString::number(s.public_screen_height)},
            {"public_screen_width", QString::number(s.public_screen_width)},
            {"voice", QString::fromStdString(s.voice)},
            {"coupon_series", QString::number(s.coupon_series)},
            {"dialog_mode", QString::number(s.dialog_mode)},
            {"volume", QString::number(s.volume)},
            {"enable_background_voice", QString::number(s.enable_background_voice)},
            {"enable_number_limit", QString::number(s.enable_number_limit)},
            {"disable_animation", QString::number(s.disable_animation)},
            {"coupons_in_play", QString::fromStdString(s.coupons_in_play)},
            {"hall_server", QString::number(s.hall_server)},
            {"hall_server_port", QString::number(s.hall_server_port)},
            {"hall_server_address", QString::fromStdString(s.hall_server_address)},
            {"ball_source", QString::number(s.ball_source)},
            {"confirm_board_entry", QString::number(s.confirm_board_entry)},
            {"phone_hand_marking", QString::number(s.phone_hand_marking)}};
}

// "key=value;key=value" over a snapshot.
Map With(Map map, const QString& changes) {
    // Empty pieces are skipped, so a trailing or doubled ';' is harmless, and an empty change text
    // returns the map unchanged.
    for (const QString& pair : changes.split(';', Qt::SkipEmptyParts)) {
        // Only the first '=' splits key from value, so a value may itself contain '='. Spaces are
        // not trimmed: "a= 1" stores " 1".
        const qsizetype eq = pair.indexOf('=');
        // A key absent from the snapshot is added rather than refused, which makes a later map
        // comparison fail instead of passing silently.
        map[pair.left(eq)] = pair.mid(eq + 1);
    }
    return map;
}

// Writes a change text into a live record. It reads the record's current values, overlays the
// changes, and writes every field back. Fields the text does not name therefore keep their values
// after the round trip through text.
void Apply(Settings& s, const QString& changes) {
    // Taking the snapshot first is what lets a change text name only some keys; every field below
    // reads from this merged map.
    const Map m = With(Snapshot(s), changes);
    // Numeric fields use toInt, which gives 0 for text that is not a number, so "language=x"
    // stores language 0. Unknown keys in the change text are never read here.
    s.max_called_numbers = m["max_called_numbers"].toInt();
    s.language = m["language"].toInt();
    s.public_screen = m["public_screen"].toInt();
    s.free_middle = m["free_middle"].toInt();
    s.public_screen_height = m["public_screen_height"].toInt();
    s.public_screen_width = m["public_screen_width"].toInt();
    s.voice = m["voice"].toStdString();
    s.coupon_series = m["coupon_series"].toInt();
    s.dialog_mode = m["dialog_mode"].toInt();
    s.volume = m["volume"].toInt();
    s.enable_background_voice = m["enable_background_voice"].toInt();
    s.enable_number_limit = m["enable_number_limit"].toInt();
    s.disable_animation = m["disable_animation"].toInt();
    s.coupons_in_play = m["coupons_in_play"].toStdString();
    s.hall_server = m["hall_server"].toInt();
    s.hall_server_port = m["hall_server_port"].toInt();
    s.hall_server_address = m["hall_server_address"].toStdString();
    s.ball_source = m["ball_source"].toInt();
    s.confirm_board_entry = m["confirm_board_entry"].toInt();
    s.phone_hand_marking = m["phone_hand_marking"].toInt();
}

// What the change brings with it, by name: "restart reread screen language", any of them, or
// "none".
QString Flags(const CSettingsDlg& d) {
    // Change() is read after the dialog has run. The flags reflect what the dialog decided, not a
    // comparison made by the test.
    const zorvi::SettingsChange change = d.Change();
    QStringList names;
    if (change.restart_game)
        names << "restart";
    if (change.reread_coupons)
        names << "reread";
    if (change.public_screen_changed)
        names << "screen";
    if (change.language_changed)
        names << "language";
    if (change.coupons_in_play_changed)
        names << "coupons";
    if (change.hall_server_changed)
        names << "hall";
    // Names come out in a fixed order: restart, reread, screen, language, coupons, hall. A row's
    // expected text must list them in that order, for example "restart reread".
    return names.isEmpty() ? QString("none") : names.join(' ');
}

// The dialog's controls by the names the test rows use.
int ControlNamed(const QString& name) {
    // Built once per run. The names on the left are the ones used in the "action" and "list"
    // columns of the data rows.
    static const QMap<QString, int> ids{{"language", CSettingsDlg::IDC_LANGUAGE},
                                        {"voice", CSettingsDlg::IDC_VOICE},
                                        {"screen", CSettingsDlg::IDC_PUBLIC_SCREEN},
                                        {"width", CSettingsDlg::IDC_WIDTH},
                                        {"height", CSettingsDlg::IDC_HEIGHT},
                                        {"count", CSettingsDlg::IDC_NUMBER_COUNT},
                                        {"series", CSettingsDlg::IDC_SERIES},
                                        {"freeMiddle", CSettingsDlg::IDC_FREE_MIDDLE},
                                        {"noAnimation", CSettingsDlg::IDC_NO_ANIMATION},
                                        {"numberLimit", CSettingsDlg::IDC_NUMBER_LIMIT},
                                        {"coupons", CSettingsDlg::IDC_COUPONS_IN_PLAY},
                                        {"hall", CSettingsDlg::IDC_HALL_SERVER},
                                        {"port", CSettingsDlg::IDC_HALL_PORT},
                                        {"address", CSettingsDlg::IDC_HALL_ADDRESS},
                                        {"ballSource", CSettingsDlg::IDC_BALL_SOURCE},
                                        {"confirmBoard", CSettingsDlg::IDC_CONFIRM_BOARD_ENTRY},
                                        {"handMarking", CSettingsDlg::IDC_PHONE_HAND_MARKING}};
    // An unknown name gives id 0. Looking that up through Find ends the run with qFatal, rather
    // than acting on the wrong control.
    return ids.value(name, 0);
}

// Answers every message box that comes up while it lives with OK, and records the texts.
class MessageBoxAnswerer {
public:
    // The timer fires only while an event loop is turning, which is the case inside a message
    // box's own exec. A box opened by a click is therefore answered before that click returns.
    MessageBoxAnswerer() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // Only a QMessageBox counts. Any other modal widget, such as the settings dialog
            // itself under exec, is left alone.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                // This assumes the box has an OK button; every message these tests expect is a
                // one-button notice.
                box->button(QMessageBox::Ok)->click();
            }
        });
        // Polling every 5 ms keeps the wait for each box short without blocking the test.
        timer_.start(5);
    }
    // The boxes' texts in the order they appeared. The tests compare the whole list, so an extra
    // or missing message fails them.
    QStringList texts;

private:
    // Owned by value, so it stops when the answerer goes out of scope at the end of a test.
    QTimer timer_;
};

// A column of the current data row, where QFETCH's declaration does not fit.
template <class T> T Data(const char* column) {
    // T must be the type the column was declared with. For example, Data<int>("language") reads an
    // int column, and asking for another type reinterprets the stored value.
    return *static_cast<T*>(QTest::qData(column, qMetaTypeId<T>()));
}

// The message expected for a number field holding letters, a sign, trailing text or nothing at
// all.
const QString kPositive = "Enter a positive integer.";
// The message expected when a size has only digits but exceeds 99999, including values too long
// for an int.
const QString kRange = "Enter an integer between 0 and 99999.";

} // namespace

// Each test gets fresh folders, a fresh record and a fresh log from init(). No state passes from
// one row to the next.
class SettingsDialogTest : public QObject {
    Q_OBJECT

private:
    // Created in init() with an audio folder inside the program folder, whose entries are the
    // voices the dialog lists.
    std::unique_ptr<zorvi::test::TestFolders> folders_;
    // Built with NoLoad, so the dialog sees only what init() and each test write into it.
    std::unique_ptr<Settings> settings_;
    // Closed unless a test opens it. gameHistory depends on this to reach its "No game log is
    // open." case.
    std::unique_ptr<LogWriter> log_;
    // Single-shot, 10 s per test function. It is restarted in init() and stopped in cleanup().
    QTimer safety_;
    // Set by the safety timer's handler and checked in cleanup(), so a forced close fails the test
    // that caused it.
    bool timedOut_ = false;

    // A missing control, or one of a different widget type, stops the whole run at once. Later
    // checks would otherwise dereference null.
    template <class T> static T* Find(CSettingsDlg& d, int id) {
        auto* w = qobject_cast<T*>(d.Control(id));
        if (!w)
            qFatal("control %d missing", id);
        return w;
    }
    static QComboBox* List(CSettingsDlg& d, int id) { return Find<QComboBox>(d, id); }
    static QCheckBox* Box(CSettingsDlg& d, int id) { return Find<QCheckBox>(d, id); }
    static QLineEdit* Edit(CSettingsDlg& d, int id) { return Find<QLineEdit>(d, id); }
    static QPushButton* Button(CSettingsDlg& d, int id) { return Find<QPushButton>(d, id); }
    // Unlike the typed finders, this one accepts any widget, so captions of labels and buttons are
    // read the same way.
    static QString Caption(CSettingsDlg& d, int id) { return Describe(d.Control(id)); }
    // For a widget that is neither a label nor a button, the class name stands in, so failure
    // messages still say which control was meant.
    static QString Describe(QWidget* w) {
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            return button->text();
        return w->metaObject()->className();
    }

private slots:
    // The audio folder gets two voices, "Matti" and "anna", plus entries the voice list must leave
    // out: a hidden folder, a folder with a backslash in its name, and a plain file.
    void init() {
        folders_ = std::make_unique<zorvi::test::TestFolders>();
        const auto audio = folders_->programFolder() / "audio";
        std::filesystem::create_directories(audio / "Matti");
        std::filesystem::create_directories(audio / "anna");
        std::filesystem::create_directories(audio / ".hidden");
        std::filesystem::create_directories(audio / "back\\slash"); // not kept by settings.ini
        zorvi::test::TestFolders::WriteFile(audio / "notes.txt", "not a voice");
        // NoLoad keeps any settings file on the machine out of the test.
        settings_ = std::make_unique<Settings>(Settings::NoLoad{});
        // These sizes are the baseline every test starts from. The refused-field tests expect the
        // height to return to this 800.
        Apply(*settings_, "public_screen_width=600;public_screen_height=800");
        log_ = std::make_unique<LogWriter>();
        // A dialog that never closes would otherwise hang the run.
        timedOut_ = false;
        safety_.setSingleShot(true);
        // Closing every modal widget in turn ends both a message box's loop and the dialog's exec,
        // so the test function can return and fail in cleanup().
        safety_.callOnTimeout([this] {
            timedOut_ = true;
            while (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        // Ten seconds is far above what any test here needs, so only a dialog that never closes
        // can trigger it.
        safety_.start(10000);
    }

    void cleanup() {
        // Stopped before the objects are released, so the handler cannot fire between tests.
        safety_.stop();
        log_.reset();
        settings_.reset();
        folders_.reset();
        // A failure here is reported against the test function that has just run.
        QVERIFY2(!timedOut_, "a dialog had to be closed by the safety timer");
    }

    // clang-format off
    void initialSelections_data() {
        // The record fields set before opening, as a change text. initialSelections adds more
        // fields to it.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("voice");
        QTest::addColumn<int>("screen");
        QTest::addColumn<QString>("series");
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("freeMiddleChecked");
        QTest::addColumn<bool>("freeMiddleEnabled");
        QTest::addColumn<bool>("seriesEnabled");

        // With nothing stored, the first entry of every list is expected, including the no-voices
        // entry, and both the free middle box and the series list can be used.
        QTest::newRow("defaults") << "" << 0 << 0 << 0 << "A" << "75" << false << true << true;
        // At 90 numbers the free middle keeps its stored tick but is disabled, and the series list
        // is disabled too.
        QTest::newRow("english, 90, other screen, voice Matti")
            << "language=2;max_called_numbers=90;public_screen=2;voice=Matti;free_middle=1" << 2
            << 2 << 2 << "A" << "90" << true << false << false;
        // "ANNA" selects the folder "anna" at index 1, so the stored voice is matched regardless
        // of case. Series B shows the free middle ticked and locked.
        QTest::newRow("swedish, series B, voice in other case")
            << "language=1;coupon_series=1;free_middle=1;voice=ANNA;public_screen=1" << 1 << 1 << 1
            << "B" << "75" << true << false << true;
        // Series C leaves the free middle both ticked and changeable, unlike B.
        QTest::newRow("series C with free middle") << "coupon_series=2;free_middle=1" << 0 << 0 << 0
            << "C" << "75" << true << true << true;
    }
    // clang-format on

    void initialSelections() {
        QFETCH(QString, stored);
        // These fields are added to every row, so the checkboxes and the width field are checked
        // against non-default values below.
        Apply(*settings_, stored + ";enable_number_limit=1;disable_animation=1;"
                                   "enable_background_voice=1;public_screen_width=1024");
        // Taken after Apply and before the dialog exists, so the last comparison shows that
        // constructing the dialog writes nothing.
        const Map before = Snapshot(*settings_);
        CSettingsDlg d(*settings_, *log_);
        // Captions and list texts are expected in the language that was stored, not in the one the
        // list later shows.
        const int lang = settings_->language;

        QCOMPARE(List(d, CSettingsDlg::IDC_LANGUAGE)->currentIndex(), Data<int>("language"));
        QCOMPARE(List(d, CSettingsDlg::IDC_VOICE)->currentIndex(), Data<int>("voice"));
        QCOMPARE(List(d, CSettingsDlg::IDC_PUBLIC_SCREEN)->currentIndex(), Data<int>("screen"));
        QCOMPARE(List(d, CSettingsDlg::IDC_SERIES)->currentText(), Data<QString>("series"));
        QCOMPARE(List(d, CSettingsDlg::IDC_NUMBER_COUNT)->currentText(), Data<QString>("count"));
        QCOMPARE(Box(d, CSettingsDlg::IDC_FREE_MIDDLE)->isChecked(),
                 Data<bool>("freeMiddleChecked"));
        QCOMPARE(Box(d, CSettingsDlg::IDC_FREE_MIDDLE)->isEnabled(),
                 Data<bool>("freeMiddleEnabled"));
        QCOMPARE(List(d, CSettingsDlg::IDC_SERIES)->isEnabled(), Data<bool>("seriesEnabled"));

        // Lists: literals and table texts in the stored language; voices hidden and plain
        // files left out, in name order.
        auto items = [](QComboBox* box) {
            QStringList all;
            for (int i = 0; i < box->count(); ++i)
                all << box->itemText(i);
            return all;
        };
        auto text = [lang](TextId id) {
            return QString::fromStdString(Language::GetText(id, lang));
        };
        // The language names are fixed literals, each in its own language, whatever language is
        // stored.
        QCOMPARE(items(List(d, CSettingsDlg::IDC_LANGUAGE)),
                 QStringList({"Suomi", "Svenska", "English"}));
        // The expected order puts "anna" before "Matti", which is case-insensitive order, since
        // plain character order would put the capital M first. The hidden folder, the backslash
        // folder and notes.txt are all left out.
        QCOMPARE(items(List(d, CSettingsDlg::IDC_VOICE)),
                 QStringList({text(TextId::TXT_NO_VOICES), "anna", "Matti"}));
        QCOMPARE(items(List(d, CSettingsDlg::IDC_PUBLIC_SCREEN)),
                 QStringList({text(TextId::TXT_PUBLIC_SCREEN_DISABLED),
                              text(TextId::TXT_PUBLIC_SCREEN_SAME),
                              text(TextId::TXT_PUBLIC_SCREEN_OTHER)}));
        QCOMPARE(items(List(d, CSettingsDlg::IDC_SERIES)), QStringList({"A", "B", "C"}));
        QCOMPARE(items(List(d, CSettingsDlg::IDC_NUMBER_COUNT)), QStringList({"75", "90"}));
        QCOMPARE(items(List(d, CSettingsDlg::IDC_BALL_SOURCE)),
                 QStringList({text(TextId::TXT_BALL_SOURCE_COMPUTER),
                              text(TextId::TXT_BALL_SOURCE_MACHINE)}));

        // Each control paired with the text-table entry its caption must match in the stored
        // language.
        const std::pair<int, TextId> captions[] = {
            {CSettingsDlg::IDC_NUMBER_COUNT_LABEL, TextId::TXT_NUMBER_COUNT},
            {CSettingsDlg::IDC_LANGUAGE_LABEL, TextId::TXT_LANGUAGE},
            {CSettingsDlg::IDC_VOICE_LABEL, TextId::TXT_VOICE},
            {CSettingsDlg::IDC_PUBLIC_SCREEN_LABEL, TextId::TXT_PUBLIC_SCREEN},
            {CSettingsDlg::IDC_WIDTH_LABEL, TextId::TXT_WIDTH},
            {CSettingsDlg::IDC_HEIGHT_LABEL, TextId::TXT_HEIGHT},
            {CSettingsDlg::IDC_FREE_MIDDLE, TextId::TXT_FREE_MIDDLE},
            {CSettingsDlg::IDC_CANCEL, TextId::TXT_CANCEL},
            {CSettingsDlg::IDC_GAME_HISTORY, TextId::TXT_SHOW_GAME_LOG},
            {CSettingsDlg::IDC_SERIES_LABEL, TextId::TXT_COUPON_SERIES},
            {CSettingsDlg::IDC_NO_ANIMATION, TextId::TXT_DISABLE_ANIMATION},
            {CSettingsDlg::IDC_BALL_SOURCE_LABEL, TextId::TXT_BALL_SOURCE},
            {CSettingsDlg::IDC_CONFIRM_BOARD_ENTRY, TextId::TXT_CONFIRM_BOARD_ENTRY}};
        for (const auto& [id, entry] : captions)
            QCOMPARE(Caption(d, id), text(entry));
        // This caption is expected as the same fixed Finnish literal in every row, whatever
        // language is stored.
        QCOMPARE(Caption(d, CSettingsDlg::IDC_NUMBER_LIMIT), QString("Numeroraja käytössä"));
        QCOMPARE(Caption(d, CSettingsDlg::IDOK_BUTTON), QString("OK"));
        // The dialog is expected to have no window title in any language.
        QCOMPARE(d.windowTitle(), QString());

        // 1024 comes from this test's added fields and 800 from init(), so both edits show the
        // stored sizes.
        QCOMPARE(Edit(d, CSettingsDlg::IDC_WIDTH)->text(), QString("1024"));
        QCOMPARE(Edit(d, CSettingsDlg::IDC_HEIGHT)->text(), QString("800"));
        QVERIFY(Box(d, CSettingsDlg::IDC_NUMBER_LIMIT)->isChecked());
        QVERIFY(Box(d, CSettingsDlg::IDC_NO_ANIMATION)->isChecked());
        QVERIFY(Box(d, CSettingsDlg::IDC_BACKGROUND_VOICE)->isChecked());
        // The background voice box holds the stored value even though it is hidden. okFlags checks
        // that this value comes back through BackgroundVoice().
        QVERIFY(Box(d, CSettingsDlg::IDC_BACKGROUND_VOICE)->isHidden());
        QCOMPARE(Flags(d), QString("none"));
        QCOMPARE(Snapshot(*settings_), before); // opening changes nothing
    }

    // clang-format off
    void countSwitching_data() {
        // Only the state after returning to 75 differs between rows. The state at 90 is the same
        // for all of them.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("checkedAfter75");
        QTest::addColumn<bool>("enabledAfter75");
        // The tick set before the switch to 90 is not restored on the way back to 75; the box
        // comes back unticked but enabled.
        QTest::newRow("series A, free middle on") << "free_middle=1" << false << true;
        QTest::newRow("series C") << "coupon_series=2" << false << true;
        // Series B ticks and locks the free middle again on the way back, whatever the tick was
        // before.
        QTest::newRow("series B") << "coupon_series=1;free_middle=1" << true << false;
    }
    // clang-format on

    void countSwitching() {
        QFETCH(QString, stored);
        Apply(*settings_, stored);
        CSettingsDlg d(*settings_, *log_);
        QComboBox* count = List(d, CSettingsDlg::IDC_NUMBER_COUNT);
        QCheckBox* freeMiddle = Box(d, CSettingsDlg::IDC_FREE_MIDDLE);
        QComboBox* series = List(d, CSettingsDlg::IDC_SERIES);

        // Changing the index fires the dialog's own handlers, so the effects can be checked at
        // once without an event loop.
        count->setCurrentIndex(1); // "90"
        QVERIFY(!freeMiddle->isEnabled());
        QVERIFY(!freeMiddle->isChecked());
        QVERIFY(!series->isEnabled());

        count->setCurrentIndex(0); // back to "75"
        QVERIFY(series->isEnabled());
        QCOMPARE(freeMiddle->isChecked(), Data<bool>("checkedAfter75"));
        QCOMPARE(freeMiddle->isEnabled(), Data<bool>("enabledAfter75"));
    }

    // The board's confirmation can be changed only while the hall's machine is chosen; its tick
    // stays through a change of the source.
    // clang-format off
    void boardConfirmationFollowsTheSource_data() {
        // The stored source must be the list index 0 or 1, because the loop below uses 1 - source
        // as the other choice.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("source");
        QTest::addColumn<bool>("checked");
        // Nothing stored about the board, yet the box is expected ticked, so asking is the
        // record's starting state.
        QTest::newRow("computer, asks") << "" << 0 << true;
        QTest::newRow("machine, asks") << "ball_source=1" << 1 << true;
        QTest::newRow("machine, enters at once") << "ball_source=1;confirm_board_entry=0" << 1
            << false;
    }
    // clang-format on

    void boardConfirmationFollowsTheSource() {
        QFETCH(QString, stored);
        QFETCH(int, source);
        QFETCH(bool, checked);
        Apply(*settings_, stored);
        CSettingsDlg d(*settings_, *log_);
        QComboBox* ballSource = List(d, CSettingsDlg::IDC_BALL_SOURCE);
        QCheckBox* confirm = Box(d, CSettingsDlg::IDC_CONFIRM_BOARD_ENTRY);
        QCOMPARE(ballSource->currentIndex(), source);
        // The loop goes to the stored source, then the other, then back. For source 0 the indexes
        // are 0, 1, 0, and the box is enabled only at the middle step.
        for (const int index : {source, 1 - source, source}) {
            ballSource->setCurrentIndex(index);
            // Disabling the box must not change its tick: the rows expect the stored tick at every
            // step.
            QCOMPARE(confirm->isEnabled(), index == 1);
            QCOMPARE(confirm->isChecked(), checked);
        }
    }

    // Series "B" takes the free middle into the record at once; Esc then cancels the rest.
    void seriesBThenCancel() {
        // Language 2 is stored so that choosing index 0 below is a real change, which Esc must
        // throw away.
        Apply(*settings_, "coupon_series=0;free_middle=0;language=2");
        const Map before = Snapshot(*settings_);
        CSettingsDlg d(*settings_, *log_);
        bool checkedWhileOpen = false;
        // A zero-delay timer runs inside the modal loop that exec() starts below. The steps run
        // while the dialog is open, and Esc ends the loop.
        QTimer::singleShot(0, &d, [&] {
            // Index 1 is "B". Choosing it writes free_middle into the record at once, not on OK,
            // which the next check shows.
            List(d, CSettingsDlg::IDC_SERIES)->setCurrentIndex(1);
            // All three parts are read inside the loop, because after Esc only the record still
            // shows the effect.
            checkedWhileOpen = Box(d, CSettingsDlg::IDC_FREE_MIDDLE)->isChecked() &&
                               !Box(d, CSettingsDlg::IDC_FREE_MIDDLE)->isEnabled() &&
                               settings_->free_middle == 1;
            List(d, CSettingsDlg::IDC_LANGUAGE)
                ->setCurrentIndex(0); // not kept: the dialog is cancelled
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        // exec() returns only after the queued lambda has pressed Esc, and the safety timer covers
        // the case where it never does.
        QCOMPARE(d.exec(), int(QDialog::Rejected));
        QVERIFY(checkedWhileOpen);
        // Only free_middle differs from the record before opening; the language chosen in the loop
        // is gone.
        QCOMPARE(Snapshot(*settings_), With(before, "free_middle=1"));
        // The record did change; the operator window acts on Change() only after OK.
        QCOMPARE(Flags(d), QString("restart"));
    }

    // clang-format off
    void okFlags_data() {
        // The record fields set before opening.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("action"); // control name=value
        QTest::addColumn<QString>("changed");
        QTest::addColumn<QString>("flags"); // what the change brings with it

        QTest::newRow("nothing") << "" << "" << "" << "none";
        QTest::newRow("language") << "" << "language=2" << "language=2" << "language";
        // Switching 75 to 90 also clears a stored free middle, so two keys change and both the
        // restart and reread flags are raised.
        QTest::newRow("count 75 to 90") << "free_middle=1" << "count=1"
            << "max_called_numbers=90;free_middle=0" << "restart reread";
        QTest::newRow("count 90 to 75") << "max_called_numbers=90" << "count=0"
            << "max_called_numbers=75" << "restart reread";
        QTest::newRow("series A to C") << "" << "series=2" << "coupon_series=2" << "restart reread";
        // Choosing B writes the free middle too, matching what seriesBThenCancel sees while the
        // dialog is open.
        QTest::newRow("series A to B") << "" << "series=1" << "coupon_series=1;free_middle=1"
            << "restart reread";
        // Leaving B does not clear the free middle that B set.
        QTest::newRow("series B to A keeps free middle") << "coupon_series=1;free_middle=1"
            << "series=0" << "coupon_series=0" << "restart reread";
        QTest::newRow("free middle") << "" << "freeMiddle=1" << "free_middle=1" << "restart";
        QTest::newRow("public screen") << "" << "screen=1" << "public_screen=1" << "screen";
        QTest::newRow("width") << "" << "width=1280" << "public_screen_width=1280" << "screen";
        QTest::newRow("height") << "" << "height=0" << "public_screen_height=0" << "screen";
        QTest::newRow("no animation") << "" << "noAnimation=1" << "disable_animation=1" << "restart";
        // A change can be stored with no flag raised, so the record and Change() are checked
        // separately.
        QTest::newRow("number limit") << "" << "numberLimit=1" << "enable_number_limit=1" << "none";
        // Voice index 2 is "Matti", because the list holds the no-voices entry, then "anna", then
        // "Matti".
        QTest::newRow("voice folder") << "" << "voice=2" << "voice=Matti" << "none";
        // Index 0, the no-voices entry, stores an empty voice.
        QTest::newRow("no voice") << "voice=anna" << "voice=0" << "voice=" << "none";
        QTest::newRow("background voice carried through") << "enable_background_voice=0" << "" << ""
            << "none";
        // Ranges are sorted, 7 is absorbed by 1-500, and the text is stored as "1-500, 1201-1300"
        // with the spaces at the ends dropped.
        QTest::newRow("coupons in play, sorted and merged") << "" << "coupons= 1201-1300,1-500, 7 "
            << "coupons_in_play=1-500, 1201-1300" << "coupons";
        // Spaces only are stored as an empty text, which this row's name reads as the whole
        // series.
        QTest::newRow("coupons in play cleared: the whole series") << "coupons_in_play=1-500"
            << "coupons=  " << "coupons_in_play=" << "coupons";
        // 1-250,251-500 merges to the stored 1-500, so nothing is written and no flag is raised.
        QTest::newRow("coupons in play written another way") << "coupons_in_play=1-500"
            << "coupons=1-250,251-500" << "" << "none";
        QTest::newRow("hall server on") << "" << "hall=1" << "hall_server=1" << "hall";
        QTest::newRow("hall server off") << "hall_server=1" << "hall=0" << "hall_server=0" << "hall";
        QTest::newRow("hall server port") << "hall_server=1" << "port=9000" << "hall_server_port=9000"
            << "hall";
        // Index 0 is the "All addresses" entry, whose data is empty, so an empty address is
        // stored.
        QTest::newRow("hall server on all addresses") << "hall_server_address=127.0.0.1"
            << "address=0" << "hall_server_address=" << "hall";
        QTest::newRow("players mark by hand") << "hall_server=1" << "handMarking=1"
            << "phone_hand_marking=1" << "hall";
        // A stored address that the list does not offer is kept as it was on OK.
        QTest::newRow("hall server address gone, kept") << "hall_server_address=192.0.2.7" << ""
            << "" << "none";
        QTest::newRow("balls from the hall's machine") << "" << "ballSource=1" << "ball_source=1"
            << "restart";
        QTest::newRow("balls from this computer again") << "ball_source=1" << "ballSource=0"
            << "ball_source=0" << "restart";
        QTest::newRow("board click enters at once") << "ball_source=1" << "confirmBoard=0"
            << "confirm_board_entry=0" << "none";
        QTest::newRow("board click asks again") << "ball_source=1;confirm_board_entry=0"
            << "confirmBoard=1" << "confirm_board_entry=1" << "none";
        // With the computer drawing, the confirmation box is disabled. The click has no effect,
        // and nothing is stored.
        QTest::newRow("board confirmation kept while the computer draws")
            << "confirm_board_entry=0" << "confirmBoard=1" << "" << "none";
    }
    // clang-format on

    void okFlags() {
        QFETCH(QString, stored);
        QFETCH(QString, action);
        Apply(*settings_, stored);
        const Map before = Snapshot(*settings_);
        CSettingsDlg d(*settings_, *log_);
        // Shown so that the OK click can hide it, which the isHidden check relies on.
        d.show();
        if (!action.isEmpty()) {
            // The action text splits at its first '=': "count=1" gives the control "count" and the
            // value "1". An empty action skips this block, so OK is pressed on an untouched
            // dialog.
            const int id = ControlNamed(action.section('=', 0, 0));
            // For a list the value is an index, for an edit it is the text, and for a box any
            // value means one click that flips the tick.
            const QString value = action.section('=', 1);
            QWidget* w = d.Control(id);
            if (auto* list = qobject_cast<QComboBox*>(w))
                list->setCurrentIndex(value.toInt());
            else if (auto* edit = qobject_cast<QLineEdit*>(w))
                edit->setText(value);
            else if (auto* box = qobject_cast<QCheckBox*>(w))
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        }
        // OK without exec(): accept() still sets the result and hides the dialog, which the next
        // two checks read.
        Button(d, CSettingsDlg::IDOK_BUTTON)->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(d.isHidden());
        // Checked before the record, so a row with the wrong flags reports that first.
        QCOMPARE(Flags(d), Data<QString>("flags"));
        QCOMPARE(Snapshot(*settings_), With(before, Data<QString>("changed")));
        // The background voice box has no control name in the rows, so this checks that its stored
        // value comes back unchanged on OK.
        QCOMPARE(d.BackgroundVoice(), settings_->enable_background_voice);
    }

    // clang-format off
    void sizeRefused_data() {
        // Text put into the width edit before OK; the height column below works the same way.
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("width 100000") << "100000" << "800" << int(CSettingsDlg::IDC_WIDTH) << kRange;
        QTest::newRow("height 100000") << "600" << "100000" << int(CSettingsDlg::IDC_HEIGHT) << kRange;
        // Twenty digits overflow an int, yet the expected message is the range one, not the
        // positive-integer one.
        QTest::newRow("many digits") << "99999999999999999999" << "800" << int(CSettingsDlg::IDC_WIDTH) << kRange;
        QTest::newRow("negative") << "-5" << "800" << int(CSettingsDlg::IDC_WIDTH) << kPositive;
        QTest::newRow("letters") << "abc" << "800" << int(CSettingsDlg::IDC_WIDTH) << kPositive;
        QTest::newRow("empty") << "600" << "" << int(CSettingsDlg::IDC_HEIGHT) << kPositive;
        QTest::newRow("trailing text") << "12px" << "800" << int(CSettingsDlg::IDC_WIDTH) << kPositive;
        // A bad height is reported even though the width is also bad, so the height is validated
        // first and only its message appears.
        QTest::newRow("both bad: height first") << "x" << "100000" << int(CSettingsDlg::IDC_HEIGHT) << kRange;
    }
    // clang-format on

    void sizeRefused() {
        // English is stored so that the expected messages are English. Choosing Finnish in the
        // list below does not change the language of the messages.
        Apply(*settings_, "language=2");
        const Map before = Snapshot(*settings_);
        CSettingsDlg d(*settings_, *log_);
        d.show();
        List(d, CSettingsDlg::IDC_LANGUAGE)
            ->setCurrentIndex(0); // a change that must not be stored either
        Edit(d, CSettingsDlg::IDC_WIDTH)->setText(Data<QString>("width"));
        Edit(d, CSettingsDlg::IDC_HEIGHT)->setText(Data<QString>("height"));
        MessageBoxAnswerer answers;
        Button(d, CSettingsDlg::IDOK_BUTTON)->click();
        // Exactly one box appears, so validation stops at the first refused field.
        QCOMPARE(answers.texts, QStringList({Data<QString>("message")}));
        QVERIFY(d.isVisible());
        // The result is still the value a new dialog starts with, because the refused OK never
        // calls accept or reject.
        QCOMPARE(d.result(), int(QDialog::Rejected)); // not closed: result untouched
        // Focus goes to the refused field, which the row names by id.
        QCOMPARE(d.focusWidget(), d.Control(Data<int>("field")));
        QCOMPARE(Flags(d), QString("none"));
        QCOMPARE(Snapshot(*settings_), before);
    }

    // clang-format off
    void couponsRefused_data() {
        // The language the record holds, which sets the language of the expected message.
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("reversed") << 2 << "1-500, 500-1"
            << "The range \"500-1\" ends before it begins.";
        QTest::newRow("zero, Finnish") << 0 << "0-10"
            << QString::fromUtf8("Lapun numero 0 ei ole välillä 1\u2013999999.");
        QTest::newRow("letters, Swedish") << 1 << "1-5, abc"
            << QString::fromUtf8("\"abc\" är inget kupongnummer eller intervall: skriv "
                                 "intervallen som 1-500, 1201-1300.");
        QTest::newRow("missing number") << 2 << "5-" << "\"5-\" lacks a number: write a range as 1-500.";
        // Overflowing digits in a range are reported as out of range, as with the sizes.
        QTest::newRow("many digits") << 2 << "1-99999999999999999999"
            << "Coupon number 99999999999999999999 is outside 1 to 999999.";
    }
    // clang-format on

    // A bad range keeps the dialog open with its message, the focus in the field, and stores
    // nothing, like a refused size.
    void couponsRefused() {
        QFETCH(int, language);
        // 1-100 gives the field a known value to check on opening, which the refused text then
        // replaces.
        Apply(*settings_, QString("language=%1;coupons_in_play=1-100").arg(language));
        const Map before = Snapshot(*settings_);
        CSettingsDlg d(*settings_, *log_);
        d.show();
        QCOMPARE(Edit(d, CSettingsDlg::IDC_COUPONS_IN_PLAY)->text(), QString("1-100"));
        // A good width that must not reach the record either, because one refused field stops the
        // whole OK.
        Edit(d, CSettingsDlg::IDC_WIDTH)->setText("1280"); // a change that must not be stored
        Edit(d, CSettingsDlg::IDC_COUPONS_IN_PLAY)->setText(Data<QString>("text"));
        MessageBoxAnswerer answers;
        Button(d, CSettingsDlg::IDOK_BUTTON)->click();
        QCOMPARE(answers.texts, QStringList({Data<QString>("message")}));
        QVERIFY(d.isVisible());
        QCOMPARE(d.focusWidget(), d.Control(CSettingsDlg::IDC_COUPONS_IN_PLAY));
        QCOMPARE(Flags(d), QString("none"));
        QCOMPARE(Snapshot(*settings_), before);
    }

    // clang-format off
    void hallPortRefused_data() {
        // Typed after the hall server is switched on, so the port edit is enabled.
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("message");
        // Numbers below 1024 or above 65535, including ones that overflow an int, get the range
        // message; anything not a plain positive integer gets kPositive.
        const QString range = "Enter an integer between 1024 and 65535.";
        QTest::newRow("80") << "80" << range;
        QTest::newRow("1023") << "1023" << range;
        QTest::newRow("65536") << "65536" << range;
        QTest::newRow("many digits") << "99999999999999999999" << range;
        QTest::newRow("letters") << "http" << kPositive;
        QTest::newRow("negative") << "-8765" << kPositive;
        QTest::newRow("empty") << "" << kPositive;
    }
    // clang-format on

    void hallPortRefused() {
        const Map before = Snapshot(*settings_);
        CSettingsDlg d(*settings_, *log_);
        d.show();
        // Switched on in the dialog only; the record still has the server off, and the unchanged
        // snapshot shows that a refused OK stores neither change.
        Box(d, CSettingsDlg::IDC_HALL_SERVER)->setChecked(true);
        Edit(d, CSettingsDlg::IDC_HALL_PORT)->setText(Data<QString>("port"));
        // Every row's port is refused, and the address line stays empty instead of showing an
        // address with a bad port.
        QVERIFY(Find<QLabel>(d, CSettingsDlg::IDC_HALL_URL)->text().isEmpty());
        MessageBoxAnswerer answers;
        Button(d, CSettingsDlg::IDOK_BUTTON)->click();
        QCOMPARE(answers.texts, QStringList({Data<QString>("message")}));
        QVERIFY(d.isVisible());
        QCOMPARE(d.focusWidget(), d.Control(CSettingsDlg::IDC_HALL_PORT));
        QCOMPARE(Snapshot(*settings_), before);
    }

    // "All addresses" first, then this machine's; the address line shows what browsers open.
    void hallAddressesAndAddressLine() {
        // A loopback address is stored because every machine's list is expected to offer it.
        Apply(*settings_,
              "language=2;hall_server=1;hall_server_port=8800;hall_server_address=127.0.0.1");
        CSettingsDlg d(*settings_, *log_);
        QComboBox* addresses = List(d, CSettingsDlg::IDC_HALL_ADDRESS);
        // The first entry's empty data is the value that "address=0" stores in okFlags.
        QCOMPARE(addresses->itemText(0), QString("All addresses"));
        QCOMPARE(addresses->itemData(0).toString(), QString());
        QCOMPARE(addresses->currentText(), QString("127.0.0.1"));
        QLabel* line = Find<QLabel>(d, CSettingsDlg::IDC_HALL_URL);
        QCOMPARE(line->text(), QString("http://127.0.0.1:8800/"));
        Edit(d, CSettingsDlg::IDC_HALL_PORT)->setText("9001");
        // The line follows the port edit at once, without pressing OK.
        QCOMPARE(line->text(), QString("http://127.0.0.1:9001/"));
        // ::1 is checked only where the machine lists it. An IPv6 address is shown in brackets, as
        // URLs require.
        if (const int v6 = addresses->findData("::1"); v6 >= 0) {
            addresses->setCurrentIndex(v6);
            QCOMPARE(line->text(), QString("http://[::1]:9001/"));
        }
        // Switching the server off empties the line and disables both the address list and the
        // port.
        Box(d, CSettingsDlg::IDC_HALL_SERVER)->setChecked(false);
        QVERIFY(line->text().isEmpty());
        QVERIFY(!addresses->isEnabled());
        QVERIFY(!Edit(d, CSettingsDlg::IDC_HALL_PORT)->isEnabled());
    }

    // Through the modal loop: refused, corrected, then accepted with Enter.
    void sizeRefusedThenAccepted() {
        CSettingsDlg d(*settings_, *log_);
        MessageBoxAnswerer answers;
        bool stayedOpen = false;
        // Runs inside exec(): the refused OK keeps the modal loop going, and Return later ends it
        // with Accepted.
        QTimer::singleShot(0, &d, [&] {
            Edit(d, CSettingsDlg::IDC_WIDTH)->setText("100000");
            Button(d, CSettingsDlg::IDOK_BUTTON)->click();
            stayedOpen = d.isVisible();
            // The spaces around the number are accepted, and 1280 is stored.
            Edit(d, CSettingsDlg::IDC_WIDTH)->setText(" 1280 ");
            // Return in the edit accepts the dialog through its default button. A second refusal
            // would add a message and fail the texts check.
            QTest::keyClick(Edit(d, CSettingsDlg::IDC_WIDTH), Qt::Key_Return);
        });
        QCOMPARE(d.exec(), int(QDialog::Accepted));
        QVERIFY(stayedOpen);
        // Only the first OK showed a message; the corrected width went through without one.
        QCOMPARE(answers.texts, QStringList({kRange}));
        QCOMPARE(settings_->public_screen_width, 1280);
        QCOMPARE(Flags(d), QString("screen"));
    }

    // A list change takes and puts back the values: the refused field returns to its last
    // good value, while the operator's other entries and clicks stay.
    void refusedFieldRevertsOnListChange() {
        CSettingsDlg d(*settings_, *log_);
        d.show();
        MessageBoxAnswerer answers;
        // Nothing is validated yet; typing alone raises no message.
        Edit(d, CSettingsDlg::IDC_HEIGHT)->setText("abc");
        Edit(d, CSettingsDlg::IDC_WIDTH)->setText("1280");
        Box(d, CSettingsDlg::IDC_NO_ANIMATION)->setChecked(true);
        Box(d, CSettingsDlg::IDC_NUMBER_LIMIT)->setChecked(true);
        // The list change validates the fields. "abc" brings up kPositive through the answerer,
        // and the height goes back to its last good value.
        List(d, CSettingsDlg::IDC_NUMBER_COUNT)->setCurrentIndex(1);
        QCOMPARE(answers.texts, QStringList({kPositive}));
        // 800 is the height init() stored, the last good value before "abc".
        QCOMPARE(Edit(d, CSettingsDlg::IDC_HEIGHT)->text(), QString("800"));
        QCOMPARE(Edit(d, CSettingsDlg::IDC_WIDTH)->text(), QString("1280"));
        QVERIFY(Box(d, CSettingsDlg::IDC_NO_ANIMATION)->isChecked());
        QVERIFY(Box(d, CSettingsDlg::IDC_NUMBER_LIMIT)->isChecked());
        QCOMPARE(d.focusWidget(), d.Control(CSettingsDlg::IDC_HEIGHT));
        QVERIFY(!Box(d, CSettingsDlg::IDC_FREE_MIDDLE)->isEnabled()); // the count rule still ran
    }

    // clang-format off
    void unselectedLists_data() {
        // Stored values, some outside what the lists offer.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typedSeries");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("openIndex");
        QTest::addColumn<QString>("changed");
        QTest::addColumn<QString>("flags");

        // Language 7 matches no entry, so the list opens on index 0, and OK stores language 0 with
        // the language flag.
        QTest::newRow("language 7") << "language=7" << "" << "language" << 0 << "language=0" << "language";
        QTest::newRow("language -1") << "language=-1" << "" << "language" << 0 << "language=0" << "language";
        QTest::newRow("count 80") << "max_called_numbers=80" << "" << "count" << 0
            << "max_called_numbers=75" << "restart reread";
        QTest::newRow("public screen 9") << "public_screen=9" << "" << "screen" << 0
            << "public_screen=0" << "screen";
        QTest::newRow("series 5") << "coupon_series=5" << "" << "series" << 0 << "coupon_series=0"
            << "restart reread";
        // A voice folder that no longer exists leaves the list with no selection. OK then keeps
        // the stored name and raises no flag.
        QTest::newRow("voice folder gone") << "voice=Gone" << "" << "voice" << -1 << "" << "none";
        // The series list is editable. Text that names no series keeps the stored C, at index 2,
        // and stores nothing.
        QTest::newRow("series text names nothing") << "coupon_series=2" << "Z" << "series" << 2 << ""
            << "none";
        // "c" selects series C whatever the case, so C is stored even though the list opened on A.
        QTest::newRow("series typed in other case") << "" << "c" << "series" << 0 << "coupon_series=2"
            << "restart reread";
        QTest::newRow("ball source 7") << "ball_source=7" << "" << "ballSource" << 0
            << "ball_source=0" << "restart";
        // Sizes out of range are clamped on OK: -5 becomes 0 and 123456 becomes 99999. The
        // "screen" list opens on its stored index 0.
        QTest::newRow("screen size out of range")
            << "public_screen_width=-5;public_screen_height=123456" << "" << "screen" << 0
            << "public_screen_width=0;public_screen_height=99999" << "screen";
    }
    // clang-format on

    void unselectedLists() {
        QFETCH(QString, stored);
        QFETCH(QString, typedSeries);
        Apply(*settings_, stored);
        const Map before = Snapshot(*settings_);
        CSettingsDlg d(*settings_, *log_);
        d.show();
        // The list column names which list's opening index to check, through ControlNamed.
        QCOMPARE(List(d, ControlNamed(Data<QString>("list")))->currentIndex(),
                 Data<int>("openIndex"));
        if (!typedSeries.isEmpty()) {
            // The editable series list has its own line edit. Selecting everything first makes the
            // typed text replace the current text.
            QLineEdit* edit = List(d, CSettingsDlg::IDC_SERIES)->lineEdit();
            edit->selectAll();
            QTest::keyClicks(edit, typedSeries);
        }
        Button(d, CSettingsDlg::IDOK_BUTTON)->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // Every row is accepted; the record shows what OK made of the values the lists could not
        // show.
        QCOMPARE(Snapshot(*settings_), With(before, Data<QString>("changed")));
        QCOMPARE(Flags(d), Data<QString>("flags"));
    }

    // clang-format off
    void gameHistory_data() {
        // Whether the log is opened before the dialog is built.
        QTest::addColumn<bool>("logOpen");
        QTest::addColumn<bool>("openerWorks");
        QTest::addColumn<int>("opened");
        QTest::addColumn<QString>("message");
        // With no log open the opener is never called, and the expected message starts with "No
        // game log is open.".
        QTest::newRow("no log") << false << true << 0 << "No game log is open.";
        QTest::newRow("log open") << true << true << 1 << "";
        // The opener is still called once, and its false return brings up a message that starts
        // with "Could not open".
        QTest::newRow("editor does not start") << true << false << 1 << "Could not open";
    }
    // clang-format on

    void gameHistory() {
        QFETCH(bool, logOpen);
        QFETCH(bool, openerWorks);
        // OpenLog with nullptr, so that the log file exists for the exists() check below.
        if (logOpen)
            log_->OpenLog(nullptr);
        QCOMPARE(log_->IsOpen(), logOpen);
        const Map before = Snapshot(*settings_);
        CSettingsDlg d(*settings_, *log_);
        QStringList opened;
        // Replaces the dialog's way of opening a file, so no editor starts. The lambda records
        // each path and returns the row's result.
        d.SetFileOpener([&](const QString& path) {
            opened << path;
            return openerWorks;
        });
        d.show();
        MessageBoxAnswerer answers;
        // The log is opened from inside the dialog; the answerer collects any message this click
        // brings up.
        Button(d, CSettingsDlg::IDC_GAME_HISTORY)->click();

        QCOMPARE(opened.size(), Data<int>("opened"));
        if (!opened.isEmpty()) {
            QCOMPARE(opened.front(), QString::fromStdString(log_->GetLogFilePath()));
            QVERIFY(std::filesystem::exists(opened.front().toStdString()));
        }
        QFETCH(QString, message);
        // A row's message is only the start of the text, because the failure message also carries
        // the log's path.
        if (message.isEmpty()) {
            QVERIFY(answers.texts.isEmpty());
        } else {
            QCOMPARE(answers.texts.size(), 1);
            QVERIFY2(answers.texts.front().startsWith(message), qPrintable(answers.texts.front()));
            // Where the editor does not start, the operator is told where the log is.
            if (logOpen)
                QVERIFY(answers.texts.front().contains(QDir::toNativeSeparators(
                    QFileInfo(QString::fromStdString(log_->GetLogFilePath())).absoluteFilePath())));
        }
        QVERIFY(d.isVisible()); // the dialog goes on
        QCOMPARE(Snapshot(*settings_), before);
    }

    // Every visible control lies inside the dialog, none overlaps another, and each shows
    // its whole caption, in every language.
    // clang-format off
    void layout_data() {
        // Captions change length between languages, so the layout is checked in each one.
        QTest::addColumn<int>("language");
        QTest::newRow("Finnish") << 0;
        QTest::newRow("Swedish") << 1;
        QTest::newRow("English") << 2;
    }
    // clang-format on

    void layout() {
        QFETCH(int, language);
        settings_->language = language;
        CSettingsDlg d(*settings_, *log_);
        d.show();
        // Child geometries are relative to the dialog, so the dialog's own rect is the area they
        // must lie in.
        const QRect inside = d.rect();
        QList<QWidget*> controls;
        // Only direct children are examined; controls placed inside a group box are not in this
        // list.
        for (QWidget* w : d.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Hidden controls take no space. Group boxes are skipped because they enclose other
            // controls, which would count as overlaps.
            if (w->isHidden() || w->inherits("QGroupBox"))
                continue;
            controls << w;
            QVERIFY2(inside.contains(w->geometry()), qPrintable(w->metaObject()->className()));
            // A label or button narrower than its size hint would cut its caption, which Describe
            // names in the failure.
            if (w->inherits("QLabel") || w->inherits("QAbstractButton"))
                QVERIFY2(w->sizeHint().width() <= w->width(), qPrintable(Describe(w)));
        }
        // Each pair is compared once, so n controls take n(n-1)/2 checks.
        for (int i = 0; i < controls.size(); ++i)
            for (int j = i + 1; j < controls.size(); ++j)
                QVERIFY2(!controls[i]->geometry().intersects(controls[j]->geometry()),
                         qPrintable(Describe(controls[i]) + " and " + Describe(controls[j])));
        // With ZORVI_SETTINGS_GRAB naming a folder, each language's dialog is saved there as
        // settings-<language>.png, for example settings-2.png for English.
        if (const QByteArray dir = qgetenv("ZORVI_SETTINGS_GRAB"); !dir.isEmpty())
            d.grab().save(QString("%1/settings-%2.png").arg(QString(dir)).arg(language));
    }
};

// Creates the application and runs every private slot as a test, with init() before and cleanup()
// after each.
QTEST_MAIN(SettingsDialogTest)
#include "SettingsDialogTest.moc"
