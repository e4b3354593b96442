/*
 * Drives the public screen page of each language folder through the script bridge and reads the
 * page's state back from its live document. Page owns one loaded view. Its helpers each run one
 * script: call invokes a page function by name, and text, count, shown and has query the DOM. Each
 * test builds a Page, waits for the document, then calls reset, updateMainScreen, showTicket,
 * showRecall, showSeal, showPrizeBoard, showReveal or showJoinCode in the order a game would, and
 * compares text, classes and element counts. Ticket75 and Ticket90 build the comma-joined number
 * and mark lists for 5 x 5 and 3 x 9 coupons, and the data functions supply per-language strings
 * and join code cases.
 */
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>

#include "PageScriptBridge.h"
#include "TestSupport.h"

namespace zorvi::test {

// Our own pages in html/fi, html/se and html/en, driven through the bridge and read back
// from their document.
class TestPublicScreenPages : public QObject {
    Q_OBJECT

private:
    // One view loaded with a language's public_screen.htm. Every helper below runs a script in
    // that view and returns its result, so each check reads the live document rather than any C++
    // copy of its state.
    struct Page {
        CHtmlContent view;
        // Tests use the default 1280 x 1024; the screenshots test passes each of its sizes
        // instead.
        explicit Page(const QString& lang, QSize size = QSize(1280, 1024)) {
            view.resize(size);
            view.LoadFile(PagesPath(lang + QStringLiteral("/public_screen.htm")));
        }
        // Calls a global page function with JSON arguments through CallScript. When the bridge
        // reports failure, QVERIFY2 records it with the function name and the bridge's error text,
        // for example "reset: " followed by that text.
        void call(const QString& name, const QJsonArray& args) {
            QString error;
            const bool ok = CallScript(&view, name, args, error);
            QVERIFY2(ok, qPrintable(name + QStringLiteral(": ") + error));
        }
        // The selector is pasted inside single quotes, so it must not contain one. querySelector
        // returns only the first match, and the script expects that match to exist.
        QString text(const QString& selector) {
            return RunScript(
                       view.page(),
                       QStringLiteral("document.querySelector('%1').textContent").arg(selector))
                .toString();
        }
        // Counts every match through querySelectorAll, so 0 is a valid answer when nothing
        // matches, unlike text and has.
        int count(const QString& selector) {
            return RunScript(view.page(),
                             QStringLiteral("document.querySelectorAll('%1').length").arg(selector))
                .toInt();
        }
        // True when the element with this id has its hidden property false; the id is pasted into
        // the script the same way as a selector and must exist.
        bool shown(const QString& id) {
            return !RunScript(view.page(),
                              QStringLiteral("document.getElementById('%1').hidden").arg(id))
                        .toBool();
        }
        // Both arguments go into single-quoted script strings; the class test applies to the first
        // element the selector matches.
        bool has(const QString& selector, const QString& cls) {
            return RunScript(view.page(),
                             QStringLiteral("document.querySelector('%1').classList.contains('%2')")
                                 .arg(selector, cls))
                .toBool();
        }
    };

    // Builds a 5 x 5 coupon in row-major order. Cell i takes column i % 5 and row i / 5. Column c
    // holds c * 15 + row + 1, so column 0 reads 1..5 and column 4 reads 61..65. The marks list
    // goes out through the pointer, and the numbers list is returned.
    static QString Ticket75(QString* marks) {
        QStringList numbers;
        QStringList m;
        for (int i = 0; i < 25; ++i) {
            // Example: i = 12 is row 2, column 2, which gives 2 * 15 + 2 + 1 = 33.
            numbers << QString::number((i % 5) * 15 + i / 5 + 1);
            // Index 12 gets mark 2. The other four cells of row 2 (indices 10, 11, 13 and 14) get
            // 1, and all other cells get 0. That gives the one m2 cell and four m1 cells the
            // languages test counts.
            m << QString::number(i == 12 ? 2 : (i / 5 == 2 ? 1 : 0));
        }
        *marks = m.join(QLatin1Char(','));
        return numbers.join(QLatin1Char(','));
    }

    // Builds a 3 x 9 coupon in row-major order. Blank cells carry the number 0 and the mark 0, and
    // the marks list goes out through the pointer.
    static QString Ticket90(QString* marks) {
        QStringList numbers;
        QStringList m;
        for (int i = 0; i < 27; ++i) {
            // Blank when index plus row is odd. Row 0 blanks indices 1, 3, 5 and 7. Row 1 blanks
            // 10, 12, 14 and 16. Row 2 blanks 19, 21, 23 and 25. That makes 12 blanks and 15
            // numbers in all.
            const bool blank = (i + i / 9) % 2 == 1;
            // Column c holds c * 10 + row + 1. Example: i = 9 is row 1, column 0, which gives 2,
            // and column 8 reads 81, 82 and 83.
            numbers << QString::number(blank ? 0 : (i % 9) * 10 + i / 9 + 1);
            // Only row 0 is marked. Its first cell (1) gets 2, and its other numbered cells (21,
            // 41, 61 and 81) get 1.
            m << QString::number(blank ? 0 : (i == 0 ? 2 : i < 9 ? 1 : 0));
        }
        *marks = m.join(QLatin1Char(','));
        return numbers.join(QLatin1Char(','));
    }

private slots:
    // One row per page folder. Each column holds the text that page must show for the same
    // sequence of calls, so one test body checks all three languages.
    void languages_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("rowText");
        QTest::addColumn<QString>("wrong");
        QTest::addColumn<QString>("name5");
        QTest::addColumn<QString>("name88");
        QTest::addColumn<QString>("seal");
        QTest::addColumn<QString>("recall");
        QTest::addColumn<QString>("prizeStage"); // the prize board's stage and pattern name
        QTest::newRow("fi") << "fi"
                            << "Rivi 2"
                            << "Väärin!"
                            << "Bertta"
                            << "Sakari"
                            << "Edellisen pelin sinetti: 1a2b3c4d5e6f7a8b"
                            << "70 peruttu"
                            << "Vaihe 1/2: Rivi";
        QTest::newRow("se") << "se"
                            << "Rad 2"
                            << "Fel!"
                            << "Bertil"
                            << "Sven"
                            << "Föregående spelets sigill: 1a2b3c4d5e6f7a8b"
                            << "70 återkallad"
                            << "Del 1 av 2: Rad";
        // The English page is expected to show a single letter as the name of 5 and 88, where the
        // fi and se pages show a word.
        QTest::newRow("en") << "en"
                            << "Row 2"
                            << "Wrong!"
                            << "B"
                            << "S"
                            << "Seal of the last game: 1a2b3c4d5e6f7a8b"
                            << "70 withdrawn"
                            << "Stage 1 of 2: Line";
    }
    void languages() {
        QFETCH(QString, lang);
        QFETCH(QString, rowText);
        QFETCH(QString, wrong);
        QFETCH(QString, name5);
        QFETCH(QString, name88);
        QFETCH(QString, seal);
        QFETCH(QString, recall);
        QFETCH(QString, prizeStage);
        // Every test loads and waits the same way, because page functions can only be called once
        // the document exists.
        Page page(lang);
        QVERIFY(WaitForDocument(&page.view));

        // Only the three functions are global, and the optional join code, seal, recall, prize
        // board and reveal.
        const QJsonArray globals =
            RunScriptJson(page.view.page(),
                          QStringLiteral("Object.getOwnPropertyNames(window).filter(function(k){"
                                         "try{return typeof window[k]==='function'&&"
                                         "!/\\[native code\\]/.test(Function.prototype.toString."
                                         "call(window[k]));}catch(e){return false;}}).sort()"))
                .array();
        // The script sorts the names, so the expected list must stay sorted. Functions whose
        // source reads as native code are filtered out, which leaves only what the page's own
        // scripts put on window. Any further global function in the page breaks this comparison.
        QCOMPARE(globals,
                 (QJsonArray{QStringLiteral("reset"), QStringLiteral("showJoinCode"),
                             QStringLiteral("showPrizeBoard"), QStringLiteral("showRecall"),
                             QStringLiteral("showReveal"), QStringLiteral("showSeal"),
                             QStringLiteral("showTicket"), QStringLiteral("updateMainScreen")}));
        // Loaded from a file, the page never shows the lost connection of a served page.
        QVERIFY(
            RunScript(page.view.page(), QStringLiteral("document.getElementById('offline').hidden"))
                .toBool());

        // A 75-number game. The third argument 1 stills animations, as animationOffStillsThePage
        // shows. Before any draw the number shows an en dash and no cell is lit.
        page.call(QStringLiteral("reset"), {75, 0, 1});
        QCOMPARE(page.count(QStringLiteral("#board .cell")), 75);
        QCOMPARE(page.text(QStringLiteral("#number")), QStringLiteral("\u2013"));
        QCOMPARE(page.count(QStringLiteral("#board .cell.on")), 0);

        // A number of -1 draws nothing, yet the third argument still sets the row text ("Row 2" in
        // English) while the number stays a dash.
        page.call(QStringLiteral("updateMainScreen"), {-1, 0, 2});
        QCOMPARE(page.text(QStringLiteral("#row")), rowText);
        QCOMPARE(page.text(QStringLiteral("#number")), QStringLiteral("\u2013"));

        // Two draws, with the drawn count as the second argument. The earlier 12 moves to the
        // previous-balls strip, and 5 becomes the only cell marked latest.
        page.call(QStringLiteral("updateMainScreen"), {12, 1, 2});
        page.call(QStringLiteral("updateMainScreen"), {5, 2, 2});
        QCOMPARE(page.text(QStringLiteral("#number")), QStringLiteral("5"));
        QCOMPARE(page.text(QStringLiteral("#letter")), name5);
        QCOMPARE(page.text(QStringLiteral("#count")), QStringLiteral("2"));
        QCOMPARE(page.text(QStringLiteral("#row")), rowText);
        QCOMPARE(page.count(QStringLiteral("#board .cell.on")), 2);
        QCOMPARE(page.count(QStringLiteral("#board .cell.latest")), 1);
        QCOMPARE(page.text(QStringLiteral("#board .cell.latest")), QStringLiteral("5"));
        QCOMPARE(page.text(QStringLiteral("#prevballs .mini")), QStringLiteral("12"));

        // A winning coupon, then a losing one.
        QString marks;
        // The middle row and centre of this coupon are marked, so the page receives four m1 marks
        // and one m2.
        const QString numbers = Ticket75(&marks);
        // Arguments are the numbers, the marks, the verdict flag (1 gives BINGO!) and the coupon
        // number shown at the end of #coupon.
        page.call(QStringLiteral("showTicket"), {numbers, marks, 1, 17});
        QVERIFY(page.has(QStringLiteral("#ticket"), QStringLiteral("shown")));
        QCOMPARE(page.text(QStringLiteral("#verdict")), QStringLiteral("BINGO!"));
        QVERIFY(page.text(QStringLiteral("#coupon")).endsWith(QStringLiteral(" 17")));
        QCOMPARE(page.count(QStringLiteral("#tgrid .tcell")), 25);
        // Cells whose mark is 1 carry class m1, and the centre cell whose mark is 2 carries m2.
        QCOMPARE(page.count(QStringLiteral("#tgrid .tcell.m1")), 4);
        QCOMPARE(page.count(QStringLiteral("#tgrid .tcell.m2")), 1);
        // The same grid with flag 0. Only the verdict text and the coupon number are checked to
        // change.
        page.call(QStringLiteral("showTicket"), {numbers, marks, 0, 18});
        QCOMPARE(page.text(QStringLiteral("#verdict")), wrong);
        QVERIFY(page.text(QStringLiteral("#coupon")).endsWith(QStringLiteral(" 18")));

        // A row change keeps the coupon up; the next draw clears it.
        page.call(QStringLiteral("updateMainScreen"), {5, 2, 3});
        QVERIFY(page.has(QStringLiteral("#ticket"), QStringLiteral("shown")));
        // A number not shown before (70, count 3) counts as a new draw and takes the coupon down.
        page.call(QStringLiteral("updateMainScreen"), {70, 3, 3});
        QVERIFY(!page.has(QStringLiteral("#ticket"), QStringLiteral("shown")));
        // A cancelled number leaves the board; a ball of the hall's machine withdrawn is told
        // first.
        QVERIFY(!page.shown(QStringLiteral("recall")));
        // Withdrawing 70 and then replaying the draw state of 5 with count 2 leaves the board lit
        // only for 12 and 5. The notice reads the language's "70 withdrawn" text.
        page.call(QStringLiteral("showRecall"), {70});
        page.call(QStringLiteral("updateMainScreen"), {5, 2, 3});
        QCOMPARE(page.count(QStringLiteral("#board .cell.on")), 2);
        QCOMPARE(page.text(QStringLiteral("#board .cell.latest")), QStringLiteral("5"));
        QVERIFY(page.shown(QStringLiteral("recall")));
        QCOMPARE(page.text(QStringLiteral("#recall")), recall);

        // The game ends with its seal, shown over the next game.
        page.call(QStringLiteral("showSeal"), {QStringLiteral("1a2b3c4d5e6f7a8b")});
        // Each language puts its own label before the 16 hex digits.
        QCOMPARE(page.text(QStringLiteral("#seal")), seal);

        // The programme's prize board, its pattern's name in the page's language; a new game
        // keeps it, game 0 takes it off.
        const QJsonObject texts{{"fi", "Rivi"}, {"sv", "Rad"}, {"en", "Line"}};
        // The pattern mask 31 has its five lowest bits set, and five squares of the 25 are
        // expected lit. The name holds markup, and the title ends with it as literal text. The
        // names are keyed fi, sv and en, while the Swedish row's folder is se. That row expects
        // the sv entry's text.
        page.call(
            QStringLiteral("showPrizeBoard"),
            {QJsonObject{{"game", 3},
                         {"games", 12},
                         {"name", "<b>Spring</b>"},
                         {"stage", 1},
                         {"stages", 2},
                         {"pattern",
                          QJsonObject{{"name", texts}, {"squares", 25}, {"masks", QJsonArray{31}}}},
                         {"prize", "20"}}});
        QVERIFY(page.shown(QStringLiteral("prize")));
        QVERIFY(
            page.text(QStringLiteral("#prize-title")).endsWith(QStringLiteral("<b>Spring</b>")));
        QCOMPARE(page.text(QStringLiteral("#prize-stage")), prizeStage);
        QCOMPARE(page.count(QStringLiteral("#prize-pattern i.on")), 5);

        // 90 numbers: a bigger board and a 3 x 9 coupon. The new game takes the notice away.
        page.call(QStringLiteral("reset"), {90, 0, 0});
        QCOMPARE(page.text(QStringLiteral("#seal")), seal);
        QVERIFY(!page.shown(QStringLiteral("recall")));
        QCOMPARE(page.text(QStringLiteral("#recall")), QString());
        QCOMPARE(page.count(QStringLiteral("#board .cell")), 90);
        QCOMPARE(page.count(QStringLiteral("#board .cell.on")), 0);
        QCOMPARE(page.text(QStringLiteral("#count")), QStringLiteral("0"));
        QVERIFY(!page.has(QStringLiteral("#ticket"), QStringLiteral("shown")));
        // 88 exists only on the 90 board, and its letter name differs from the one shown for 5.
        page.call(QStringLiteral("updateMainScreen"), {88, 1, 1});
        QCOMPARE(page.text(QStringLiteral("#letter")), name88);
        QString marks90;
        const QString numbers90 = Ticket90(&marks90);
        // A winning 3 x 9 coupon with a six-digit coupon number. The 12 blank cells from Ticket90
        // carry class blank.
        page.call(QStringLiteral("showTicket"), {numbers90, marks90, 1, 123456});
        QCOMPARE(page.count(QStringLiteral("#tgrid .tcell")), 27);
        QCOMPARE(page.count(QStringLiteral("#tgrid .tcell.blank")), 12);
        QCOMPARE(page.text(QStringLiteral("#verdict")), QStringLiteral("BINGO!"));
        QVERIFY(page.text(QStringLiteral("#coupon")).endsWith(QStringLiteral(" 123456")));
        // The prize board set before the reset is still there with the same stage text. Only the
        // later game 0 call removes it.
        QCOMPARE(page.text(QStringLiteral("#prize-stage")), prizeStage);
        page.call(QStringLiteral("showPrizeBoard"), {QJsonObject{{"game", 0}}});
        QVERIFY(!page.shown(QStringLiteral("prize")));
    }

    // Markup, bad marks, an unknown verdict flag and out-of-range numbers must neither break the
    // page nor become elements.
    void hostileTicketTextStaysText() {
        Page page(QStringLiteral("en"));
        QVERIFY(WaitForDocument(&page.view));
        page.call(QStringLiteral("reset"), {75, 0, 1});
        // Only two entries are given as numbers, the first one markup, and the marks are not
        // digits. The flag is 7 and the coupon number is -5.
        page.call(
            QStringLiteral("showTicket"),
            {QStringLiteral("<img src=x onerror=window.hit=1>,2"), QStringLiteral("x,y"), 7, -5});
        // No img element exists, so the markup stayed text. The grid still has all 25 cells even
        // though only two numbers came in.
        QCOMPARE(page.count(QStringLiteral("#tgrid img")), 0);
        QCOMPARE(page.count(QStringLiteral("#tgrid .tcell")), 25);
        // Only 1 is taken as a win; 7 shows the wrong verdict.
        QCOMPARE(page.text(QStringLiteral("#verdict")), QStringLiteral("Wrong!"));
        // 500 is no number of a 75 board and -3 is no count, so the number shows a dash and the
        // count shows 0.
        page.call(QStringLiteral("updateMainScreen"), {500, -3, 1});
        QCOMPARE(page.text(QStringLiteral("#number")), QStringLiteral("\u2013"));
        QCOMPARE(page.text(QStringLiteral("#count")), QStringLiteral("0"));
    }

    // The fourth argument of reset: the commitment's first digits, shown small; without it (a
    // caller of three arguments) or with anything that is not hex, no stray text appears. The
    // last game's seal alike, beside it: a reset keeps it, an empty one hides it.
    void commitmentAndSealShownSmall() {
        Page page(QStringLiteral("en"));
        QVERIFY(WaitForDocument(&page.view));
        // Sixteen hex digits are shown after the English label "Commitment ".
        page.call(QStringLiteral("reset"), {75, 0, 1, QStringLiteral("e1fe467e7c3680e8")});
        QCOMPARE(page.text(QStringLiteral("#commitment")),
                 QStringLiteral("Commitment e1fe467e7c3680e8"));
        // A reset with three arguments leaves the commitment empty and still rebuilds the board
        // for 90.
        page.call(QStringLiteral("reset"), {90, 0, 1});
        QCOMPARE(page.text(QStringLiteral("#commitment")), QString());
        QCOMPARE(page.count(QStringLiteral("#board .cell")), 90);
        // Characters that are not hex are dropped and the first 16 that remain are kept.
        // "<b>zz</b>" leaves only "bb", and with the digits that follow the result is
        // "bb0123456789abcd".
        page.call(QStringLiteral("reset"),
                  {75, 0, 1, QStringLiteral("<b>zz</b>0123456789abcdef99")});
        QCOMPARE(page.text(QStringLiteral("#commitment")),
                 QStringLiteral("Commitment bb0123456789abcd"));
        QCOMPARE(page.count(QStringLiteral("#commitment b")), 0);

        QCOMPARE(page.text(QStringLiteral("#seal")), QString());
        // Upper-case hex is shown in lower case.
        page.call(QStringLiteral("showSeal"), {QStringLiteral("1A2B3C4D5E6F7A8B")});
        QCOMPARE(page.text(QStringLiteral("#seal")),
                 QStringLiteral("Seal of the last game: 1a2b3c4d5e6f7a8b"));
        // A reset with a new commitment keeps the seal of the last game.
        page.call(QStringLiteral("reset"), {75, 0, 1, QStringLiteral("e1fe467e7c3680e8")});
        QCOMPARE(page.text(QStringLiteral("#seal")),
                 QStringLiteral("Seal of the last game: 1a2b3c4d5e6f7a8b"));
        // The seal is filtered like the commitment, giving the same "bb0123456789abcd", and no b
        // element is created.
        page.call(QStringLiteral("showSeal"), {QStringLiteral("<b>zz</b>0123456789abcdef99")});
        QCOMPARE(page.text(QStringLiteral("#seal")),
                 QStringLiteral("Seal of the last game: bb0123456789abcd"));
        QCOMPARE(page.count(QStringLiteral("#seal b")), 0);
        // A number is not a seal string, so the seal text is emptied.
        page.call(QStringLiteral("showSeal"), {42});
        QCOMPARE(page.text(QStringLiteral("#seal")), QString());
        page.call(QStringLiteral("showSeal"), {QStringLiteral("1a2b3c4d5e6f7a8b")});
        // An empty string clears a seal that was shown a moment before.
        page.call(QStringLiteral("showSeal"), {QString()});
        QCOMPARE(page.text(QStringLiteral("#seal")), QString());
        // The commitment from the reset above is untouched by all the seal calls.
        QCOMPARE(page.text(QStringLiteral("#commitment")),
                 QStringLiteral("Commitment e1fe467e7c3680e8"));
    }

    // The players' window checks a finished game's reveal with the page's own SHA-256, in the
    // program's browser engine: the game 1, 2, ..., 75 with its real commitment, called in order,
    // is verified; the same reveal against other numbers called is not.
    void revealCheckedInTheWindow() {
        Page page(QStringLiteral("fi"));
        QVERIFY(WaitForDocument(&page.view));
        const QString commitment =
            QStringLiteral("69f40466d776389dd622ee3449669337a3510f1cbff689dcbc154b091360a0f6");
        QJsonArray sequence;
        for (int n = 1; n <= 75; ++n)
            sequence.append(n);
        const QJsonObject reveal{
            {QStringLiteral("numberCount"), 75},
            {QStringLiteral("nonce"), QStringLiteral("00112233445566778899aabbccddeeff")},
            {QStringLiteral("sequence"), sequence},
            {QStringLiteral("commitment"), commitment},
            {QStringLiteral("late"), false}};
        // The reset shows the first 16 characters of the full commitment that the reveal carries.
        page.call(QStringLiteral("reset"), {75, 0, 1, commitment.left(16)});
        // Draws 1, 2 and 3 with counts 1, 2 and 3, matching the start of the revealed sequence
        // 1..75.
        for (int n = 1; n <= 3; ++n)
            page.call(QStringLiteral("updateMainScreen"), {n, n, 1});
        // The Finnish page is expected to report the numbers as verified when what was called
        // matches the reveal.
        page.call(QStringLiteral("showReveal"), {reveal});
        QCOMPARE(page.text(QStringLiteral("#verified")), QStringLiteral("Numerot varmennettu"));
        // A fourth call of 9 differs from the sequence's fourth number, 4, so the same reveal must
        // now fail with the Finnish message.
        page.call(QStringLiteral("updateMainScreen"), {9, 4, 1});
        page.call(QStringLiteral("showReveal"), {reveal});
        QCOMPARE(page.text(QStringLiteral("#verified")),
                 QStringLiteral("Numeroita EI varmennettu: ne eivät ole arvotut numerot"));
    }

    // A withdrawn ball is told for a while (shortened here), then goes by itself and leaves
    // the page exactly as it was; a second recall shows its ball for the whole time again, also
    // when the first was told longer. Anything that is not a ball shows nothing.
    void recallGoesByItself() {
        Page page(QStringLiteral("en"));
        QVERIFY(WaitForDocument(&page.view));
        page.call(QStringLiteral("reset"), {75, 0, 1});
        page.call(QStringLiteral("updateMainScreen"), {7, 1, 1});
        // A snapshot of the whole body markup, used to prove that a recall leaves nothing behind.
        const auto document = [&] {
            return RunScript(page.view.page(), QStringLiteral("document.body.innerHTML"))
                .toString();
        };
        const QString before = document();
        // Zero, 91, a negative, a fraction, numeric and markup strings, null and an array are all
        // refused. With a long time given, any one of them that showed would still be in the
        // snapshot.
        for (const QJsonValue& notABall :
             {QJsonValue(0), QJsonValue(91), QJsonValue(-23), QJsonValue(2.5),
              QJsonValue(QStringLiteral("23")), QJsonValue(QStringLiteral("<b>23</b>")),
              QJsonValue(), QJsonValue(QJsonArray{23})})
            page.call(QStringLiteral("showRecall"), {notABall, 60000});
        QCOMPARE(document(), before);

        // A real ball shows the notice with its number for the given 60000 ms.
        page.call(QStringLiteral("showRecall"), {23, 60000});
        QVERIFY(page.shown(QStringLiteral("recall")));
        QCOMPARE(page.text(QStringLiteral("#recall")), QStringLiteral("23 withdrawn"));
        // A second recall replaces the first, and its 50 ms end is what QTRY_VERIFY polls for, up
        // to its default timeout.
        page.call(QStringLiteral("showRecall"), {41, 50});
        QTRY_VERIFY(!page.shown(QStringLiteral("recall")));
        QCOMPARE(document(), before);

        // A short first time does not cut the second one short.
        page.call(QStringLiteral("showRecall"), {23, 50});
        page.call(QStringLiteral("showRecall"), {41, 60000});
        QTest::qWait(300);
        QVERIFY(page.shown(QStringLiteral("recall")));
        QCOMPARE(page.text(QStringLiteral("#recall")), QStringLiteral("41 withdrawn"));
        // A reset clears the notice. Replaying the draw of 7 must then rebuild exactly the
        // snapshot markup.
        page.call(QStringLiteral("reset"), {75, 0, 1});
        page.call(QStringLiteral("updateMainScreen"), {7, 1, 1});
        QCOMPARE(document(), before);
    }

    // Reset's third argument: 1 sets class still on the body, drops the fresh class from the ball
    // and makes no confetti; 0 brings all three back.
    void animationOffStillsThePage() {
        Page page(QStringLiteral("fi"));
        QVERIFY(WaitForDocument(&page.view));
        page.call(QStringLiteral("reset"), {75, 0, 1});
        QVERIFY(page.has(QStringLiteral("body"), QStringLiteral("still")));
        page.call(QStringLiteral("updateMainScreen"), {3, 1, 1});
        QVERIFY(!page.has(QStringLiteral("#ball"), QStringLiteral("fresh")));
        QString marks;
        page.call(QStringLiteral("showTicket"), {Ticket75(&marks), marks, 1, 1});
        // The winning coupon with animations stilled adds no confetti bits.
        QCOMPARE(page.count(QStringLiteral("#confetti .bit")), 0);

        page.call(QStringLiteral("reset"), {75, 0, 0});
        QVERIFY(!page.has(QStringLiteral("body"), QStringLiteral("still")));
        page.call(QStringLiteral("updateMainScreen"), {3, 1, 1});
        QVERIFY(page.has(QStringLiteral("#ball"), QStringLiteral("fresh")));
        page.call(QStringLiteral("showTicket"), {Ticket75(&marks), marks, 1, 1});
        // Only a positive count is required, because the confetti's size is left to the page.
        QVERIFY(page.count(QStringLiteral("#confetti .bit")) > 0);
    }

    // The join code: a QR of the hall server's address with the address under it; anything that
    // is not a whole code hides it, and no text becomes markup.
    void joinCode_data() {
        QTest::addColumn<QJsonValue>("url");
        QTest::addColumn<QJsonValue>("size");
        QTest::addColumn<QJsonValue>("modules");
        QTest::addColumn<bool>("shown");
        // 21 * 21 = 441 characters, all '0' except a '1' at index 0, so exactly one module is
        // dark.
        const QString code21 =
            QString(21 * 21, QLatin1Char('0')).replace(0, 1, QStringLiteral("1"));
        QTest::newRow("code") << QJsonValue(QStringLiteral("http://192.168.1.10:8765/"))
                              << QJsonValue(21) << QJsonValue(code21) << true;
        QTest::newRow("hide") << QJsonValue(QString()) << QJsonValue(0) << QJsonValue(QString())
                              << false;
        // 440 characters is one short of 21 * 21.
        QTest::newRow("short modules") << QJsonValue(QStringLiteral("http://a/")) << QJsonValue(21)
                                       << QJsonValue(code21.left(440)) << false;
        // Any character other than 0 or 1 makes the whole code refused.
        QTest::newRow("stray character")
            << QJsonValue(QStringLiteral("http://a/")) << QJsonValue(21)
            << QJsonValue(QString(code21).replace(5, 1, QStringLiteral("2"))) << false;
        QTest::newRow("size not a whole number") << QJsonValue(QStringLiteral("http://a/"))
                                                 << QJsonValue(20.5) << QJsonValue(code21) << false;
        // An oversized size with no modules must hide the code rather than build a huge drawing.
        QTest::newRow("size too big") << QJsonValue(QStringLiteral("http://a/"))
                                      << QJsonValue(1000000) << QJsonValue(QString()) << false;
        QTest::newRow("url not text") << QJsonValue(QJsonObject{{QStringLiteral("x"), 1}})
                                      << QJsonValue(21) << QJsonValue(code21) << false;
        // The markup stays part of the shown address text; joinCode checks that no img appears and
        // window.hit stays unset.
        QTest::newRow("markup in url")
            << QJsonValue(QStringLiteral("http://<img src=x onerror=window.hit=1>/"))
            << QJsonValue(21) << QJsonValue(code21) << true;
    }
    void joinCode() {
        QFETCH(QJsonValue, url);
        QFETCH(QJsonValue, size);
        QFETCH(QJsonValue, modules);
        QFETCH(bool, shown);
        Page page(QStringLiteral("en"));
        QVERIFY(WaitForDocument(&page.view));
        // Shown first, so that a bad code visibly hides the one before it.
        const QString good = QString(21 * 21, QLatin1Char('1'));
        page.call(QStringLiteral("showJoinCode"),
                  {QStringLiteral("http://10.0.0.1:8765/"), 21, good});
        QVERIFY(!RunScript(page.view.page(),
                           QStringLiteral("document.getElementById('joincode').hidden"))
                     .toBool());
        page.call(QStringLiteral("showJoinCode"), {url, size, modules});
        QCOMPARE(RunScript(page.view.page(),
                           QStringLiteral("document.getElementById('joincode').hidden"))
                     .toBool(),
                 !shown);
        // Holds for every row, shown or not: no markup became an img, and no onerror handler ran
        // to set window.hit.
        QCOMPARE(page.count(QStringLiteral("#joincode img")), 0);
        QVERIFY(!RunScript(page.view.page(), QStringLiteral("!!window.hit")).toBool());
        if (shown) {
            QCOMPARE(page.text(QStringLiteral("#joinurl")),
                     url.toString().remove(QStringLiteral("http://")).chopped(1));
            // One dark module: one square in the drawing.
            QCOMPARE(
                RunScript(page.view.page(), QStringLiteral("document.querySelector('#joinqr path')"
                                                           ".getAttribute('d')"))
                    .toString(),
                QStringLiteral("M2 2h1v1h-1z"));
        } else {
            // A refused code empties the address and removes the QR path rather than leaving the
            // previous one.
            QCOMPARE(page.text(QStringLiteral("#joinurl")), QString());
            QCOMPARE(page.count(QStringLiteral("#joinqr path")), 0);
        }
    }

    // A new number is whole in the first frame that shows it: the ball opaque and upright and
    // the board cells in their final colours, not fading or rolling in. Nothing animates for
    // ever either, so between draws the page gives the program no frames to render.
    void newNumberIsWholeAtOnce_data() {
        // Board size and two numbers of that board, drawn with counts 1 and 2.
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::newRow("75") << 75 << 3 << 64;
        QTest::newRow("90") << 90 << 88 << 17;
    }
    void newNumberIsWholeAtOnce() {
        QFETCH(int, total);
        QFETCH(int, first);
        QFETCH(int, second);
        Page page(QStringLiteral("en"));
        QVERIFY(WaitForDocument(&page.view));
        // Animations are left on (third argument 0), so the checks face the animated page.
        page.call(QStringLiteral("reset"), {total, 0, 0});
        // The call and the look in one script: what the first frame after the call shows, then
        // the same once every running animation has ended.
        const auto drawAndLook = [&](int number, int count) {
            // The draw and both looks run in one script, so no frame passes between them and "now"
            // is the style right after the call. Endless animations are counted before the finite
            // ones are finished. The result comes back as a JSON string.
            return RunScript(
                       page.view.page(),
                       QStringLiteral(
                           "(function () {"
                           "  window.updateMainScreen(%1, %2, 1);"
                           "  var ball = document.getElementById('ball');"
                           "  var cells = document.querySelectorAll('#board .cell.on');"
                           "  function look() {"
                           "    var s = getComputedStyle(ball);"
                           "    var colours = Array.prototype.map.call(cells, function (c) {"
                           "      return c.textContent + ':' + getComputedStyle(c).backgroundColor;"
                           "    });"
                           "    return { opacity: s.opacity, transform: s.transform,"
                           "             colours: colours.join(' ') };"
                           "  }"
                           "  var endless = function () {"
                           "    return document.getAnimations().filter(function (a) {"
                           "      return a.effect.getComputedTiming().iterations === Infinity;"
                           "    }).length;"
                           "  };"
                           "  var now = look();"
                           "  var forever = endless();"
                           "  document.getAnimations().forEach(function (a) {"
                           "    if (a.effect.getComputedTiming().iterations !== Infinity)"
                           "      a.finish();"
                           "  });"
                           "  var settled = look();"
                           "  return JSON.stringify({ now: now, settled: settled,"
                           "                          endless: forever,"
                           "                          number: document.getElementById('number')"
                           "                                    .textContent });"
                           "})()")
                           .arg(number)
                           .arg(count))
                .toString();
        };
        // The first draw lights one cell and the second lights two, so the colour check also
        // covers a cell that stops being latest.
        for (const auto& [number, count] : {std::pair{first, 1}, std::pair{second, 2}}) {
            const QJsonObject seen =
                QJsonDocument::fromJson(drawAndLook(number, count).toUtf8()).object();
            // The #number text must already hold the new number.
            QCOMPARE(seen[QStringLiteral("number")].toString(), QString::number(number));
            const QJsonObject now = seen[QStringLiteral("now")].toObject();
            const QJsonObject settled = seen[QStringLiteral("settled")].toObject();
            // Computed opacity comes back as a string, so full opacity is "1".
            QCOMPARE(now[QStringLiteral("opacity")].toString(), QStringLiteral("1"));
            // Upright and at least full size: a plain scale or none at all.
            const QString transform = now[QStringLiteral("transform")].toString();
            if (transform != QStringLiteral("none")) {
                // A computed transform reads "matrix(a, b, c, d, e, f)". mid(7, size - 8) strips
                // "matrix(" and the closing ")". Example: "matrix(1.1, 0, 0, 1.1, 0, 0)" gives a =
                // 1.1, which passes. A matrix3d value yields 16 parts and fails the size check.
                const QStringList m = transform.mid(7, transform.size() - 8).split(',');
                QCOMPARE(m.size(), 6);
                // b is 0, so the ball is neither rotated nor skewed.
                QCOMPARE(m[1].trimmed().toDouble(), 0.0);
                // a must be at least full size and below 1.2. The transform text goes into the
                // failure message.
                QVERIFY2(m[0].toDouble() >= 1.0 && m[0].toDouble() < 1.2, qPrintable(transform));
            }
            // The lit cells' background colours right after the call must equal those after every
            // finite animation finished, so nothing fades in.
            QCOMPARE(now[QStringLiteral("colours")].toString(),
                     settled[QStringLiteral("colours")].toString());
            QCOMPARE(seen[QStringLiteral("endless")].toInt(), 0);
        }
        QString marks;
        // A winning coupon with animations on, including any confetti, must also start nothing
        // endless.
        page.call(QStringLiteral("showTicket"), {Ticket75(&marks), marks, 1, 1});
        QCOMPARE(RunScript(page.view.page(),
                           QStringLiteral("document.getAnimations().filter(function (a) {"
                                          "  return a.effect.getComputedTiming().iterations"
                                          "    === Infinity; }).length"))
                     .toInt(),
                 0);
    }

    // Saves pictures of the page in its main states when ZORVI_SCREENSHOTS names a folder.
    void screenshots() {
        // Without the variable the test is skipped rather than failed.
        const QString folder = qEnvironmentVariable("ZORVI_SCREENSHOTS");
        if (folder.isEmpty())
            QSKIP("set ZORVI_SCREENSHOTS to a folder to save screenshots");
        QDir().mkpath(folder);
        const QList<QSize> sizes{QSize(1920, 1080), QSize(1280, 1024), QSize(600, 800)};
        // Languages are taken from a comma list, "fi" by default. Empty items are skipped, so
        // "fi,,en" gives two languages.
        const QStringList langs = qEnvironmentVariable("ZORVI_SCREENSHOT_LANGS", "fi")
                                      .split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString& lang : langs) {
            for (const QSize& size : sizes) {
                // The file name prefix is folder/lang-WxH-. With folder "out", fi and 1920 x 1080,
                // the draw state lands at "out/fi-1920x1080-draw-75.png".
                const QString base = QStringLiteral("%1/%2-%3x%4-")
                                         .arg(folder, lang)
                                         .arg(size.width())
                                         .arg(size.height());
                Page page(lang, size);
                // The view is shown before waiting and grabbing.
                page.view.show();
                QVERIFY(WaitForDocument(&page.view));
                auto shoot = [&](const QString& state) {
                    // Waits 400 ms before each grab, then saves the view's picture and fails if
                    // the save fails.
                    QTest::qWait(400);
                    QVERIFY(page.view.grab().save(base + state + QStringLiteral(".png")));
                };
                page.call(QStringLiteral("reset"), {75, 0, 1});
                shoot(QStringLiteral("new-game"));
                // Twelve draws of the 75 board on row 2, with counts 1 to 12.
                const int drawn[] = {12, 33, 41, 58, 61, 7, 29, 44, 70, 2, 19, 53};
                for (int i = 0; i < 12; ++i)
                    page.call(QStringLiteral("updateMainScreen"), {drawn[i], i + 1, 2});
                shoot(QStringLiteral("draw-75"));
                QString marks;
                page.call(QStringLiteral("showTicket"), {Ticket75(&marks), marks, 1, 17});
                shoot(QStringLiteral("bingo-75"));
                // The next game, under the seal of this one.
                page.call(QStringLiteral("showSeal"), {QStringLiteral("1a2b3c4d5e6f7a8b")});
                // A 90 game under the previous game's seal, with a commitment shown, then fourteen
                // draws on row 1.
                page.call(QStringLiteral("reset"), {90, 0, 1, QStringLiteral("e1fe467e7c3680e8")});
                const int drawn90[] = {88, 4, 17, 26, 35, 47, 59, 62, 73, 81, 90, 11, 24, 66};
                for (int i = 0; i < 14; ++i)
                    page.call(QStringLiteral("updateMainScreen"), {drawn90[i], i + 1, 1});
                shoot(QStringLiteral("draw-90"));
                QString marks90;
                // The same 3 x 9 coupon with flag 0, so the picture shows the wrong verdict.
                page.call(QStringLiteral("showTicket"), {Ticket90(&marks90), marks90, 0, 4021});
                shoot(QStringLiteral("wrong-90"));
            }
        }
    }
};

// Returns a new instance of the test class through a QObject pointer; the caller owns it.
std::unique_ptr<QObject> MakeTestPublicScreenPages() {
    return std::make_unique<TestPublicScreenPages>();
}

} // namespace zorvi::test

#include "TestPublicScreenPages.moc"
