/*
 * Runs the hall's served page in a headless browser and checks, through the DOM, what it shows for
 * each page call. A PageFeedServer started fresh for each test plays the server: a test sets the
 * catch-up and join frame before `Open`, so the page gets them on connecting, then pushes batches
 * with `SendAndWait` or `SendRaw` and waits on JavaScript conditions. One browser lives for the
 * whole run, and `cleanupTestCase` reports the lag it measured for each batch. The layout tests
 * run a measuring script in the page that returns a list of faults; an empty list passes. The last
 * tests feed the real HallService through PageFanOut and GameCommands instead of the test server.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <numeric>

#include "BingoHelpers.h"
#include "DrawCommitment.h"
#include "DrawSource.h"
#include "GameCommands.h"
#include "HallServer.h"
#include "HallService.h"
#include "HeadlessChromium.h"
#include "JoinCode.h"
#include "LogSink.h"
#include "NullWindow.h"
#include "PageFanOut.h"
#include "PageFeedServer.h"
#include "PrizeBoardJson.h"
#include "ProgramState.h"
#include "ServedHall.h"
#include "ServedPageCalls.h"
#include "Settings.h"

namespace zorvi::test {

namespace {

// A 75-number coupon whose middle row is drawn.
QJsonArray Ticket(bool winner, int coupon) {
    // Cell i sits in column i % 5 and row i / 5 and holds 15 * column + row + 1, so each column
    // keeps within its own 15 numbers: i = 12 gives 30 + 2 + 1 = 33.
    QStringList numbers;
    // One mark per cell, "1" only for cells 10 to 14 (row 2), so the marked row is exactly the
    // middle row of the grid.
    QStringList marks;
    for (int i = 0; i < 25; ++i) {
        numbers << QString::number((i % 5) * 15 + i / 5 + 1);
        marks << QString::number(i / 5 == 2 ? 1 : 0);
    }
    // Four arguments: the numbers and the marks as comma-joined text, the verdict as 1 or 0, and
    // the coupon number the page shows in #coupon.
    return Call(
        QStringLiteral("showTicket"),
        {numbers.join(QLatin1Char(',')), marks.join(QLatin1Char(',')), winner ? 1 : 0, coupon});
}

// A withdrawn ball, told for `shownMs` (the page's own time when 0).
QJsonArray Recall(int ball, int shownMs = 0) {
    // The duration is passed only when positive, so with the default 0 the call carries the ball
    // alone and the page picks how long the notice stays.
    return shownMs > 0 ? Call(QStringLiteral("showRecall"), {ball, shownMs})
                       : Call(QStringLiteral("showRecall"), {ball});
}

// The catch-up of a game in progress: reset, every number in order, the last ticket, the seal
// of the game before.
QJsonArray CatchUp(int numberCount, const QList<int>& drawn, int row, const QJsonArray& ticket = {},
                   const QString& seal = QString()) {
    // The reset is always the first call of the array, which lets later tests swap index 0 for a
    // reset that carries a commitment.
    QJsonArray calls = Batch({Reset(numberCount)});
    // With nothing drawn, a single update with ball -1 and count 0 still tells the page the row:
    // CatchUp(75, {}, 1) opens showing count 0 and "Row 1".
    if (drawn.isEmpty())
        calls.append(Update(-1, 0, row));
    // The count is the 1-based position in `drawn`, so the last update carries drawn.size() and
    // the page's #count ends there.
    for (int i = 0; i < drawn.size(); ++i)
        calls.append(Update(drawn[i], i + 1, row));
    // The ticket and the seal come after the draws, as a joining browser would get them once the
    // board is complete.
    if (!ticket.isEmpty())
        calls.append(ticket);
    if (!seal.isEmpty())
        calls.append(Seal(seal));
    return calls;
}

// The board as the program sends it, through its own encoder.
QJsonObject BoardObject(const PagePrizeBoard& board) {
    // Parsing the encoder's JSON back into an object means the page receives exactly what
    // PrizeBoardJson writes, not a hand-built copy of it.
    return QJsonDocument::fromJson(QByteArray::fromStdString(PrizeBoardJson(board))).object();
}
// Wraps that object as the single argument of a showPrizeBoard call.
QJsonArray BoardCall(const PagePrizeBoard& board) {
    return Call(QStringLiteral("showPrizeBoard"), {BoardObject(board)});
}

const char* const kEuro = "\xE2\x82\xAC";

// Game 3 of 12 of a programme, at `stage` of 2 with its pattern, names in the three languages.
PagePrizeBoard StageBoard(int stage, PageTexts pattern, std::vector<std::uint32_t> masks,
                          int squares = 25) {
    // A programme game fixed at 3 of 12 named "Spring" with a prize of "20 €"; only the stage, the
    // pattern texts, its masks and the square count vary.
    PagePrizeBoard b;
    b.game = 3;
    b.games = 12;
    b.name = "Spring";
    b.stage = stage;
    b.stages = 2;
    b.pattern = PagePattern{std::move(pattern), squares, std::move(masks)};
    b.prize = std::string("20 ") + kEuro;
    return b;
}
// The three names are taken by the page in the order of its languages: Finnish, Swedish, English,
// as the expected texts of each data row show.
const PageTexts kCorners{"Neljä kulmaa", "Fyra hörn", "Four corners"};
const PageTexts kAnyLine{"Mikä tahansa rivi", "Valfri rad", "Any line"};
// Bits 0, 4, 20 and 24: the corners of 5 x 5.
constexpr std::uint32_t kCornerMask = 0x1000000u | 0x100000u | 0x10u | 0x1u;

// The programme's next game but the jackpot's: between games, two to come.
PagePrizeBoard BetweenBoard() {
    // Mask 31 lights bits 0 to 4, the first row of 5 x 5; `between` makes the page show the games
    // to come in place of stage, pattern and amount.
    PagePrizeBoard b = StageBoard(2, kAnyLine, {31});
    b.between = true;
    // Game 5 has no stage names and an empty prize, so the page's second line for it has less to
    // show than game 4's "Line, Full card — 50 €".
    b.next = {PageNextGame{4,
                           "Evening",
                           {{"Rivi", "Rad", "Line"}, {"Täysi", "Full", "Full card"}},
                           std::string("50 ") + kEuro},
              PageNextGame{5, "Late", {}, ""}};
    return b;
}

// The squares of the drawn pattern, "1" lit, row by row.
const char* const kPatternShown =
    "Array.from(document.querySelectorAll('#prize-pattern i')).map(function(c){"
    "return c.classList.contains('on')?'1':'0';}).join('')";

// Character i is bit i of the mask, giving the same row-by-row order as kPatternShown reads the
// cells: 31 with 25 squares gives five "1"s then twenty "0"s.
QString MaskText(std::uint32_t mask, int squares = 25) {
    QString text;
    for (int i = 0; i < squares; ++i)
        text += mask & (1u << i) ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

// The frame carries the address, and the module count and module text of its encoded join code;
// when Encode yields nothing, size 0 and empty modules go instead.
QJsonObject JoinFrame(const QString& url) {
    const auto code = JoinCode::Encode(url.toStdString());
    return {{QStringLiteral("url"), url},
            {QStringLiteral("size"), code ? code->size : 0},
            {QStringLiteral("modules"), QString::fromStdString(code ? code->modules : "")}};
}

// The picture with the 256 colours it uses most (averaged in 15-bit bins): a page of a few
// flat colours keeps its look in a fraction of the file.
QImage WithPalette(const QImage& image) {
    // One bin per 15-bit colour, keeping a pixel count and channel sums so each bin's colour can
    // be averaged afterwards.
    struct Bin {
        qint64 count = 0, r = 0, g = 0, b = 0;
    };
    // 32768 = 2^15 bins: 5 bits of each of red, green and blue.
    std::vector<Bin> bins(32768);
    for (int y = 0; y < image.height(); ++y) {
        // Reading a scan line as QRgb needs a 32-bit image; phoneScreenshot converts to
        // Format_RGB32 before calling this.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            // The top 5 bits of red, green and blue are packed as 10/5/0: white (255, 255, 255)
            // falls into 31 << 10 | 31 << 5 | 31 = 32767.
            Bin& bin = bins[static_cast<std::size_t>(((qRed(c) >> 3) << 10) |
                                                     ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3))];
            ++bin.count;
            bin.r += qRed(c);
            bin.g += qGreen(c);
            bin.b += qBlue(c);
        }
    }
    // Most used bins first, so the palette built below takes the 256 commonest colours.
    std::sort(bins.begin(), bins.end(),
              [](const Bin& a, const Bin& b) { return a.count > b.count; });
    QList<QRgb> table;
    for (const Bin& bin : bins) {
        // Empty bins sort last, so the first empty one ends the table even when fewer than 256
        // colours were used.
        if (bin.count == 0 || table.size() == 256)
            break;
        // Each entry is its bin's average colour, not the bin's corner, so flat areas keep their
        // exact shade.
        table << qRgb(int(bin.r / bin.count), int(bin.g / bin.count), int(bin.b / bin.count));
    }
    // Threshold mode maps each pixel to its nearest palette entry without dithering, so flat areas
    // stay flat and the PNG stays small.
    return image.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
}

} // namespace

// The page as the hall's browsers get it: Debian's chromium, headless, on 127.0.0.1, fed by a
// server the test controls.
class TestServedPage : public QObject {
    Q_OBJECT

private:
    // Started once in initTestCase and shared by every test; only the server is made anew for each
    // one.
    std::unique_ptr<HeadlessChromium> browser_;
    // Replaced in init and dropped in cleanup, so each test starts with a server on a new port and
    // its own catch-up.
    std::unique_ptr<PageFeedServer> server_;
    // Lags of every batch across all tests, reported once at the end.
    QList<double> lags_;

    HeadlessChromium& b() { return *browser_; }

    // Sends one batch and waits until the page shows its effect; keeps the page's own measure
    // of how long the batch took from the server to the page.
    bool SendAndWait(const QJsonArray& calls, const QString& shown) {
        // Clearing the attribute first means the value read afterwards belongs to this batch, not
        // to the one before.
        b().Evaluate(QStringLiteral("document.documentElement.removeAttribute('data-lag-ms')"));
        server_->SendCalls(calls);
        // On timeout it logs the condition, the server's browser count and the first 300
        // characters of page text, the usual clues when a frame never arrived.
        if (!b().WaitFor(shown)) {
            qWarning() << "not shown:" << shown << "browsers" << server_->Browsers()
                       << b().Evaluate(QStringLiteral("document.body.innerText.slice(0,300)"));
            return false;
        }
        const QJsonValue lag = b().Evaluate(
            QStringLiteral("Number(document.documentElement.getAttribute('data-lag-ms'))"));
        // Only a numeric result is recorded as a lag.
        if (lag.isDouble())
            lags_ << lag.toDouble();
        return true;
    }
    // Passes only once the page has built board cells, so the tests' own waits start on a loaded
    // page.
    bool Open(const QString& path = QStringLiteral("/en/")) {
        return b().Navigate(server_->Url(path)) &&
               b().WaitFor(QStringLiteral("document.querySelectorAll('#board .cell').length > 0"));
    }

private slots:
    void initTestCase() {
        browser_ = std::make_unique<HeadlessChromium>();
        QString why;
        // Every test needs the browser; a failed start stops the whole run here with the reason
        // given by Start.
        QVERIFY2(browser_->Start(&why), qPrintable(why));
    }

    void init() {
        // ZORVI_PAGE_FILE names the page file the feed server serves.
        server_ = std::make_unique<PageFeedServer>(QStringLiteral(ZORVI_PAGE_FILE));
        QVERIFY(server_->Start());
        // Tests change the viewport for phones and TVs; each starts again at 1280 x 720 desktop.
        QVERIFY(b().SetViewport(1280, 720, false));
    }

    void cleanup() {
        // A page left open would keep reconnecting to the next test's server on another port:
        // harmless, but about:blank keeps each test to itself.
        b().Navigate(QStringLiteral("about:blank"));
        // Dropped only after the navigation away, so the page is gone before its server closes.
        server_.reset();
    }

    void cleanupTestCase() {
        browser_.reset();
        if (!lags_.isEmpty()) {
            // After sorting, index size / 2 is the median (the upper of the two middles when the
            // count is even) and last() the maximum.
            std::sort(lags_.begin(), lags_.end());
            qInfo("server send to page applied: %lld batches, median %.0f ms, max %.0f ms",
                  static_cast<long long>(lags_.size()), lags_[lags_.size() / 2], lags_.last());
        }
    }

    // Each draw, row change, cancelled number, ticket and new game, as they happen.
    void showsEachCall() {
        // The game opens empty, so the first update below is the page's first draw.
        server_->SetCatchUp(CatchUp(75, {}, 1));
        QVERIFY(Open());
        QVERIFY(b().WaitFor(QStringLiteral("document.getElementById('count').textContent==='0'")));
        QCOMPARE(b().Text(QStringLiteral("#row")), QStringLiteral("Row 1"));
        QVERIFY(!b().Shown(QStringLiteral("offline")));

        // Ball 12, count 1, row 1; the wait is on #number, and the board must then light exactly
        // that one cell as the latest.
        QVERIFY(
            SendAndWait(Batch({Update(12, 1, 1)}),
                        QStringLiteral("document.getElementById('number').textContent==='12'")));
        QCOMPARE(b().Count(QStringLiteral("#board .cell.on")), 1);
        QCOMPARE(b().Text(QStringLiteral("#board .cell.latest")), QStringLiteral("12"));
        // After a second draw, the ball before it moves to the previous balls.
        QVERIFY(SendAndWait(Batch({Update(47, 2, 1)}),
                            QStringLiteral("document.getElementById('count').textContent==='2'")));
        QCOMPARE(b().Text(QStringLiteral("#number")), QStringLiteral("47"));
        QCOMPARE(b().Text(QStringLiteral("#prevballs .mini")), QStringLiteral("12"));

        // A row change.
        QVERIFY(
            SendAndWait(Batch({Update(47, 2, 2)}),
                        QStringLiteral("document.getElementById('row').textContent==='Row 2'")));
        // A checked coupon, winning, then losing.
        QVERIFY(SendAndWait(Batch({Ticket(true, 17)}),
                            QStringLiteral("document.getElementById('ticket').className"
                                           ".indexOf('win')>=0")));
        QCOMPARE(b().Text(QStringLiteral("#verdict")), QStringLiteral("BINGO!"));
        QVERIFY(b().Text(QStringLiteral("#coupon")).endsWith(QStringLiteral(" 17")));
        QCOMPARE(b().Count(QStringLiteral("#tgrid .tcell")), 25);
        QVERIFY(SendAndWait(Batch({Ticket(false, 18)}),
                            QStringLiteral("document.getElementById('verdict').textContent"
                                           "==='Wrong!'")));
        // A cancelled number: the board loses it. A ball of the hall's machine withdrawn is told
        // first, then goes by itself (here after a short while: a second recall starts the time
        // anew).
        QVERIFY(SendAndWait(Batch({Recall(47, 60000), Update(12, 1, 2)}),
                            QStringLiteral("document.getElementById('count').textContent==='1'")));
        QCOMPARE(b().Count(QStringLiteral("#board .cell.on")), 1);
        QCOMPARE(b().Text(QStringLiteral("#number")), QStringLiteral("12"));
        QVERIFY(b().Shown(QStringLiteral("recall")));
        QCOMPARE(b().Text(QStringLiteral("#recall")), QStringLiteral("47 withdrawn"));
        // A second recall with 50 ms replaces the 60-second time, so the notice hides soon and
        // leaves #recall empty.
        QVERIFY(SendAndWait(Batch({Recall(47, 50)}),
                            QStringLiteral("document.getElementById('recall').hidden")));
        QCOMPARE(b().Text(QStringLiteral("#recall")), QString());

        // The game's seal, shown while the next game runs.
        QVERIFY(SendAndWait(Batch({Seal(QStringLiteral("1a2b3c4d5e6f7a8b"))}),
                            QStringLiteral("document.getElementById('seal').textContent!==''")));
        QCOMPARE(b().Text(QStringLiteral("#seal")),
                 QStringLiteral("Seal of the last game: 1a2b3c4d5e6f7a8b"));
        // A seal alone leaves the board as it was.
        QCOMPARE(b().Count(QStringLiteral("#board .cell.on")), 1);

        // A new game of 90 numbers, then its first draw, in one batch as the server may send.
        QVERIFY(SendAndWait(Batch({Reset(90), Update(-1, 0, 1), Update(88, 1, 1)}),
                            QStringLiteral("document.querySelectorAll('#board .cell').length===90"
                                           "&&document.getElementById('number').textContent"
                                           "==='88'")));
        QCOMPARE(b().Count(QStringLiteral("#board .cell.on")), 1);
        QCOMPARE(b().Text(QStringLiteral("#row")), QStringLiteral("Row 1"));
        // The seal survives the reset, since it belongs to the game that ended.
        QCOMPARE(b().Text(QStringLiteral("#seal")),
                 QStringLiteral("Seal of the last game: 1a2b3c4d5e6f7a8b"));
        // An empty seal hides it.
        QVERIFY(SendAndWait(Batch({Seal(QString())}),
                            QStringLiteral("document.getElementById('seal').textContent===''")));
        QVERIFY(!b().Shown(QStringLiteral("offline")));
    }

    // A browser that joins mid-game sees the whole board, the last ticket, the last game's seal
    // and the join code.
    void joinsMidGame() {
        // 37 and 90 share no factor, so (i * 37) % 90 + 1 gives distinct numbers for i under 90:
        // 1, 38, 75, 22, ..., sixty of them.
        QList<int> drawn;
        for (int i = 0; i < 60; ++i)
            drawn << (i * 37) % 90 + 1;
        const QString address = QStringLiteral("http://192.168.1.10:8765/");
        server_->SetCatchUp(
            CatchUp(90, drawn, 3, Ticket(true, 4021), QStringLiteral("1a2b3c4d5e6f7a8b")));
        server_->SetJoin(JoinFrame(address));
        // "/fi/" opens the page in Finnish, hence "Rivi 3" and the Finnish seal label below.
        QVERIFY(Open(QStringLiteral("/fi/")));
        QVERIFY(b().WaitFor(QStringLiteral("document.getElementById('count').textContent==='60'")));
        QCOMPARE(b().Count(QStringLiteral("#board .cell")), 90);
        QCOMPARE(b().Count(QStringLiteral("#board .cell.on")), 60);
        QCOMPARE(b().Text(QStringLiteral("#board .cell.latest")), QString::number(drawn.last()));
        QCOMPARE(b().Text(QStringLiteral("#number")), QString::number(drawn.last()));
        QCOMPARE(b().Text(QStringLiteral("#row")), QStringLiteral("Rivi 3"));
        QCOMPARE(b().Text(QStringLiteral("#verdict")), QStringLiteral("BINGO!"));
        QCOMPARE(b().Text(QStringLiteral("#seal")),
                 QStringLiteral("Edellisen pelin sinetti: 1a2b3c4d5e6f7a8b"));
        QVERIFY(b().WaitFor(QStringLiteral("!document.getElementById('joincode').hidden")));
        // The page shows the address without its scheme or trailing slash.
        QCOMPARE(b().Text(QStringLiteral("#joinurl")), QStringLiteral("192.168.1.10:8765"));

        // The code on the screen reads back as the address, with a real QR reader.
        const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
        // Runs only where zbarimg is installed; otherwise the check of the code's shape is skipped
        // and the rest goes on.
        if (!zbar.isEmpty()) {
            const QJsonValue rect = b().Evaluate(QStringLiteral(
                "(function(){var r=document.getElementById('joinqr').getBoundingClientRect();"
                "return {x:r.x,y:r.y,w:r.width,h:r.height};})()"));
            // The clip is the QR element's box at scale 3, so the reader gets an enlarged picture
            // of the code alone.
            const QJsonObject shot =
                b().Command(QStringLiteral("Page.captureScreenshot"),
                            {{QStringLiteral("format"), "png"},
                             {QStringLiteral("clip"),
                              QJsonObject{{QStringLiteral("x"), rect[QStringLiteral("x")]},
                                          {QStringLiteral("y"), rect[QStringLiteral("y")]},
                                          {QStringLiteral("width"), rect[QStringLiteral("w")]},
                                          {QStringLiteral("height"), rect[QStringLiteral("h")]},
                                          {QStringLiteral("scale"), 3}}}});
            QTemporaryDir dir;
            const QString file = dir.filePath(QStringLiteral("join.png"));
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            // The screenshot comes back as base64 PNG data in result.data.
            out.write(QByteArray::fromBase64(
                shot[QStringLiteral("result")][QStringLiteral("data")].toString().toLatin1()));
            out.close();
            QProcess reader;
            // --raw prints the decoded text alone, which must equal the whole address including
            // scheme and slash.
            reader.start(zbar, {QStringLiteral("--quiet"), QStringLiteral("--raw"), file});
            QVERIFY(reader.waitForFinished(20000));
            QCOMPARE(QString::fromUtf8(reader.readAllStandardOutput()).trimmed(), address);
        }

        // The server turned off: the code goes.
        server_->SendRaw(R"({"join":null})");
        QVERIFY(b().WaitFor(QStringLiteral("document.getElementById('joincode').hidden")));
    }

    // The server goes away: "connection lost" in the page's language within a few seconds;
    // it comes back on the same port with the game moved on: the page reconnects by itself and
    // shows the whole game as it now stands, the seal of the game that ended meanwhile with it.
    void reconnectsAfterRestart_data() {
        // One row per language of the page: the path, and the texts it gives for the lost
        // connection, the seal and a withdrawn 7.
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("lost");
        QTest::addColumn<QString>("seal");
        QTest::addColumn<QString>("recall");
        QTest::newRow("fi") << "fi"
                            << "Yhteys katkesi"
                            << "Edellisen pelin sinetti: 0123456789abcdef"
                            << "7 peruttu";
        QTest::newRow("se") << "se"
                            << "Anslutningen bröts"
                            << "Föregående spelets sigill: 0123456789abcdef"
                            << "7 återkallad";
        QTest::newRow("en") << "en"
                            << "Connection lost"
                            << "Seal of the last game: 0123456789abcdef"
                            << "7 withdrawn";
    }
    void reconnectsAfterRestart() {
        QFETCH(QString, lang);
        QFETCH(QString, lost);
        QFETCH(QString, seal);
        QFETCH(QString, recall);
        // Three numbers drawn, 7 the last, so the recall below can withdraw it.
        server_->SetCatchUp(CatchUp(75, {5, 6, 7}, 1));
        QVERIFY(Open(QLatin1Char('/') + lang + QLatin1Char('/')));
        QVERIFY(b().WaitFor(QStringLiteral("document.getElementById('count').textContent==='3'")));
        // A ball withdrawn, told in the page's language.
        QVERIFY(SendAndWait(Batch({Recall(7, 60000), Update(6, 2, 1)}),
                            QStringLiteral("document.getElementById('count').textContent==='2'")));
        QCOMPARE(b().Text(QStringLiteral("#recall")), recall);
        // Kept so the server can come back on the same port the page keeps reconnecting to.
        const quint16 port = server_->Port();

        QElapsedTimer silence;
        silence.start();
        server_->Stop();
        // Waits up to 15 s for the notice.
        QVERIFY(b().WaitFor(QStringLiteral("!document.getElementById('offline').hidden"), 15000));
        // Not before the heartbeat has been missed for a while.
        QVERIFY2(silence.elapsed() >= 2400, qPrintable(QString::number(silence.elapsed())));
        QCOMPARE(b().Text(QStringLiteral("#offline-title")), lost);
        // Set, this names a folder for pictures of each language's notice.
        const QString shots = qEnvironmentVariable("ZORVI_SERVED_SHOTS");
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            QFile out(shots + QStringLiteral("/offline-") + lang + QStringLiteral(".png"));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(b().ScreenshotPng());
        }
        // What the page showed stays under the notice.
        QCOMPARE(b().Count(QStringLiteral("#board .cell.on")), 2);

        // No seal yet: the first catch-up carried none, so the one shown after the restart can
        // only come from the new catch-up.
        QCOMPARE(b().Text(QStringLiteral("#seal")), QString());
        // The new catch-up has five numbers in row 2, a losing coupon 9 and a seal, as if a game
        // ended while the server was away.
        server_->SetCatchUp(CatchUp(75, {5, 6, 7, 70, 71}, 2, Ticket(false, 9),
                                    QStringLiteral("0123456789abcdef")));
        QVERIFY(server_->Start(port));
        // The page must reconnect by itself; up to 20 s are allowed for its retry interval.
        QVERIFY(b().WaitFor(QStringLiteral("document.getElementById('offline').hidden"), 20000));
        QVERIFY(b().WaitFor(QStringLiteral("document.getElementById('count').textContent==='5'")));
        QCOMPARE(b().Count(QStringLiteral("#board .cell.on")), 5);
        QCOMPARE(b().Text(QStringLiteral("#number")), QStringLiteral("71"));
        QVERIFY(b().Text(QStringLiteral("#coupon")).endsWith(QStringLiteral(" 9")));
        QCOMPARE(b().Text(QStringLiteral("#seal")), seal);
        // The withdrawn ball was news then: the game brought back carries no notice (the ball
        // went back into the machine and came out again).
        QVERIFY(!b().Shown(QStringLiteral("recall")));
    }

    // A connection that stays open but says nothing (the server's machine left the network)
    // counts as lost too: the notice comes, the page opens a new connection, and the notice
    // goes when frames come again.
    void silentConnectionCountsAsLost() {
        // One number drawn, so the board after the silence can be compared to it.
        server_->SetCatchUp(CatchUp(75, {1}, 1));
        QVERIFY(Open());
        QVERIFY(b().WaitFor(QStringLiteral("document.getElementById('count').textContent==='1'")));
        // Connections counted so far; a rise below proves the page opened a new connection instead
        // of waiting on the silent one.
        const int connections = server_->Connections();
        // Silent keeps the connection open but sends nothing, heartbeats included.
        server_->SetSilent(true);
        QVERIFY(b().WaitFor(QStringLiteral("!document.getElementById('offline').hidden"), 15000));
        QTRY_VERIFY_WITH_TIMEOUT(server_->Connections() > connections, 15000);
        server_->SetSilent(false);
        QVERIFY(b().WaitFor(QStringLiteral("document.getElementById('offline').hidden"), 15000));
        // The frames after the silence bring back the same one-number game.
        QCOMPARE(b().Count(QStringLiteral("#board .cell.on")), 1);
    }

    // Frames the page does not understand change nothing and do not stop the ones after them.
    void strangeFramesChangeNothing() {
        // Two numbers drawn; every check below compares against this state.
        server_->SetCatchUp(CatchUp(75, {9, 10}, 1));
        QVERIFY(Open());
        QVERIFY(b().WaitFor(QStringLiteral("document.getElementById('count').textContent==='2'")));
        // Each frame breaks one rule: not JSON, the wrong top-level type, an unknown or forbidden
        // call name, arguments of the wrong type or count, numbers outside the ball range, markup
        // in the join modules, and a frame of over 70000 bytes.
        const QByteArray frames[] = {
            "not json",
            "[]",
            "null",
            "42",
            R"({"calls":"updateMainScreen"})",
            R"({"calls":[["alert","x"],["eval","window.hit=1"],["__proto__"],[1,2,3],"reset",null]})",
            R"({"calls":[["showJoinCode","http://x/",21,"1"]]})",
            R"({"calls":[["updateMainScreen",{"a":1},[1],"x"]]})",
            R"({"calls":[["updateMainScreen",5,1]]})",
            R"({"calls":[["updateMainScreen",5,1,1,1]]})",
            R"({"calls":[["showTicket",1,2,1,1]]})",
            R"({"calls":[["reset","90",0,0]]})",
            R"({"calls":[["showSeal",5],["showSeal","1a2b","ff"],["showSeal"]]})",
            R"({"calls":[["showRecall","23"],["showRecall"],["showRecall",23,"soon"],)"
            R"(["showRecall",23,1,2],["showRecall",0],["showRecall",91],["showRecall",2.5]]})",
            R"({"join":{"url":"http://x/","size":"21","modules":"<img src=x onerror=window.hit=1>"}})",
            R"({"join":[]})",
            R"({"heartbeat":"soon"})",
            QByteArray(70000, ' ') + "{}",
        };
        // All sent before the valid batch below, which the page must still apply.
        for (const QByteArray& f : frames)
            server_->SendRaw(f);
        // Count 3 only arrives if the bad frames did not stop the page from taking later ones.
        QVERIFY(SendAndWait(Batch({Update(11, 3, 1)}),
                            QStringLiteral("document.getElementById('count').textContent==='3'")));
        QCOMPARE(b().Count(QStringLiteral("#board .cell.on")), 3);
        // window.hit is set only if one of the injected scripts or the img's onerror ran.
        QVERIFY(!b().Evaluate(QStringLiteral("!!window.hit")).toBool());
        // The reset with "90" given as text must not have rebuilt the board.
        QCOMPARE(b().Count(QStringLiteral("#board .cell")), 75);
        QVERIFY(!b().Shown(QStringLiteral("joincode")));
        QCOMPARE(b().Text(QStringLiteral("#seal")), QString());
        QVERIFY(!b().Shown(QStringLiteral("recall")));
        QVERIFY(!b().Evaluate(QStringLiteral("document.getElementById('ticket').className"
                                             ".indexOf('shown')>=0"))
                     .toBool());
    }

    // The programme's prize board in the page's language: the game, its stage with the pattern
    // drawn (several masks shown in turn), the prize, the jackpot, the games to come between
    // games; a late joiner sees it from the catch-up, and game 0 takes it off.
    void showsThePrizeBoard_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("texts"); // title, stage 1, stage 2, jackpot, next, line
        QTest::newRow("en") << "en"
                            << QStringList{
                                   "Game 3 of 12 \u2014 Spring",
                                   "Stage 1 of 2: Four corners",
                                   "Stage 2 of 2: Any line",
                                   "Full card within 48: 500 \u20ac \u2014 12 called",
                                   "Next games",
                                   "4 \u00b7 Evening \u2014 Line, Full card \u2014 50 \u20ac"};
        QTest::newRow("fi") << "fi"
                            << QStringList{
                                   "Peli 3/12 \u2014 Spring",
                                   "Vaihe 1/2: Neljä kulmaa",
                                   "Vaihe 2/2: Mikä tahansa rivi",
                                   "Täysi kuponki 48 numerolla: 500 \u20ac \u2014 12 arvottu",
                                   "Seuraavat pelit",
                                   "4 \u00b7 Evening \u2014 Rivi, Täysi \u2014 50 \u20ac"};
        QTest::newRow("se") << "se"
                            << QStringList{"Spel 3 av 12 \u2014 Spring",
                                           "Del 1 av 2: Fyra hörn",
                                           "Del 2 av 2: Valfri rad",
                                           "Full bricka inom 48: 500 \u20ac \u2014 12 dragna",
                                           "Nästa spel",
                                           "4 \u00b7 Evening \u2014 Rad, Full \u2014 50 \u20ac"};
    }
    void showsThePrizeBoard() {
        QFETCH(QString, lang);
        QFETCH(QStringList, texts);
        // The catch-up carries a stage-1 four-corners board, so the first checks are what a
        // joining browser sees.
        QJsonArray catchUp = CatchUp(75, {5, 6}, 1);
        catchUp.append(BoardCall(StageBoard(1, kCorners, {kCornerMask})));
        server_->SetCatchUp(catchUp);
        QVERIFY(Open(QLatin1Char('/') + lang + QLatin1Char('/')));
        QVERIFY(b().WaitFor(QStringLiteral("!document.getElementById('prize').hidden")));
        QCOMPARE(b().Text(QStringLiteral("#prize-title")), texts[0]);
        QCOMPARE(b().Text(QStringLiteral("#prize-stage")), texts[1]);
        QCOMPARE(b().Text(QStringLiteral("#prize-amount")), QStringLiteral("20 \u20ac"));
        // The lit pattern cells must read as bits 0, 4, 20 and 24.
        QCOMPARE(b().Evaluate(QLatin1String(kPatternShown)).toString(), MaskText(kCornerMask));
        // Without jackpotWithin the jackpot line stays empty.
        QCOMPARE(b().Text(QStringLiteral("#prize-jackpot")), QString());

        // Any line: each of the five rows in turn, under a jackpot.
        PagePrizeBoard lines =
            StageBoard(2, kAnyLine, {31u, 31u << 5, 31u << 10, 31u << 15, 31u << 20});
        lines.jackpotWithin = 48;
        lines.jackpotPrize = std::string("500 ") + kEuro;
        lines.called = 12;
        // Waiting on the stage text shows the new board has been applied.
        QVERIFY(SendAndWait(Batch({BoardCall(lines)}),
                            QStringLiteral("document.getElementById('prize-stage').textContent"
                                           "===%1")
                                .arg(Quoted(texts[2]))));
        QCOMPARE(b().Text(QStringLiteral("#prize-jackpot")), texts[3]);
        // The page cycles the masks by itself; waiting for the second and third in turn checks
        // both the data-mask attribute and the lit cells.
        for (const std::uint32_t mask : {31u << 5, 31u << 10}) {
            // The mask fills %1 first; %2 and %3 then take the pattern script and the expected
            // text.
            QVERIFY(b().WaitFor(QStringLiteral("document.getElementById('prize-pattern')"
                                               ".getAttribute('data-mask')==='%1'&&%2==='%3'")
                                    .arg(mask)
                                    .arg(QLatin1String(kPatternShown), MaskText(mask))));
        }
        // A 90-number coupon's 3 x 5 squares.
        QVERIFY(SendAndWait(Batch({BoardCall(StageBoard(1, kCorners, {0x4011u}, 15))}),
                            QStringLiteral("document.querySelectorAll('#prize-pattern i')"
                                           ".length===15")));
        QCOMPARE(b().Evaluate(QLatin1String(kPatternShown)).toString(), MaskText(0x4011u, 15));
        // This board has no jackpot, so the line from the one before must be cleared.
        QCOMPARE(b().Text(QStringLiteral("#prize-jackpot")), QString());

        // Between games: the games to come instead of the stage.
        QVERIFY(SendAndWait(Batch({BoardCall(BetweenBoard())}),
                            QStringLiteral("document.querySelectorAll('#prize-next div')"
                                           ".length===2")));
        QCOMPARE(b().Text(QStringLiteral("#prize-next b")), texts[4]);
        QCOMPARE(b().Text(QStringLiteral("#prize-next div")), texts[5]);
        // Computed display gives true only for the next games; stage, pattern and amount are
        // hidden between games.
        QCOMPARE(b().Evaluate(QStringLiteral("['#prize-next','#prize-stage','#prize-pattern',"
                                             "'#prize-amount'].map(function(s){return "
                                             "getComputedStyle(document.querySelector(s))"
                                             ".display!=='none';}).join()"))
                     .toString(),
                 QStringLiteral("true,false,false,false"));

        // No programme: no board, and the page looks as it did without one.
        QVERIFY(SendAndWait(Batch({BoardCall(PagePrizeBoard{})}),
                            QStringLiteral("document.getElementById('prize').hidden")));
        QVERIFY(!b().Evaluate(QStringLiteral("document.documentElement.classList.contains("
                                             "'prized')"))
                     .toBool());
        // The draws of the catch-up are untouched through all board changes.
        QCOMPARE(b().Count(QStringLiteral("#board .cell.on")), 2);
    }

    // A board from the network is hostile until checked: wrong types change nothing or count as
    // absent, long texts and lists are cut, text stays text, and no call throws.
    void hostilePrizeBoardsAreIgnoredOrClipped() {
        QJsonArray catchUp = CatchUp(75, {9}, 1);
        catchUp.append(BoardCall(StageBoard(1, kCorners, {kCornerMask})));
        server_->SetCatchUp(catchUp);
        QVERIFY(Open());
        QVERIFY(b().WaitFor(QStringLiteral("!document.getElementById('prize').hidden")));
        // Kept to prove the bad calls below leave the shown board alone.
        const QString title = b().Text(QStringLiteral("#prize-title"));
        // Not a board at all: ignored, the board shown stays.
        server_->SendRaw(R"({"calls":[["showPrizeBoard","x"],["showPrizeBoard",[]],)"
                         R"(["showPrizeBoard",null],["showPrizeBoard",{"game":"0"}],)"
                         R"(["showPrizeBoard"],["showPrizeBoard",{"game":0},2],)"
                         R"(["showPrizeBoard",{"game":null}]]})");
        QVERIFY(SendAndWait(Batch({Update(10, 2, 1)}),
                            QStringLiteral("document.getElementById('count').textContent==='2'")));
        QCOMPARE(b().Text(QStringLiteral("#prize-title")), title);
        QVERIFY(b().Shown(QStringLiteral("prize")));

        // A board with every field of the wrong kind or too big.
        const QString huge =
            QStringLiteral("<img src=x onerror=window.hit=1>") + QString(100000, QLatin1Char('y'));
        // Masks of the wrong kind, negative, fractional, null and out of range, then 40 valid
        // one-bit masks so the list is also long.
        QJsonArray masks{QStringLiteral("31"), QJsonObject{}, -5, 1.5, QJsonValue::Null, 1e20};
        for (int i = 0; i < 40; ++i)
            masks.append(1 << (i % 25));
        QJsonArray next;
        for (int i = 0; i < 10; ++i)
            next.append(
                QJsonObject{{"number", "4"}, {"name", huge}, {"stages", huge}, {"prize", 7}});
        // The first of ten next games is not even an object.
        next.replace(0, QStringLiteral("not a game"));
        // Games as text, stage as an object, stages of 1e300, prize as a number, jackpotWithin as
        // text and a pattern with wrong-typed name and squares.
        const QJsonObject hostile{
            {"game", 7},
            {"games", "12"},
            {"name", huge},
            {"stage", QJsonObject{}},
            {"stages", 1e300},
            {"prize", 42},
            {"jackpotWithin", "48"},
            {"jackpotPrize", huge},
            {"pattern", QJsonObject{{"name", QJsonObject{{"en", QJsonArray{"x"}}}},
                                    {"squares", "15"},
                                    {"masks", masks}}},
            {"next", next}};
        // "Game 7 of 0": the text "12" counts as no games, yet the valid game number still shows.
        QVERIFY(SendAndWait(Batch({Call(QStringLiteral("showPrizeBoard"), {hostile})}),
                            QStringLiteral("document.getElementById('prize-title').textContent"
                                           ".indexOf('Game 7 of 0')===0")));
        QVERIFY(b().Text(QStringLiteral("#prize-title")).size() < 240);
        // The object stage counts as 0 and 1e300 stages are held to 9999.
        QCOMPARE(b().Text(QStringLiteral("#prize-stage")), QStringLiteral("Stage 0 of 9999"));
        // Squares given as text fall back to the 25 of a 5 x 5 coupon.
        QCOMPARE(b().Count(QStringLiteral("#prize-pattern i")), 25);
        // The markup in the name must be text: no img element exists anywhere in the board.
        QCOMPARE(b().Count(QStringLiteral("#prize img")), 0);
        // A number as prize shows nothing, and so does the jackpot when its limit is text.
        QCOMPARE(b().Text(QStringLiteral("#prize-amount")), QString());
        QCOMPARE(b().Text(QStringLiteral("#prize-jackpot")), QString());
        QJsonObject between = hostile;
        between[QStringLiteral("between")] = true;
        QVERIFY(SendAndWait(Batch({Call(QStringLiteral("showPrizeBoard"), {between})}),
                            QStringLiteral("document.getElementById('prize').className"
                                           ".indexOf('between')>=0")));
        // Between games, the ten hostile next games yield at most three lines with under 1000
        // characters of text in all.
        QVERIFY(b().Count(QStringLiteral("#prize-next div")) <= 3);
        QVERIFY(b().Text(QStringLiteral("#prize-next")).size() < 1000);

        // Straight into the page, as the players' window would call it: never a script error.
        const QJsonValue thrown = b().Evaluate(QStringLiteral(
            "(function(){var bad=[undefined,5,'x',[],{game:Infinity},{game:-4},"
            "{game:2,pattern:null,next:[null,5,{stages:'x'}],between:true},"
            "{game:2,pattern:{masks:null,name:null}},{game:2,pattern:{masks:[1,2,3],squares:15}},"
            "{game:2,pattern:{masks:'31'},next:{length:5}},{game:2,name:{toString:1}}],"
            "errors=[];bad.forEach(function(v,i){try{showPrizeBoard(v);}catch(e){"
            "errors.push(i+': '+e);}});return errors;})()"));
        QVERIFY(thrown.isArray());
        QCOMPARE(thrown.toArray(), QJsonArray());
        QVERIFY(!b().Evaluate(QStringLiteral("!!window.hit")).toBool());
        // The draws still stand after all of it.
        QCOMPARE(b().Count(QStringLiteral("#board .cell.on")), 2);
    }

    // An upright phone in the hall, and a TV: the join address on one line, never broken inside;
    // the commitment clear of the board; the prize board over nothing that matters.
    void addressCommitmentAndBoardStayClear_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("mobile");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("prized");
        QTest::newRow("phone 390x844, this machine")
            << 390 << 844 << true << "http://127.0.0.1:8765/" << false;
        QTest::newRow("phone 390x844, longest address, prize board")
            << 390 << 844 << true << "http://255.255.255.255:65535/" << true;
        QTest::newRow("phone 360x640, prize board")
            << 360 << 640 << true << "http://192.168.100.200:8765/" << true;
        QTest::newRow("tv 1920x1080, prize board")
            << 1920 << 1080 << false << "http://127.0.0.1:8765/" << true;
        QTest::newRow("tv 1280x720, prize board")
            << 1280 << 720 << false << "http://192.168.100.200:8765/" << true;
    }
    void addressCommitmentAndBoardStayClear() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, mobile);
        QFETCH(QString, address);
        QFETCH(bool, prized);
        QVERIFY(b().SetViewport(width, height, mobile));
        QJsonArray catchUp = CatchUp(75, {12, 33, 45, 60, 75, 15, 30}, 1);
        // Swaps the opening reset for one carrying a commitment, which the check below needs
        // shown.
        catchUp[0] = Reset(75, 1, QStringLiteral("e1fe467e7c3680e8"));
        PagePrizeBoard board = StageBoard(1, kAnyLine, {31u, 31u << 5});
        board.jackpotWithin = 48;
        board.jackpotPrize = std::string("500 ") + kEuro;
        board.called = 7;
        // Without a programme the board is left out, and the same script then skips the prize
        // checks.
        if (prized)
            catchUp.append(BoardCall(board));
        server_->SetCatchUp(catchUp);
        server_->SetJoin(JoinFrame(address));
        QVERIFY(Open());
        // Waits for both the join code and all seven draws, so the layout is complete before it is
        // measured.
        QVERIFY(b().WaitFor(QStringLiteral("!document.getElementById('joincode').hidden&&"
                                           "document.getElementById('count').textContent==='7'")));
        QCOMPARE(b().Shown(QStringLiteral("prize")), prized);
        const QString shots = qEnvironmentVariable("ZORVI_SERVED_SHOTS");
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            QFile out(QStringLiteral("%1/clear-%2x%3-%4.png")
                          .arg(shots)
                          .arg(width)
                          .arg(height)
                          .arg(QTest::currentDataTag()));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(b().ScreenshotPng());
        }
        // Collects one message per fault; an empty list passes.
        const QJsonValue faults = b().Evaluate(
            QStringLiteral(
                "(function(){var bad=[],W=innerWidth,H=innerHeight;"
                "function rect(s){return document.querySelector(s).getBoundingClientRect();}"
                "function over(a,b){return a.left<b.right&&a.right>b.left&&a.top<b.bottom&&"
                "a.bottom>b.top;}"
                // Each line of a text gives one rectangle per distinct top.
                "var url=document.getElementById('joinurl'),range=document.createRange();"
                "range.selectNodeContents(url);var tops={};"
                "Array.from(range.getClientRects()).forEach(function(r){tops[Math.round(r.top)]=1;}"
                ");"
                "if(Object.keys(tops).length!==1)bad.push('address on '+Object.keys(tops).length+"
                "' lines');"
                "if(url.scrollWidth>url.clientWidth+1)bad.push('address cut');"
                "var code=rect('#joincode'),u=rect('#joinurl');"
                "if(u.left<code.left-0.5||u.right>code.right+0.5)bad.push('address outside its "
                "box');"
                "if(parseFloat(getComputedStyle(url).fontSize)<(%1?6:7))bad.push('address font '+"
                "getComputedStyle(url).fontSize);"
                "var c=rect('#commitment');if(!document.getElementById('commitment').textContent)"
                "bad.push('no commitment');"
                "if(over(c,rect('#board')))bad.push('commitment over the board');"
                "var pz=document.getElementById('prize');if(pz&&!pz.hidden){var p=rect('#prize');"
                "if(p.left<0||p.top<0||p.right>W||p.bottom>H)bad.push('prize board outside');"
                "['#board','#ball','#joincode','#prev','#info .fact','#commitment','#seal']"
                ".forEach(function(o){document.querySelectorAll(o).forEach(function(x,i){"
                "if(over(p,x.getBoundingClientRect()))bad.push('prize board over '+o+'#'+i);});});"
                "['#prize-title','#prize-stage','#prize-amount','#prize-jackpot'].forEach("
                "function(s){var e=document.querySelector(s);if(e.scrollWidth>e.clientWidth+1)"
                "bad.push(s+' cut');if(parseFloat(getComputedStyle(e).fontSize)<10)"
                "bad.push(s+' font '+getComputedStyle(e).fontSize);});}"
                "return bad;})()")
                .arg(mobile ? 1 : 0));
        QVERIFY2(faults.isArray(), "the measuring script failed");
        QVERIFY2(faults.toArray().isEmpty(),
                 qPrintable(QString::fromUtf8(
                     QJsonDocument(faults.toArray()).toJson(QJsonDocument::Compact))));
    }

    // Self-contained: the page asks its own server for nothing but itself and the socket.
    void fetchesNothingElse() {
        // Catch-up with a ticket and a join code, so every part that could load something is in
        // use.
        server_->SetCatchUp(CatchUp(75, {1, 2}, 1, Ticket(true, 3)));
        server_->SetJoin(JoinFrame(QStringLiteral("http://10.0.0.5:8765/")));
        QVERIFY(Open());
        QVERIFY(b().WaitFor(QStringLiteral("!document.getElementById('joincode').hidden")));
        // Exactly two requests, the page and its socket, in that order.
        QCOMPARE(server_->Requests(), (QStringList{QStringLiteral("/en/"), QStringLiteral("/ws")}));
        // Any resource whose URL does not start with the page's own origin is from elsewhere;
        // there must be none.
        const QJsonValue others = b().Evaluate(QStringLiteral(
            "performance.getEntriesByType('resource').map(function(e){return e.name;})"
            ".filter(function(n){return n.indexOf(location.origin)!==0;})"));
        QCOMPARE(others.toArray(), QJsonArray());
    }
    // A 16:9 TV and a portrait phone: every number, the ball, the facts, the ticket, the join
    // code, the commitment, the last game's seal, the tickets' and the seals' buttons and a
    // withdrawn ball's notice inside the screen, each text inside its box, numbers big enough to
    // read, the join code, the commitment, the seal and the buttons over nothing that matters,
    // and the notice on the board, over neither the ball nor the join code; the seals seen, when
    // opened, readable across the screen. ZORVI_SERVED_SHOTS names a folder for pictures.
    void fitsEveryScreen_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("mobile");
        QTest::addColumn<double>("smallestFont");
        QTest::addColumn<bool>("prized"); // a programme's prize board shown too
        QTest::addColumn<QString>("lang");
        // Each size is run with and without a prize board, in English.
        const QString en = QStringLiteral("en");
        for (const bool prized : {false, true}) {
            const QByteArray with = prized ? ", prize board" : "";
            // The smallest font for ordinary texts shrinks with the screen: 24 px on a 1080-line
            // TV down to 11 px on the smallest phone views.
            QTest::newRow("tv 1920x1080" + with) << 1920 << 1080 << false << 24.0 << prized << en;
            QTest::newRow("tv 1280x720" + with) << 1280 << 720 << false << 16.0 << prized << en;
            QTest::newRow("phone 390x844" + with) << 390 << 844 << true << 12.0 << prized << en;
            QTest::newRow("phone 360x640" + with) << 360 << 640 << true << 11.0 << prized << en;
            QTest::newRow("phone turned 844x390" + with)
                << 844 << 390 << true << 11.0 << prized << en;
        }
        // The longest texts under the board are Finnish.
        const QString fi = QStringLiteral("fi");
        // Three sizes again in Finnish, without the prize board.
        QTest::newRow("tv 1280x720, fi") << 1280 << 720 << false << 16.0 << false << fi;
        QTest::newRow("phone 360x640, fi") << 360 << 640 << true << 11.0 << false << fi;
        QTest::newRow("phone turned 844x390, fi") << 844 << 390 << true << 11.0 << false << fi;
    }
    void fitsEveryScreen() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, mobile);
        QFETCH(double, smallestFont);
        QFETCH(bool, prized);
        QFETCH(QString, lang);
        QVERIFY(b().SetViewport(width, height, mobile));
        // Twelve numbers with 53 last and 19 eleventh, which the recall below relies on.
        const QList<int> drawn75{12, 33, 41, 58, 61, 7, 29, 44, 70, 2, 19, 53};
        const QString commitment = QStringLiteral("e1fe467e7c3680e8");
        // Row 2 and the last game's seal, so the seal line is on screen for every check.
        QJsonArray catchUp = CatchUp(75, drawn75, 2, {}, QStringLiteral("1a2b3c4d5e6f7a8b"));
        catchUp[0] = Reset(75, 1, commitment);
        PagePrizeBoard board = StageBoard(2, kAnyLine, {31u, 31u << 5});
        board.jackpotWithin = 48;
        board.jackpotPrize = std::string("500 ") + kEuro;
        board.called = 12;
        if (prized)
            catchUp.append(BoardCall(board));
        // The last game's reveal, checked: "Numbers verified" beside its seal.
        std::vector<int> order(75);
        std::iota(order.begin(), order.end(), 1);
        QJsonArray sequence;
        for (const int n : order)
            sequence.append(n);
        const std::string nonce = "00112233445566778899aabbccddeeff";
        // Prepended so the reveal comes before the reset; its commitment is computed with
        // DrawCommitment from the same order and nonce, so the page can check it and show it as
        // verified.
        catchUp.prepend(
            Call(QStringLiteral("showReveal"),
                 {QJsonObject{{QStringLiteral("numberCount"), 75},
                              {QStringLiteral("nonce"), QString::fromStdString(nonce)},
                              {QStringLiteral("sequence"), sequence},
                              {QStringLiteral("commitment"),
                               QString::fromStdString(DrawCommitment::Commitment(order, nonce))},
                              {QStringLiteral("late"), true}}}));
        server_->SetCatchUp(catchUp);
        server_->SetJoin(JoinFrame(QStringLiteral("http://192.168.100.200:8765/")));
        QVERIFY(Open(QLatin1Char('/') + lang + QLatin1Char('/')));
        QVERIFY(b().WaitFor(QStringLiteral("!document.getElementById('joincode').hidden")));
        const QString shots = qEnvironmentVariable("ZORVI_SERVED_SHOTS");
        const QString shotTag = (prized ? QStringLiteral("-prize") : QString()) +
                                (lang == QStringLiteral("en") ? QString() : QLatin1Char('-') + lang);
        // Measures the page in one state: waits for the board's cell count, runs the layout script
        // with the selectors of that state, fails listing the faults and saves a picture if asked.
        const auto check = [&](const QString& state, bool ticket, int numbers,
                               bool recall = false) {
            QVERIFY(
                b().WaitFor(QStringLiteral("document.querySelectorAll('#board .cell').length===%1")
                                .arg(numbers)));
            // With a board, its parts join every other list of boxes that must stay inside the
            // screen.
            const QString prize =
                prized ? QStringLiteral(",'#prize','#prize-title','#prize-stage','#prize-amount',"
                                        "'#prize-jackpot','#prize-pattern i'")
                       : QString();
            // The ticket covers the board, so in its state only the ticket's own parts and the
            // parts around the board are measured.
            const QString selectors =
                ticket ? QStringLiteral("['#tgrid .tcell','#verdict','#coupon','#joincode',"
                                        "'#commitment','#seal','#verified','#mine-open','#seals-open'%1]")
                             .arg(prize)
                       : QStringLiteral(
                             "['#board .cell','#board .head','#ball','#number','#letter',"
                             "'#row','#count','#prevballs .mini','#joincode',"
                             "'#joinurl','#commitment','#seal','#verified','#mine-open','#seals-open'%1%2]")
                             .arg(recall ? QStringLiteral(",'#recall','#recall b','#recall span'")
                                         : QString(),
                                  prize);
            // The commitment and the seal are small on purpose; each is checked against every
            // box that matters instead, the board (and the ticket over it) above all.
            const QJsonValue faults = b().Evaluate(
                QStringLiteral(
                    "(function(sels,minFont){var W=innerWidth,H=innerHeight,bad=[];"
                    "var code=document.getElementById('joincode').getBoundingClientRect();"
                    "var small={'#joincode':1,'#joinurl':1,'#ball':1,'#commitment':1,'#seal':1,"
                    "'#verified':1,'#mine-open':1,'#seals-open':1};"
                    "function over(a,b){return a.left<b.right&&a.right>b.left&&a.top<b.bottom&&"
                    "a.bottom>b.top;}"
                    "sels.forEach(function(sel){document.querySelectorAll(sel).forEach("
                    "function(el,i){if(getComputedStyle(el).display==='none')return;"
                    "var r=el.getBoundingClientRect(),n=sel+'#'+i;"
                    "if(r.width<1||r.height<1||r.left<-0.5||r.top<-0.5||r.right>W+0.5||"
                    "r.bottom>H+0.5)bad.push(n+' outside');"
                    "if(el.scrollWidth>el.clientWidth+1)bad.push(n+' text cut');"
                    "if(!small[sel]&&el.textContent&&"
                    "parseFloat(getComputedStyle(el).fontSize)<minFont)bad.push(n+' font '+"
                    "getComputedStyle(el).fontSize);"
                    "if(sel!=='#joincode'&&sel!=='#joinurl'&&over(r,code))"
                    "bad.push(n+' under the join code');"
                    "});});"
                    "['#commitment','#seal','#verified','#mine-open','#seals-open'].forEach(function(sel){"
                    "var el=document.querySelector(sel),r=el.getBoundingClientRect();"
                    "if(!el.textContent)bad.push(sel+' not shown');"
                    "['#board','#prev','#info .fact','#ball','#joincode','#commitment','#seal',"
                    "'#verified','#mine-open','#seals-open','#prize']"
                    ".forEach(function(o){if(o===sel)return;"
                    "document.querySelectorAll(o).forEach(function(x,i){"
                    "if(over(r,x.getBoundingClientRect()))bad.push(sel+' over '+o+'#'+i);});});"
                    "});"
                    "var rc=document.getElementById('recall');if(!rc.hidden){"
                    "var rr=rc.getBoundingClientRect(),"
                    "bd=document.getElementById('board').getBoundingClientRect();"
                    "if(rr.left<bd.left||rr.right>bd.right||rr.top<bd.top||rr.bottom>bd.bottom)"
                    "bad.push('#recall outside the board');"
                    "['#ball','#prev','#info .fact','#joincode','#commitment','#seal','#prize']"
                    ".forEach(function(o){document.querySelectorAll(o).forEach(function(x,i){"
                    "if(over(rr,x.getBoundingClientRect()))bad.push('#recall over '+o+'#'+i);"
                    "});});}"
                    // The prize board beside the board and the ball, over neither.
                    "var pz=document.getElementById('prize');if(pz&&!pz.hidden){"
                    "var pr=pz.getBoundingClientRect();"
                    "['#board','#ball','#prev','#info .fact','#joincode'].forEach(function(o){"
                    "document.querySelectorAll(o).forEach(function(x,i){"
                    "if(over(pr,x.getBoundingClientRect()))bad.push('#prize over '+o+'#'+i);"
                    "});});}"
                    "return bad;})(%1,%2)")
                    .arg(selectors)
                    .arg(smallestFont));
            // A script error returns no array, and is told apart from a layout fault.
            QVERIFY2(faults.isArray(), qPrintable(state + QStringLiteral(": the script failed")));
            QVERIFY2(
                faults.toArray().isEmpty(),
                qPrintable(state + QStringLiteral(": ") +
                           QString::fromUtf8(
                               QJsonDocument(faults.toArray()).toJson(QJsonDocument::Compact))));
            if (!shots.isEmpty()) {
                QDir().mkpath(shots);
                QFile out(QStringLiteral("%1/%2x%3-%4%5.png")
                              .arg(shots)
                              .arg(width)
                              .arg(height)
                              .arg(state, shotTag));
                QVERIFY(out.open(QIODevice::WriteOnly));
                out.write(b().ScreenshotPng());
            }
        };
        // First state: the 75-number game with its twelve draws.
        check(QStringLiteral("draw-75"), false, 75);
        // The seals this screen saw, over the whole screen: each digit and time inside it, none
        // cut, readable on a phone; closed again, the game is back.
        b().Evaluate(QStringLiteral("document.getElementById('seals-open').click()"));
        QVERIFY(b().Shown(QStringLiteral("seals")));
        // The list must cover the screen to half a pixel and show at least one whole commitment;
        // its bar, note, entries, times and digits must stay within the width, uncut, at 12 px or
        // more.
        const QJsonValue sealFaults = b().Evaluate(QStringLiteral(
            "(function(){var W=innerWidth,H=innerHeight,bad=[];"
            "var p=document.getElementById('seals').getBoundingClientRect();"
            "if(p.left>0.5||p.top>0.5||p.right<W-0.5||p.bottom<H-0.5)bad.push('not the whole screen');"
            "if(!document.querySelector('#seals-list .sg-f'))bad.push('no whole commitment');"
            "document.querySelectorAll('#seals-bar>*,#seals-note,#seals-list .sg,"
            "#seals-list .sg-when,#seals-list .sg-digits').forEach(function(el,i){"
            "var r=el.getBoundingClientRect(),n=(el.id||el.className)+'#'+i;"
            "if(r.left<-0.5||r.right>W+0.5)bad.push(n+' outside');"
            "if(el.scrollWidth>el.clientWidth+1)bad.push(n+' text cut');"
            "if(parseFloat(getComputedStyle(el).fontSize)<12)"
            "bad.push(n+' font '+getComputedStyle(el).fontSize);});"
            "return bad;})()"));
        QVERIFY2(sealFaults.isArray(), "the measuring script failed");
        QVERIFY2(sealFaults.toArray().isEmpty(),
                 qPrintable(QString::fromUtf8(
                     QJsonDocument(sealFaults.toArray()).toJson(QJsonDocument::Compact))));
        if (!shots.isEmpty()) {
            QFile out(
                QStringLiteral("%1/%2x%3-seals%4.png").arg(shots).arg(width).arg(height).arg(shotTag));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(b().ScreenshotPng());
        }
        // Closing again must hide the list before the game goes on.
        b().Evaluate(QStringLiteral("document.getElementById('seals-close').click()"));
        QVERIFY(!b().Shown(QStringLiteral("seals")));
        // A winning coupon over the same board.
        server_->SendCalls(Batch({Ticket(true, 17)}));
        QVERIFY(b().WaitFor(
            QStringLiteral("document.getElementById('ticket').className.indexOf('win')>=0")));
        check(QStringLiteral("bingo-75"), true, 75);
        // A ball withdrawn: the notice, while the update takes the ball (and the coupon) away.
        server_->SendCalls(Batch({Recall(53, 60000), Update(19, 11, 2)}));
        QVERIFY(
            b().WaitFor(QStringLiteral("!document.getElementById('recall').hidden"
                                       "&&document.getElementById('count').textContent==='11'")));
        check(QStringLiteral("recall-75"), false, 75, true);
        // A 90-number game with the same commitment, its fifty draws sent in one batch.
        QJsonArray game90 = Batch({Reset(90, 1, commitment)});
        // 50 distinct numbers, as 37 and 90 share no factor.
        for (int i = 0; i < 50; ++i)
            game90.append(Update((i * 37) % 90 + 1, i + 1, 1));
        server_->SendCalls(game90);
        check(QStringLiteral("draw-90"), false, 90);
        QStringList numbers;
        QStringList marks;
        // 27 cells of a 3 x 9 coupon: cell i is in column i % 9 and row i / 9.
        for (int i = 0; i < 27; ++i) {
            // Blanks alternate along a row and shift by one from row to row: cells 1, 3, 5, 7,
            // then 9... no, cell 9 is (9 + 1) % 2 = 0, kept, and cell 10 is blank.
            const bool blank = (i + i / 9) % 2 == 1;
            // A kept cell holds 10 * column + row + 1: cell 0 is 1, cell 9 (column 0, row 1) is 2;
            // blanks are sent as 0.
            numbers << QString::number(blank ? 0 : (i % 9) * 10 + i / 9 + 1);
            // Only the kept cells of the first row are marked.
            marks << QString::number(blank ? 0 : i < 9 ? 1 : 0);
        }
        // Verdict 0 and coupon 123456, so the page shows a losing ticket.
        server_->SendCalls(
            Batch({Call(QStringLiteral("showTicket"), {numbers.join(QLatin1Char(',')),
                                                       marks.join(QLatin1Char(',')), 0, 123456})}));
        QVERIFY(b().WaitFor(
            QStringLiteral("document.getElementById('ticket').className.indexOf('lose')>=0")));
        check(QStringLiteral("wrong-90"), true, 90);
    }
    // The real hall server, fed through the page calls as the operator window feeds it: a
    // browser joining mid-game gets the whole board, then each draw, row change, checked coupon
    // and new game as they happen.
    void realHallServer() {
        // The hall server serves its pages from this temporary folder, which PageFolder fills.
        QTemporaryDir root;
        QVERIFY(PageFolder(root));
        Settings settings = HallSettings();
        // The hall server as the program runs it: registered with the game's pages, its join
        // code sent to every page.
        struct : LogSink {
            std::vector<std::string> lines;
            void WriteLog(const std::string& line) override { lines.push_back(line); }
        } log;
        PageFanOut game;
        // Apply starts the server per the settings and joins it to the game's page fan-out.
        HallService service(settings, game, log, HallServer::Options{root.path(), HallLimits{}});
        service.Apply();
        HallServer& hall = service.Server();
        // The last log line explains a start that failed.
        QVERIFY2(hall.Running(), log.lines.empty() ? "" : log.lines.back().c_str());

        // The game runs before any browser connects, so the browser must get it all from the
        // server's catch-up.
        game.PageReset(75, "0123456789abcdef");
        game.PageUpdateMainScreen(-1, 0, 1);
        const int drawn[] = {5, 23, 61};
        for (int i = 0; i < 3; ++i)
            game.PageUpdateMainScreen(drawn[i], i + 1, 1);
        // The hall's own address, with the English path appended.
        QVERIFY(b().Navigate(QString::fromStdString(hall.Url()) + QStringLiteral("en/")));
        QVERIFY(b().WaitFor(QStringLiteral("document.getElementById('count').textContent==='3'")));
        QCOMPARE(b().Count(QStringLiteral("#board .cell.on")), 3);
        QCOMPARE(b().Text(QStringLiteral("#number")), QStringLiteral("61"));
        QVERIFY(b().WaitFor(QStringLiteral("!document.getElementById('joincode').hidden")));

        game.PageUpdateMainScreen(44, 4, 1);
        QVERIFY(
            b().WaitFor(QStringLiteral("document.getElementById('number').textContent==='44'")));
        QCOMPARE(b().Count(QStringLiteral("#board .cell.on")), 4);
        game.PageUpdateMainScreen(44, 4, 2);
        QVERIFY(
            b().WaitFor(QStringLiteral("document.getElementById('row').textContent==='Row 2'")));
        // A ball entered by mistake, withdrawn: told, then taken off the board.
        game.PageUpdateMainScreen(9, 5, 2);
        game.PageShowRecall(9);
        game.PageUpdateMainScreen(44, 4, 2);
        QVERIFY(b().WaitFor(
            QStringLiteral("document.getElementById('recall').textContent==='9 withdrawn'"
                           "&&document.getElementById('count').textContent==='4'")));
        QCOMPARE(b().Text(QStringLiteral("#number")), QStringLiteral("44"));

        // Reuses the helper's numbers and marks text for a PageTicket as the program would send
        // it.
        const QJsonArray ticket = Ticket(true, 17);
        game.PageShowTicket(PageTicket{ticket[1].toString().toStdString(),
                                       ticket[2].toString().toStdString(), true, 17});
        QVERIFY(b().WaitFor(
            QStringLiteral("document.getElementById('verdict').textContent==='BINGO!'")));
        QVERIFY(b().Text(QStringLiteral("#coupon")).endsWith(QStringLiteral(" 17")));

        // The game ends with its seal; the next game is played under it.
        game.PageShowSeal("1a2b3c4d5e6f7a8b");
        game.PageReset(90, "");
        game.PageUpdateMainScreen(-1, 0, 1);
        QVERIFY(
            b().WaitFor(QStringLiteral("document.querySelectorAll('#board .cell').length===90"
                                       "&&document.getElementById('count').textContent==='0'")));
        QCOMPARE(b().Count(QStringLiteral("#board .cell.on")), 0);
        QCOMPARE(b().Text(QStringLiteral("#seal")),
                 QStringLiteral("Seal of the last game: 1a2b3c4d5e6f7a8b"));
        // The notice of 9 does not outlast the game it belongs to.
        QVERIFY(!b().Shown(QStringLiteral("recall")));
        QVERIFY(!b().Shown(QStringLiteral("offline")));
        // Turning the setting off and applying again stops the server.
        settings.hall_server = 0;
        service.Apply();
        QVERIFY(!hall.Running());
    }

    // Balls of the hall's machine, entered through the game's own commands, reach a browser as
    // draws do; the recall of the last one is told there and takes it off the board.
    void ballsFromTheMachine() {
        QTemporaryDir root;
        QVERIFY(PageFolder(root));
        Settings settings = HallSettings();
        settings.ball_source = 1;
        settings.confirm_board_entry = 0;
        // Stands for both the window and the log parts GameCommands and HallService need.
        test::NullWindow window; // the operator window's requests and the log, carried out by none
        PageFanOut pages;
        HallService service(settings, pages, window,
                            HallServer::Options{root.path(), HallLimits{}});
        service.Apply();
        QVERIFY(service.Server().Running());

        // A program state with a real random source, attached to the same settings as the server.
        OsRandomSource source;
        ProgramState state(source);
        state.AttachSettings(settings);
        BingoHelpers coupons;
        GameCommands commands(state, settings, coupons, window, pages, window);
        // With these settings the new game uses the ball machine, which the next line checks.
        commands.BeginNewGame();
        QVERIFY(commands.BallMachine());
        QVERIFY(
            b().Navigate(QString::fromStdString(service.Server().Url()) + QStringLiteral("en/")));
        QVERIFY(b().WaitFor(QStringLiteral("document.getElementById('count').textContent==='0'")));

        // Three balls entered from the board as the operator would; each must reach the page as a
        // draw.
        for (const int ball : {23, 7, 61})
            commands.EnterBallFromBoard(ball);
        QVERIFY(
            b().WaitFor(QStringLiteral("document.getElementById('count').textContent==='3'"
                                       "&&document.getElementById('number').textContent==='61'")));
        QCOMPARE(b().Count(QStringLiteral("#board .cell.on")), 3);

        // Cancels the last ball, 61: the page tells it withdrawn and goes back to 7 as the ball.
        commands.CancelNumberCommand();
        QVERIFY(b().WaitFor(
            QStringLiteral("document.getElementById('recall').textContent==='61 withdrawn'"
                           "&&document.getElementById('count').textContent==='2'")));
        QCOMPARE(b().Text(QStringLiteral("#number")), QStringLiteral("7"));
        QCOMPARE(b().Count(QStringLiteral("#board .cell.on")), 2);
        // Stops the server again before the test's objects go away.
        settings.hall_server = 0;
        service.Apply();
    }

    // The README's picture of a phone in the hall: set ZORVI_PHONE_SHOT to the file to write.
    void phoneScreenshot() {
        const QString file = qEnvironmentVariable("ZORVI_PHONE_SHOT");
        // Skipped unless a file is named, so an ordinary run writes nothing.
        if (file.isEmpty())
            QSKIP("set ZORVI_PHONE_SHOT to a .png file to save the phone picture");
        QVERIFY(b().SetViewport(390, 844, true));
        // Fourteen numbers in row 2, for a board that looks well into a game.
        const QList<int> drawn{12, 33, 41, 58, 61, 7, 29, 44, 70, 2, 19, 53, 66, 24};
        server_->SetCatchUp(CatchUp(75, drawn, 2));
        server_->SetJoin(JoinFrame(QStringLiteral("http://192.168.1.10:8765/")));
        QVERIFY(Open());
        QVERIFY(b().WaitFor(QStringLiteral("!document.getElementById('joincode').hidden")));
        // Waits out the ball's roll-in so the picture has it at rest.
        QTest::qWait(1500); // the ball's roll-in has ended
        QImage shot = QImage::fromData(b().ScreenshotPng(), "PNG");
        QVERIFY(!shot.isNull());
        // Converted to 32-bit first, as WithPalette reads 32-bit scan lines.
        shot = WithPalette(shot.convertToFormat(QImage::Format_RGB32));
        QVERIFY(shot.save(file, "PNG", 0)); // 0: the strongest compression
    }
};

} // namespace zorvi::test

// Creates only a core application, not a GUI one; the screenshots reach the tests as PNG bytes
// from the browser.
QTEST_GUILESS_MAIN(zorvi::test::TestServedPage)

#include "TestServedPage.moc"
