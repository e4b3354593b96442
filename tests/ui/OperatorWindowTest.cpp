// The operator window on the offscreen platform: start-up, keys, colours, the ways out.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <memory>

#include "CZorviDlg.h"
#include "ControlIds.h"
#include "DialogResult.h"
#include "GuiSupport.h"
#include "KeyFilter.h"
#include "PageCalls.h"
#include "PageFanOut.h"
#include "PaintHelper.h"
#include "ProgramState.h"
#include "Random.h"
#include "RecordingPlayersScreen.h"
#include "Settings.h"
#include "StateFile.h"
#include "StaticControl.h"
#include "TestFolders.h"
#include "WindowTitle.h"

using namespace zorvi;
using test::ModalScript;
using Answer = ModalScript::Answer;

namespace {

// The colours the tests expect of cells and displays, passed through PaintHelper so that they
// compare equal to what StaticControl reports. Red marks the last drawn number, and dark green an
// earlier one on the board and on a checked coupon. Dark green is also the colour of the count,
// row and checked-coupon displays.
const QColor kRed = PaintHelper::ToQColor(PaintHelper::Rgb(255, 0, 0));
const QColor kDarkGreen = PaintHelper::ToQColor(PaintHelper::Rgb(0, 121, 17));
const QColor kGreen = PaintHelper::ToQColor(PaintHelper::Rgb(0, 160, 30));
// Olive is the free middle cell of the coupon panel, as couponPanelColoursWithFreeMiddle checks.
const QColor kOlive = PaintHelper::ToQColor(PaintHelper::Rgb(180, 180, 0));

// The background a control paints with, or an invalid colour for the platform's own.
QColor Background(CZorviDlg& window, int id) {
    // Board cells and displays are StaticControls. Any other control gives a null cast and so an
    // invalid colour, the same as a control left to the platform.
    auto* control = qobject_cast<StaticControl*>(window.ControlById(id));
    if (!control)
        return QColor();
    // No colours or no brush means the control paints the platform's background. The invalid
    // QColor returned for it compares unequal to every valid colour, so a cleared cell fails each
    // colour check and passes isValid() == false.
    const auto colours = control->currentColours();
    return colours && colours->brush ? *colours->brush : QColor();
}

// A stored game of `drawn` numbers with the given interval, as the program saves it.
void StoreGame(int drawn, int autoSpeed, int autoMode = 0) {
    // The game is built away from any window, on default Settings and its own generator seeded 99,
    // so it does not draw from the class's generator.
    Settings settings;
    Random15 generator(99);
    ProgramState state(generator);
    state.AttachSettings(settings);
    // ResetGame comes before the draws, since DrawNext needs a started game to take numbers from.
    state.ResetGame();
    for (int i = 0; i < drawn; ++i)
        state.DrawNext();
    // These fields are set after the draws, just before saving, so that the stored file carries
    // the interval and automatic mode the start-up tests read back.
    state.auto_speed = autoSpeed;
    state.auto_new_number = autoMode;
    // A failing QVERIFY returns only from this helper. The calling test goes on, but it is already
    // marked failed.
    QVERIFY(StateFile::SaveState(state));
}

// A page beside the public screen (as the hall server is): what it is sent, in short.
class NotedPage : public PageCalls {
public:
    void PageReset(int numberCount, const std::string&) override {
        calls << QStringLiteral("reset %1").arg(numberCount);
    }
    void PageUpdateMainScreen(int currentNumber, int count, int row) override {
        calls << QStringLiteral("update %1 %2 %3").arg(currentNumber).arg(count).arg(row);
    }
    void PageShowTicket(const PageTicket& ticket) override {
        calls << QStringLiteral("ticket %1 %2").arg(ticket.couponNumber).arg(ticket.winner);
    }
    // The whole-game call a page gets when a stored game is resumed or when it registers late. It
    // lists every drawn number at once instead of replaying the updates.
    void PageShowGame(const PageGame& game) override {
        QStringList numbers;
        for (int n : game.drawn)
            numbers << QString::number(n);
        // The " ticket" suffix appears only when the game carries a shown ticket, so a late page
        // is told whether a coupon check is on screen.
        calls << QStringLiteral("game %1 [%2] row %3%4")
                     .arg(game.numberCount)
                     .arg(numbers.join(QLatin1Char(',')))
                     .arg(game.row)
                     .arg(game.ticket ? QStringLiteral(" ticket") : QString());
    }
    QStringList calls;
};

// Joins numbers with commas and no spaces, for example {40, 17} gives "40,17" and an empty list
// gives an empty string. The test tables write their expectations in this form.
QString Numbers(const std::vector<int>& drawn) {
    QStringList numbers;
    for (int n : drawn)
        numbers << QString::number(n);
    return numbers.join(QLatin1Char(','));
}

} // namespace

// Each slot gets fresh data folders from init() and drops them in cleanup(). The one Random15
// seeded 4242 lives as long as this test object and is handed to every window the class starts.
class OperatorWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestFolders> folders_;
    Random15 generator_{4242};

    // Every slot starts its window through this call, so each window shares the class's generator
    // and answers its prompts from the slot's own script.
    test::OperatorWindow StartWindow(ModalScript& script) {
        return test::StartOperatorWindow(generator_, script);
    }
    // A timestamp of 0 is the default. releaseAndPressAtOneTimeContinueTheHold uses it as "no
    // times known", which counts as a new press.
    static void Key(CZorviDlg& window, QEvent::Type type, int key,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false,
                    unsigned long timestamp = 0) {
        test::SendKey(window, type, key, modifiers, autoRepeat, timestamp);
    }
    static void Tap(CZorviDlg& window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        test::TapKey(window, key, modifiers);
    }
    static void EndDrawLock(CZorviDlg& window) { test::EndDrawLock(window); }
    // The lock is ended first because a Space pressed within a second of the last draw is refused,
    // as heldSpaceDrawsOnce shows. Without it the second of two DrawOnce calls would draw nothing.
    static void DrawOnce(CZorviDlg& window) {
        EndDrawLock(window);
        Tap(window, Qt::Key_Space);
    }

private slots:
    // Each test function runs in its own plain folders, so no stored game, settings or log carries
    // over from the one before.
    void init() { folders_ = test::PlainGameFolders(); }
    void cleanup() { folders_.reset(); }

    // Every page registered on the window follows the game: a resumed game arrives whole, then
    // each draw, row change and checked coupon; a page that comes late is shown all of it.
    void pagesFollowTheGame() {
        // Four numbers drawn and an interval of 5 make up the stored game the window is offered at
        // start.
        StoreGame(4, 5);
        // The single Yes answers "Load previous state?", so the window resumes the four numbers.
        ModalScript script{Answer::Yes};
        // The window is built but not started, so the early page is registered before Start()
        // sends the resumed game.
        auto window = test::BuildOperatorWindow(generator_);
        NotedPage early;
        window->Pages().Register(&early);
        window->Start();
        QCOMPARE(window->State().number_count, 4);
        const QString resumed = Numbers(window->State().DrawnNumbers());
        // A resume gives an early page two calls: a reset to the 75-number board, then the whole
        // game in one call.
        QCOMPARE(early.calls, (QStringList{QStringLiteral("reset 75"),
                                           QStringLiteral("game 75 [%1] row 1").arg(resumed)}));

        early.calls.clear();
        DrawOnce(*window);
        // The fifth number, read right after the draw, which the update call must name with count
        // 5 and row 1.
        const int fifth = window->State().CurrentNumber();
        auto* field = qobject_cast<QLineEdit*>(window->ControlById(Control::CouponField));
        field->setFocus();
        field->setText(QStringLiteral("3"));
        // Return with the coupon field focused checks coupon 3. The page then gets a ticket call
        // with winner 0, after the draw's update.
        Tap(*window, Qt::Key_Return);
        QCOMPARE(early.calls, (QStringList{QStringLiteral("update %1 5 1").arg(fifth),
                                           QStringLiteral("ticket 3 0")}));

        NotedPage late;
        window->Pages().Register(&late);
        // A page registered mid-game gets one whole-game call holding all five numbers and the
        // ticket on screen, and nothing of the earlier calls.
        QCOMPARE(late.calls, (QStringList{QStringLiteral("game 75 [%1] row 1 ticket")
                                              .arg(Numbers(window->State().DrawnNumbers()))}));
        // Both pages are locals declared after the window, so they are destroyed before it.
        // Unregistering them first keeps the window from holding pointers to pages that are gone.
        window->Pages().Unregister(&late);
        window->Pages().Unregister(&early);
        QVERIFY2(script.Done() && !script.Unexpected(), qPrintable(script.Seen().join(" | ")));
    }

    // The players' window through its interface alone, no browser engine: opened at start-up
    // on the same screen with the page folder of the language, its draw button draws and gives
    // the keys back, Esc and its close button hide it, the next draw brings it back, and its
    // page follows every number.
    void playersWindowFollowsTheOperatorWindow() {
        // Language 2 with the public screen on. The texts the test expects are the English ones,
        // and so is the html/en page folder.
        test::WriteSettings([](Settings& s) {
            s.language = 2;
            s.public_screen = 1;
            s.enable_background_voice = 0;
        });
        ModalScript script;
        auto window = StartWindow(script);
        // In the test build the players' screen is a RecordingPlayersScreen. The cast checks that
        // before its calls and buttons are read.
        auto* screen = dynamic_cast<test::RecordingPlayersScreen*>(&window->PublicScreen());
        QVERIFY(screen);
        QVERIFY(screen->created() && screen->window()->isVisible());
        // The first call the screen gets at start-up opens it, recorded as "open 1".
        QCOMPARE(screen->calls.first(), QStringLiteral("open 1"));
        QVERIFY2(screen->Folder().endsWith(QStringLiteral("html/en")),
                 qPrintable(screen->Folder()));
        QVERIFY(screen->DrawButton()->isEnabled());
        QCOMPARE(screen->DrawButton()->text(), QStringLiteral("Draw (Spacebar)"));

        // The players' window's own draw button takes the same path as Space in the operator
        // window: one number is drawn and the draw lock starts.
        screen->DrawButton()->click();
        QCOMPARE(window->State().number_count, 1);
        QVERIFY(!screen->DrawButton()->isEnabled()); // the one-second lock, on both buttons
        // After a click in the players' window the keyboard is back in the coupon field, so the
        // operator can type a coupon at once.
        QCOMPARE(QApplication::focusWidget(), window->ControlById(Control::CouponField));

        // Esc hides only the players' window and records it as not shown. The operator window
        // stays, as escapeNeverClosesAndTheWaysOut also shows.
        Tap(*window, Qt::Key_Escape);
        QVERIFY(!screen->window()->isVisible());
        QCOMPARE(window->State().shown_public_screen, 0);
        // A draw while the players' window is hidden brings it back and records it as shown again.
        DrawOnce(*window);
        QVERIFY(screen->window()->isVisible());
        QCOMPARE(window->State().shown_public_screen, 1);

        // The players' close button hides that window alone. The operator window stays visible and
        // the page still holds every drawn number.
        screen->CloseButton()->click();
        QVERIFY(!screen->window()->isVisible());
        QVERIFY(window->isVisible());
        QCOMPARE(screen->shown.Game().drawn, window->State().DrawnNumbers());
        QVERIFY2(!script.Unexpected(), qPrintable(script.Seen().join(" | ")));
    }

    void startsFreshWithoutStoredGame() {
        ModalScript script;
        auto window = StartWindow(script);
        QVERIFY(script.Seen().isEmpty());
        // LoadedAtStart is 0 when no game was stored. It is 1 for a resumed game and -1 for a
        // broken one reset.
        QCOMPARE(window->Commands().LoadedAtStart(), 0);
        // With no extra-version file in the program folder the title is the base text alone, as
        // the "no file" row of windowTitle gives.
        QCOMPARE(window->windowTitle(), QStringLiteral("ZORVI 1.7 (build 122)"));
        QCOMPARE(window->BoardCellCount(), 75);
        QCOMPARE(window->CouponCellCount(), 25);
        QCOMPARE(window->ControlText(Control::CurrentNumber), QStringLiteral("-"));
        QCOMPARE(window->ControlText(Control::CheckedCoupon), QStringLiteral("-"));
        QCOMPARE(window->ControlText(Control::NumberLimit), QStringLiteral("0"));
        QCOMPARE(window->ControlText(Control::Draw), QStringLiteral("Draw\n(Spacebar)"));
        // Without a continued game the interval starts at 5 seconds.
        QCOMPARE(qobject_cast<QSlider*>(window->ControlById(Control::IntervalSlider))->value(), 5);
        QCOMPARE(window->ControlText(Control::IntervalDisplay), QStringLiteral("5"));
        QCOMPARE(window->State().auto_speed, 5);
        QVERIFY(!window->ControlById(Control::AutomaticPanel)->isVisible());
        QVERIFY(!window->IsControlEnabled(Control::CancelNumber));
        QCOMPARE(QApplication::focusWidget(), window->ControlById(Control::CouponField));
        // The board's cells sit on the 34-pixel pitch inside their frame.
        const QRect first = window->ControlById(Control::FirstBoardCell)->geometry();
        const QRect sixteenth = window->ControlById(Control::FirstBoardCell + 15)->geometry();
        QCOMPARE(first.size(), QSize(31, 31));
        QCOMPARE(sixteenth.topLeft() - first.topLeft(), QPoint(0, 34));
        QCOMPARE(window->ControlById(Control::FirstBoardCell + 1)->x() - first.x(), 34);
        // The checked-coupon display sits 10 pixels under the coupon panel, centred.
        const QRect panel = window->ControlById(Control::CouponFrame)->geometry();
        const QRect label = window->ControlById(Control::CheckedCoupon)->geometry();
        QCOMPARE(panel.size(), QSize(190, 200));
        // QRect::bottom() is top plus height minus one, hence the added 1 before the 10-pixel gap.
        QCOMPARE(label.top(), panel.bottom() + 1 + 10);
        QVERIFY(qAbs(label.center().x() - panel.center().x()) <= 1);
        // Every file in the logs folder is joined without regard to order. The checks only search
        // for the start-up lines, so the order does not matter.
        std::string log;
        for (const auto& entry :
             std::filesystem::directory_iterator(folders_->dataFolder() / "logs"))
            log += test::TestFolders::ReadFile(entry.path());
        QVERIFY2(log.find(": Starting program") != std::string::npos, log.c_str());
        QVERIFY(log.find(": Read coupons") != std::string::npos);
    }

    // The answer is kept as an int in the table and cast back with Answer(answer) in the test. Esc
    // must act as No.
    void storedGameIsOfferedAtStart_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("continued");
        QTest::newRow("yes") << int(Answer::Yes) << true;
        QTest::newRow("no") << int(Answer::No) << false;
        QTest::newRow("esc") << int(Answer::Esc) << false;
    }
    void storedGameIsOfferedAtStart() {
        QFETCH(int, answer);
        QFETCH(bool, continued);
        // Three numbers, an interval of 12 and automatic mode 1 are stored, so a resumed game
        // differs from a fresh one on each of these.
        StoreGame(3, 12, 1);
        ModalScript script{Answer(answer)};
        auto window = StartWindow(script);
        QCOMPARE(script.Seen(), QStringList{QStringLiteral("Load previous state?")});
        // 1 when the stored game was taken, 0 when it was declined by No or Esc.
        QCOMPARE(window->Commands().LoadedAtStart(), continued ? 1 : 0);
        auto* slider = qobject_cast<QSlider*>(window->ControlById(Control::IntervalSlider));
        if (continued) {
            QCOMPARE(window->State().number_count, 3);
            QCOMPARE(window->ControlText(Control::DrawnCount), QStringLiteral("3"));
            QCOMPARE(window->ControlText(Control::CurrentNumber),
                     QString::number(window->State().CurrentNumber()));
            QCOMPARE(slider->value(), 12);
            QCOMPARE(window->ControlText(Control::IntervalDisplay), QStringLiteral("12"));
            QCOMPARE(window->State().auto_speed, 12);
            QVERIFY(window->IsControlEnabled(Control::CancelNumber));
            // The stored automatic mode is shown again.
            QCOMPARE(window->State().auto_new_number, 1);
            // Automatic mode 1 is the stopped state, as keypadPlusStartsAndStops shows. The Draw
            // button is then captioned "Start" and the automatic panel is shown.
            QCOMPARE(window->ControlText(Control::Draw), QStringLiteral("Start\n(Spacebar)"));
            QVERIFY(window->ControlById(Control::AutomaticPanel)->isVisible());
        } else {
            // A declined game leaves nothing of itself: manual drawing, as the controls show.
            QCOMPARE(window->State().auto_new_number, 0);
            QCOMPARE(window->ControlText(Control::Draw), QStringLiteral("Draw\n(Spacebar)"));
            QVERIFY(!window->ControlById(Control::AutomaticPanel)->isVisible());
            QCOMPARE(window->State().number_count, 0);
            QCOMPARE(window->ControlText(Control::CurrentNumber), QStringLiteral("-"));
            // A declined game also gives up its interval: the slider returns to the fresh game's
            // 5.
            QCOMPARE(slider->value(), 5);
            QCOMPARE(window->State().auto_speed, 5);
        }
        // The number-limit display shows the limit in force: none in either game here.
        QCOMPARE(window->ControlText(Control::NumberLimit), QStringLiteral("0"));
    }

    void brokenStoredGameResets_data() {
        QTest::addColumn<QByteArray>("file");
        // The reveal the log must get: a broken game that had a commitment is still revealed.
        QTest::addColumn<QByteArray>("reveal");
        // All 75 numbers from 75 down to 1, each followed by ';', as a valid randomizer sequence
        // is written in state.ini.
        const QByteArray descending = [] {
            QByteArray all;
            for (int n = 75; n >= 1; --n)
                all += QByteArray::number(n) + ';';
            return all;
        }();
        // A sequence with a non-numeric entry cannot be read at all.
        QTest::newRow("unreadable sequence")
            << QByteArray("[common]\nnumber_count=2\nrandomizer_numbers=1;x;3;\n") << QByteArray();
        // The three numbers are readable but do not form a full sequence of the 75 numbers.
        QTest::newRow("sequence of another game")
            << QByteArray("[common]\nnumber_count=2\nrandomizer_numbers=1;2;3;\ncurrent_row=1\n"
                          "max_row=5\n")
            << QByteArray();
        // A full sequence, but a count of 500 drawn numbers is more than its 75. The automatic
        // mode 9 must not survive the reset either.
        QTest::newRow("count beyond the sequence")
            << QByteArray("[common]\nnumber_count=500\nrandomizer_numbers=" + descending +
                          "\ncurrent_row=1\nmax_row=5\nauto_new_number=9\n")
            << QByteArray();
        // The reveal line lists the same sequence separated by commas and without the trailing
        // separator, so 75;74;...;1; becomes 75,74,...,1.
        QByteArray revealed = descending;
        revealed.chop(1);
        revealed.replace(';', ',');
        // The only row with a commitment nonce. Its row 9 lies beyond max_row 5, yet the log must
        // still reveal its nonce and sequence before the reset.
        QTest::newRow("committed game with a row beyond its rows")
            << QByteArray("[common]\nnumber_count=3\nrandomizer_numbers=" + descending +
                          "\ncurrent_row=9\nmax_row=5\n"
                          "commitment_nonce=00112233445566778899aabbccddeeff\n")
            << "Game reveal: 00112233445566778899aabbccddeeff " + revealed;
    }
    void brokenStoredGameResets() {
        QFETCH(QByteArray, file);
        std::filesystem::create_directories(folders_->dataFolder());
        test::TestFolders::WriteFile(folders_->dataFolder() / "state.ini", file.toStdString());
        // One Ok answers the reset message, which the window shows once with its own wording.
        ModalScript script{Answer::Ok};
        auto window = StartWindow(script);
        QCOMPARE(script.Seen(), QStringList{QStringLiteral("Corrupted state filed, resetting")});
        QCOMPARE(window->Commands().LoadedAtStart(), -1);
        QCOMPARE(window->State().number_count, 0);
        QCOMPARE(window->State().auto_new_number, 0);
        QFETCH(QByteArray, reveal);
        std::string log;
        for (const auto& entry :
             std::filesystem::directory_iterator(folders_->dataFolder() / "logs"))
            log += test::TestFolders::ReadFile(entry.path());
        const std::size_t revealAt = log.find("Game reveal: ");
        // A reveal is logged exactly when the row expects one. When it is, the text follows the
        // marker and ends the line, with either line ending.
        QCOMPARE(revealAt == std::string::npos, reveal.isEmpty());
        if (!reveal.isEmpty())
            QVERIFY(log.find(reveal.toStdString() + "\r\n") == revealAt ||
                    log.find(reveal.toStdString() + "\n") == revealAt);
        // The fresh game is committed after it.
        const std::size_t commitAt = log.rfind("Game commitment: ");
        QVERIFY(commitAt != std::string::npos);
        QVERIFY(revealAt == std::string::npos || commitAt > revealAt);
        // The fresh game was written over the broken file and can be played.
        Random15 generator(1);
        ProgramState reread(generator);
        QCOMPARE(StateFile::LoadState(reread), 1);
        QVERIFY(StateFile::IsPlayable(reread, 75));
        DrawOnce(*window);
        QCOMPARE(window->State().number_count, 1);
    }

    void heldSpaceDrawsOnce() {
        ModalScript script;
        auto window = StartWindow(script);
        // A press alone draws, without waiting for the release.
        Key(*window, QEvent::KeyPress, Qt::Key_Space);
        QCOMPARE(window->State().number_count, 1);
        // The draw lock refuses a second draw within the second.
        QVERIFY(window->IsTimerActive(Timer::DrawLock));
        QVERIFY(!window->IsControlEnabled(Control::Draw));
        EndDrawLock(*window);
        // Auto-repeated release and press pairs, as a held key produces, never draw again, even
        // after the lock has ended.
        for (int i = 0; i < 5; ++i) {
            Key(*window, QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, true);
            Key(*window, QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, true);
        }
        QCOMPARE(window->State().number_count, 1);
        Key(*window, QEvent::KeyRelease, Qt::Key_Space);
        // Released and pressed again within the lock: refused.
        Key(*window, QEvent::KeyPress, Qt::Key_Space);
        Key(*window, QEvent::KeyRelease, Qt::Key_Space);
        // A real release followed by a new press, with the lock already over, draws the second
        // number.
        QCOMPARE(window->State().number_count, 2);
        // This tap comes within the lock started by the second draw.
        Tap(*window, Qt::Key_Space);
        QCOMPARE(window->State().number_count, 2);
        DrawOnce(*window);
        QCOMPARE(window->State().number_count, 3);
        // Space in the focused coupon field draws and types nothing.
        QCOMPARE(qobject_cast<QLineEdit*>(window->ControlById(Control::CouponField))->text(),
                 QStringLiteral("1"));
    }

    // X repeats a held key as a release and a press at the same event time; on a busy machine
    // Qt cannot mark them as a repeat. Such a pair continues the hold; a press that comes a
    // finger's time after the release is a new one.
    void releaseAndPressAtOneTimeContinueTheHold_data() {
        // Timestamps of the release and of the next press, in the server's 32-bit milliseconds,
        // and how many draws the press must add.
        QTest::addColumn<unsigned long>("releasedAt");
        QTest::addColumn<unsigned long>("pressedAt");
        QTest::addColumn<int>("draws");
        QTest::newRow("same time") << 5000ul << 5000ul << 0;
        QTest::newRow("one millisecond later") << 5000ul << 5001ul << 0;
        // From 4294967290 past the wrap to 3 is 9 milliseconds (6 to the wrap, then 3), so the
        // pair counts as one moment and continues the hold.
        QTest::newRow("across the wrap of server time") << 4294967290ul << 3ul << 0;
        // 80 milliseconds between release and press counts as a new press and draws.
        QTest::newRow("a finger's time later") << 5000ul << 5080ul << 1;
        QTest::newRow("no times known") << 0ul << 0ul << 1;
    }
    void releaseAndPressAtOneTimeContinueTheHold() {
        QFETCH(unsigned long, releasedAt);
        QFETCH(unsigned long, pressedAt);
        QFETCH(int, draws);
        ModalScript script;
        auto window = StartWindow(script);
        // The first press, 700 before the release, draws; the release and press that follow are
        // the pair under test.
        Key(*window, QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, false, releasedAt - 700);
        QCOMPARE(window->State().number_count, 1);
        EndDrawLock(*window);
        Key(*window, QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, false, releasedAt);
        Key(*window, QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, false, pressedAt);
        QCOMPARE(window->State().number_count, 1 + draws);
        // Space counts as held at the end whether or not the pair drew.
        QVERIFY(window->Keys().IsHeld(Qt::Key_Space, false));
    }

    // A digit is text for its field, never a hold: pressed again at any time after its release
    // (a scanner's 8 ms, or X's repeat of a held key at the release's own time) it is typed again,
    // and Enter takes the whole number.
    void digitPressedRightAfterItsReleaseIsTyped_data() {
        // true tests the ball field of the hall's machine, false the coupon field.
        QTest::addColumn<bool>("ball"); // the ball field of the hall's machine, else the coupon
        QTest::addColumn<unsigned long>("gapMs");
        QTest::newRow("coupon, at the release's time") << false << 0ul;
        QTest::newRow("coupon, a scanner's 8 ms") << false << 8ul;
        QTest::newRow("coupon, 25 ms") << false << 25ul;
        QTest::newRow("ball, a scanner's 8 ms") << true << 8ul;
    }
    void digitPressedRightAfterItsReleaseIsTyped() {
        QFETCH(bool, ball);
        QFETCH(unsigned long, gapMs);
        test::WriteSettings([&](Settings& s) {
            s.language = 2;
            s.public_screen = 0;
            s.enable_background_voice = 0;
            s.ball_source = ball ? 1 : 0;
        });
        ModalScript script;
        auto window = StartWindow(script);
        auto* field = qobject_cast<QLineEdit*>(
            window->ControlById(ball ? Control::BallField : Control::CouponField));
        QCOMPARE(window->focusWidget(), field);
        field->clear();
        // Each press is released 4 ms later and the next press follows gapMs after the release.
        // With gapMs 0 the second press is at 5004, the release's own time, the pattern that
        // continues a hold for Space.
        unsigned long at = 5000;
        for (const QEvent::Type type :
             {QEvent::KeyPress, QEvent::KeyRelease, QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
            event.setTimestamp(at);
            QApplication::sendEvent(field, &event);
            at += type == QEvent::KeyRelease ? gapMs : 4;
        }
        // Both presses were typed even at a zero gap, so a digit is never treated as a held key.
        QCOMPARE(field->text(), QStringLiteral("11"));
        Tap(*window, Qt::Key_Return);
        // Return in the ball field enters 11 as a ball; in the coupon field it checks coupon 11.
        if (ball)
            QCOMPARE(Numbers(window->State().DrawnNumbers()), QStringLiteral("11"));
        else
            QCOMPARE(window->ControlText(Control::CheckedCoupon), QStringLiteral("11"));
        QVERIFY(script.Seen().isEmpty());
    }

    void keyReleaseTakenByModalDoesNotSwallowNextPress() {
        ModalScript script{Answer::No};
        auto window = StartWindow(script);
        Key(*window, QEvent::KeyPress, Qt::Key_Space);
        QCOMPARE(window->State().number_count, 1);
        // A question opens while Space is down; the release goes to the question.
        qobject_cast<QPushButton*>(window->ControlById(Control::CancelNumber))->click();
        QCOMPARE(script.Seen(),
                 QStringList{QStringLiteral("Are you sure you want to cancel last number?")});
        // The question forgets held keys, so Space no longer counts as held although its release
        // never reached the window.
        QVERIFY(!window->Keys().IsHeld(Qt::Key_Space, false));
        EndDrawLock(*window);
        // After the lock a new press draws, and is not taken as the rest of the old hold.
        Key(*window, QEvent::KeyPress, Qt::Key_Space);
        QCOMPARE(window->State().number_count, 2);
    }

    // The test seam of the prompts: queued answers are given without a window, in order, and
    // every prompt so answered still forgets the held keys.
    void queuedAnswersAreGivenWithoutWindows() {
        ModalScript script;
        auto window = StartWindow(script);
        Key(*window, QEvent::KeyPress, Qt::Key_Space);
        QVERIFY(window->Keys().IsHeld(Qt::Key_Space, false));
        // Answers queued with SetNextAnswer are used in order, with no dialog shown and nothing
        // seen by ModalScript.
        window->Prompts().SetNextAnswer(kResultNo);
        window->Commands().CancelNumberCommand();
        QCOMPARE(window->State().number_count, 1);
        // A prompt answered from the queue still forgets the held Space, just as a shown question
        // does.
        QVERIFY(!window->Keys().IsHeld(Qt::Key_Space, false));
        // Two Yes answers, because with a game on the Exit button asks two questions, as the
        // Answered list shows.
        window->Prompts().SetNextAnswer(kResultYes);
        window->Prompts().SetNextAnswer(kResultYes);
        qobject_cast<QPushButton*>(window->ControlById(Control::Exit))->click();
        QCOMPARE(window->Prompts().Answered(),
                 QStringList({QStringLiteral("Are you sure you want to cancel last number?"),
                              QStringLiteral("The game is on. Are you sure want to close the "
                                             "program?"),
                              QStringLiteral("Are you sure you want to close the program?")}));
        QVERIFY(!window->isVisible());
        QVERIFY(script.Seen().isEmpty());
    }

    void keypadPlusStartsAndStops() {
        ModalScript script;
        auto window = StartWindow(script);
        // The "+" of the main block is not the start/stop key.
        Tap(*window, Qt::Key_Plus);
        QCOMPARE(window->State().auto_new_number, 0);
        // Keypad plus starts automatic drawing. Mode 2 is the running state, with the Automatic
        // timer active at the period the window sets.
        Tap(*window, Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(window->State().auto_new_number, 2);
        QVERIFY(window->IsTimerActive(Timer::Automatic));
        QCOMPARE(window->TimerInterval(Timer::Automatic), 500);
        QVERIFY(window->ControlById(Control::AutomaticPanel)->isVisible());
        // The panel shows the running state in the orange RGB 230, 149, 0.
        QCOMPARE(Background(*window, Control::AutomaticPanel),
                 PaintHelper::ToQColor(PaintHelper::Rgb(230, 149, 0)));
        // A second press stops the timer but leaves mode 1, so the panel and the "Start" caption
        // stay.
        Tap(*window, Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(window->State().auto_new_number, 1);
        QVERIFY(!window->IsTimerActive(Timer::Automatic));
        // On the last row the key declines to start.
        window->State().current_row = window->State().max_row;
        Tap(*window, Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(window->State().auto_new_number, 1);
        QVERIFY(!window->IsTimerActive(Timer::Automatic));
    }

    void escapeNeverClosesAndTheWaysOut() {
        // The answers in order: No to the first close; Yes then No to the second; Yes and Yes to
        // the third.
        ModalScript script{Answer::No, Answer::Yes, Answer::No, Answer::Yes, Answer::Yes};
        auto window = StartWindow(script);
        // Esc with the coupon field focused, then with the window itself focused, and then a
        // direct reject(): none of them closes the window or asks anything.
        Tap(*window, Qt::Key_Escape);
        window->setFocus();
        Tap(*window, Qt::Key_Escape);
        window->reject();
        QVERIFY(window->isVisible());
        QVERIFY(script.Seen().isEmpty());
        // Close request: No to the first question asks nothing more.
        window->close();
        QVERIFY(window->isVisible());
        QCOMPARE(script.Seen().size(), 1);
        // Yes then No: still running.
        window->close();
        QVERIFY(window->isVisible());
        QCOMPARE(script.Seen().size(), 3);
        QCOMPARE(script.Seen()[1],
                 QStringLiteral("The game is on. Are you sure want to close the program?"));
        QCOMPARE(script.Seen()[2], QStringLiteral("Are you sure you want to close the program?"));
        // Yes twice: the window ends and the stored game stays.
        window->close();
        QVERIFY(!window->isVisible());
        // Closing through the questions leaves state.ini, so the game can be offered again at the
        // next start, unlike the Exit button below.
        QVERIFY(std::filesystem::exists(folders_->dataFolder() / "state.ini"));
        QVERIFY(!script.Unexpected());
    }

    void exitDeletesStoredGame() {
        ModalScript script{Answer::Yes, Answer::Yes};
        auto window = StartWindow(script);
        // The game file exists right after start, before any draw, so its deletion below is the
        // Exit button's doing.
        QVERIFY(std::filesystem::exists(folders_->dataFolder() / "state.ini"));
        qobject_cast<QPushButton*>(window->ControlById(Control::Exit))->click();
        QVERIFY(!window->isVisible());
        QVERIFY(!std::filesystem::exists(folders_->dataFolder() / "state.ini"));
    }

    void enterChecksOnlyInCouponField() {
        ModalScript script;
        auto window = StartWindow(script);
        DrawOnce(*window);
        auto* field = qobject_cast<QLineEdit*>(window->ControlById(Control::CouponField));
        field->setText(QStringLiteral("7"));
        // Return on the New game button must neither check the coupon nor press that button, which
        // would ask its question.
        window->ControlById(Control::NewGame)->setFocus();
        QCOMPARE(QApplication::focusWidget(), window->ControlById(Control::NewGame));
        Tap(*window, Qt::Key_Return);
        QCOMPARE(window->ControlText(Control::CheckedCoupon), QStringLiteral("-"));
        QVERIFY(script.Seen().isEmpty()); // no new-game question either
        field->setFocus();
        Tap(*window, Qt::Key_Return);
        QCOMPARE(window->ControlText(Control::CheckedCoupon), QStringLiteral("7"));
        // After a single draw coupon 7 is not a winner, so the result reads "Wrong!". Its first
        // number then appears in the panel's first cell.
        QCOMPARE(window->ControlText(Control::CheckResult), QStringLiteral("Wrong!"));
        QCOMPARE(window->ControlText(Control::FirstCouponCell),
                 QString::number(window->Coupons().GetCoupon(7).Number(0)));
    }

    void couponFieldValidation_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("checked");
        // An empty field asks for a positive integer, while 0, 1000000 and a number too big for 32
        // bits get the range message. 999999 is the largest accepted.
        QTest::newRow("empty") << ""
                               << "Enter a positive integer."
                               << "-";
        QTest::newRow("zero") << "0"
                              << "Enter an integer between 1 and 999999."
                              << "-";
        QTest::newRow("too big") << "1000000"
                                 << "Enter an integer between 1 and 999999."
                                 << "-";
        QTest::newRow("beyond unsigned") << "99999999999"
                                         << "Enter an integer between 1 and 999999."
                                         << "-";
        QTest::newRow("largest") << "999999"
                                 << ""
                                 << "999999";
    }
    void couponFieldValidation() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, checked);
        ModalScript script;
        // An Ok is queued only for rows that expect a message, so any other prompt shows up as
        // unexpected.
        if (!message.isEmpty())
            script.Add(Answer::Ok);
        auto window = StartWindow(script);
        DrawOnce(*window);
        auto* field = qobject_cast<QLineEdit*>(window->ControlById(Control::CouponField));
        // The focus is moved away before CheckCommand is called directly. The check below then
        // shows that the command itself brings the keyboard back to the field.
        window->ControlById(Control::NewGame)->setFocus();
        field->setText(text);
        window->Commands().CheckCommand();
        QCOMPARE(script.Seen(), message.isEmpty() ? QStringList() : QStringList{message});
        // A refused field checks nothing.
        QCOMPARE(window->ControlText(Control::CheckedCoupon), checked);
        // QTRY waits for the focus to arrive, since after a message box it comes back through the
        // event loop.
        QTRY_COMPARE(QApplication::focusWidget(), field);
        // Moving the interval slider never asks about the field.
        field->setText(QString());
        auto* slider = qobject_cast<QSlider*>(window->ControlById(Control::IntervalSlider));
        // The slider is enabled by hand so that setValue takes effect in this state.
        slider->setEnabled(true);
        slider->setValue(17);
        QCOMPARE(window->State().auto_speed, 17);
        QCOMPARE(window->ControlText(Control::IntervalDisplay), QStringLiteral("17"));
        QCOMPARE(script.Seen().size(), message.isEmpty() ? 0 : 1);
    }

    // After a check, the field emptied and Enter: the message, and then nothing of the earlier
    // coupon comes back; the focus is in the field, so the next digits typed land there.
    void refusedFieldKeepsTheLastCheck() {
        ModalScript script{Answer::Ok};
        auto window = StartWindow(script);
        for (int i = 0; i < 3; ++i)
            DrawOnce(*window);
        auto* field = qobject_cast<QLineEdit*>(window->ControlById(Control::CouponField));
        field->setFocus();
        field->setText(QStringLiteral("7"));
        Tap(*window, Qt::Key_Return);
        QCOMPARE(window->ControlText(Control::CheckedCoupon), QStringLiteral("7"));
        // A draw clears the checked coupon, leaving "-" and a blank panel. The result text and
        // bingo_found are saved to show that the refused check below does not touch them.
        DrawOnce(*window); // clears the coupon panel
        const QString result = window->ControlText(Control::CheckResult);
        const int bingoFound = window->State().bingo_found;
        QCOMPARE(window->ControlText(Control::CheckedCoupon), QStringLiteral("-"));
        field->clear();
        Tap(*window, Qt::Key_Return);
        QCOMPARE(script.Seen(), QStringList{QStringLiteral("Enter a positive integer.")});
        QCOMPARE(window->ControlText(Control::CheckedCoupon), QStringLiteral("-"));
        QCOMPARE(window->ControlText(Control::CheckResult), result);
        // The blank panel shows "0" in its cells; the earlier coupon 7 is not brought back.
        QCOMPARE(window->ControlText(Control::FirstCouponCell), QStringLiteral("0"));
        QCOMPARE(window->State().bingo_found, bingoFound);
        // The window must be active again after the message closes before the typed digits can
        // reach the field.
        QTRY_VERIFY(window->isActiveWindow());
        QTRY_COMPARE(QApplication::focusWidget(), field);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("42"));
        QCOMPARE(field->text(), QStringLiteral("42"));
    }

    // A coupon one above the series: "Wrong!" as for the players, and a note on the coupon
    // panel, in the window's language, that names the series' coupons; the next draw clears it.
    void couponOutsideTheSeriesIsNoted_data() {
        // Languages 0, 1 and 2 are Finnish, Swedish and English, as the expected texts show.
        // Coupon 201 is one above a series of 200 coupons.
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("wrong");
        QTest::addColumn<QString>("note");
        QTest::newRow("finnish") << 0 << "Väärin!"
                                 << "Lappua 201 ei ole sarjassa. Sarjan laput: 1–200.";
        QTest::newRow("swedish") << 1 << "Fel!"
                                 << "Kupong 201 finns inte i serien. Seriens kuponger: 1–200.";
        QTest::newRow("english")
            << 2 << "Wrong!"
            << "Coupon 201 is not in the series. The series holds coupons 1–200.";
    }
    void couponOutsideTheSeriesIsNoted() {
        QFETCH(int, language);
        QFETCH(QString, wrong);
        QFETCH(QString, note);
        test::WriteSettings([language](Settings& s) {
            s.language = language;
            s.enable_background_voice = 0;
        });
        ModalScript script;
        auto window = StartWindow(script);
        DrawOnce(*window);
        auto* field = qobject_cast<QLineEdit*>(window->ControlById(Control::CouponField));
        field->setFocus();
        field->setText(QStringLiteral("201"));
        Tap(*window, Qt::Key_Return);
        QCOMPARE(window->ControlText(Control::CheckResult), wrong);
        QCOMPARE(window->ControlText(Control::CheckedCoupon), QStringLiteral("201"));
        // The note is found by its object name, the CouponNote id in decimal.
        auto* shown = window->findChild<StaticControl*>(QString::number(Control::CouponNote));
        QVERIFY(shown && shown->isVisible());
        QCOMPARE(shown->text(), note);
        // While the note is shown the coupon grid is hidden; the two swap back when a coupon of
        // the series is checked.
        QVERIFY(!window->ControlById(Control::FirstCouponCell)->isVisible());
        // A coupon of the series shows its grid and no note.
        field->setText(QStringLiteral("200"));
        Tap(*window, Qt::Key_Return);
        QVERIFY(!shown->isVisible());
        QVERIFY(window->ControlById(Control::FirstCouponCell)->isVisible());
        field->setText(QStringLiteral("201"));
        Tap(*window, Qt::Key_Return);
        QVERIFY(shown->isVisible());
        // The next draw hides the note and shows the grid again, as it clears a checked coupon.
        DrawOnce(*window);
        QVERIFY(!shown->isVisible());
        QVERIFY(window->ControlById(Control::FirstCouponCell)->isVisible());
    }

    void boardColoursFollowTheDraws() {
        ModalScript script{Answer::Yes};
        auto window = StartWindow(script);
        // Number n sits at FirstBoardCell + n - 1, so ball 17 is cell +16, the cell
        // boardClickEntersABall clicks.
        const auto cell = [&](int number) { return Control::FirstBoardCell + number - 1; };
        const auto colourCount = [&](const QColor& colour) {
            int count = 0;
            for (int n = 1; n <= 75; ++n)
                count += Background(*window, cell(n)) == colour;
            return count;
        };
        // Nothing drawn: the count display is dark green all the same.
        QCOMPARE(Background(*window, Control::DrawnCount), kDarkGreen);
        DrawOnce(*window);
        DrawOnce(*window);
        DrawOnce(*window);
        const auto drawn = window->State().DrawnNumbers();
        QCOMPARE(drawn.size(), std::size_t(3));
        QCOMPARE(Background(*window, cell(drawn[2])), kRed);
        QCOMPARE(Background(*window, cell(drawn[1])), kDarkGreen);
        QCOMPARE(Background(*window, cell(drawn[0])), kGreen);
        // Only the three drawn cells carry any of the three colours; the other 72 keep the
        // platform's background.
        QCOMPARE(colourCount(kRed) + colourCount(kDarkGreen) + colourCount(kGreen), 3);
        // The painted cell shows it too.
        const QImage image = window->ControlById(cell(drawn[2]))->grab().toImage();
        // A pixel near the cell's left edge at half its 31-pixel height shows that the painted
        // image uses the reported colour.
        QCOMPARE(image.pixelColor(2, 15), kRed);
        // Cancelling the last number turns the one before it red again.
        window->Commands().CancelNumberCommand();
        QCOMPARE(script.Seen(),
                 QStringList{QStringLiteral("Are you sure you want to cancel last number?")});
        QCOMPARE(Background(*window, cell(drawn[1])), kRed);
        QCOMPARE(Background(*window, cell(drawn[0])), kDarkGreen);
        // The cancelled number's cell returns to the platform's background, which Background()
        // reports as invalid.
        QVERIFY(!Background(*window, cell(drawn[2])).isValid());
        QCOMPARE(colourCount(kRed), 1);
        QCOMPARE(colourCount(kGreen), 0);
        // Displays: white on blue for the current, letter-name and previous numbers.
        const QColor blue = PaintHelper::ToQColor(PaintHelper::Rgb(0, 130, 255));
        QCOMPARE(Background(*window, Control::CurrentNumber), blue);
        QCOMPARE(Background(*window, Control::LetterName), blue);
        QCOMPARE(Background(*window, Control::PreviousNumber), blue);
        QCOMPARE(Background(*window, Control::CurrentRow), kDarkGreen);
    }

    void couponPanelColoursWithFreeMiddle() {
        // free_middle turns on the olive centre cell, index 12 of the 25 (row 2, column 2, counted
        // from 0).
        test::WriteSettings([](Settings& s) {
            s.language = 2;
            s.free_middle = 1;
            s.enable_background_voice = 0;
        });
        ModalScript script;
        auto window = StartWindow(script);
        // The blank coupon: every cell "0", the free middle olive, the rest the platform's.
        QCOMPARE(window->CouponCellCount(), 25);
        for (int i = 0; i < 25; ++i) {
            QCOMPARE(window->ControlText(Control::FirstCouponCell + i), QStringLiteral("0"));
            const QColor expected = i == 12 ? kOlive : QColor();
            QCOMPARE(Background(*window, Control::FirstCouponCell + i), expected);
        }
        for (int i = 0; i < 4; ++i)
            DrawOnce(*window);
        // A coupon holding the last drawn number, and one of the earlier ones if any.
        const auto drawn = window->State().DrawnNumbers();
        // Takes the lowest-numbered coupon that holds the last drawn number, so the red case is
        // always checked. Whether an earlier number appears depends on the coupon.
        long long chosen = 0;
        for (long long k = 1; k <= window->Coupons().CouponCount() && !chosen; ++k) {
            const auto numbers = window->Coupons().GetCoupon(k).Numbers();
            if (std::find(numbers.begin(), numbers.end(), drawn.back()) != numbers.end())
                chosen = k;
        }
        QVERIFY(chosen > 0);
        qobject_cast<QLineEdit*>(window->ControlById(Control::CouponField))
            ->setText(QString::number(chosen));
        window->Commands().CheckCommand();
        const auto numbers = window->Coupons().GetCoupon(chosen).Numbers();
        // The expected colours by precedence: the middle is olive whatever its number, then red
        // for the last drawn, dark green for an earlier drawn one, and the platform's for the
        // rest.
        for (int i = 0; i < 25; ++i) {
            const int number = numbers[std::size_t(i)];
            QColor expected;
            if (i == 12)
                expected = kOlive;
            else if (number == drawn.back())
                expected = kRed;
            else if (std::find(drawn.begin(), drawn.end(), number) != drawn.end())
                expected = kDarkGreen;
            QCOMPARE(Background(*window, Control::FirstCouponCell + i), expected);
        }
        QCOMPARE(Background(*window, Control::CheckedCoupon), kDarkGreen);
        // The next draw clears the panel back to the blank coupon.
        DrawOnce(*window);
        QCOMPARE(window->ControlText(Control::FirstCouponCell), QStringLiteral("0"));
        QCOMPARE(window->ControlText(Control::CheckedCoupon), QStringLiteral("-"));
    }

    void windowTitle_data() {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("title");
        // The extra-version text follows the base after one space. At most four bytes are used,
        // they end at a zero byte, and line feeds are dropped. So "\n\nxyz" gives "xy", "rc123"
        // gives "rc12", and an empty file leaves only the space.
        const QString base = QStringLiteral("ZORVI 1.7 (build 122)");
        QTest::newRow("no file") << false << QByteArray() << base;
        QTest::newRow("letter and line feed") << true << QByteArray("b\n") << base + " b";
        QTest::newRow("empty file") << true << QByteArray() << base + " ";
        QTest::newRow("five letters") << true << QByteArray("rc123") << base + " rc12";
        QTest::newRow("zero byte") << true << QByteArray("a\0bc", 4) << base + " a";
        QTest::newRow("line feeds first") << true << QByteArray("\n\nxyz") << base + " xy";
    }
    void windowTitle() {
        QFETCH(bool, present);
        QFETCH(QByteArray, content);
        QFETCH(QString, title);
        if (present)
            test::TestFolders::WriteFile(folders_->programFolder() / "extra-version",
                                         content.toStdString());
        // BuildWindowTitle reads only the program folder given, so each row checks the title
        // without starting a window.
        QCOMPARE(QString::fromStdString(BuildWindowTitle(folders_->programFolder())), title);
    }
};

// QTEST_MAIN creates the application and runs each private slot in turn, calling init() before it
// and cleanup() after it.
QTEST_MAIN(OperatorWindowTest)
#include "OperatorWindowTest.moc"
