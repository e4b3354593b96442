#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <bit>
#include <memory>
#include <numeric>
#include <random>

#include "BingoCoupon.h"
#include "BingoHelpers.h"
#include "DrawCommitment.h"
#include "DrawSource.h"
#include "GameCommands.h"
#include "HallServer.h"
#include "HallService.h"
#include "HeadlessChromium.h"
#include "LogSink.h"
#include "LogWriter.h"
#include "NullWindow.h"
#include "PageFanOut.h"
#include "PageFeedServer.h"
#include "ServedHall.h"
#include "ProgramState.h"
#include "ServedPageCalls.h"
#include "Settings.h"
#include "WinPattern.h"

namespace zorvi::test {

namespace {

constexpr int kFirst = 751; // the strip the player holds: 751 to 756
constexpr int kStrip = 6;
const char* const kNonce = "00112233445566778899aabbccddeeff";

// A series of `count` coupons as the hall's files hold them, from a fixed seed. 75 numbers:
// five of each column's fifteen, row by row, the middle a number too. 90 numbers: three rows of
// five in five of the nine columns by tens. Coupon 753 repeats a number, as a damaged file
// may: only its first square counts.
std::vector<std::uint8_t> Series(int numberCount, int count) {
    std::mt19937 random(7);
    std::vector<std::uint8_t> bytes;
    for (int c = 1; c <= count; ++c) {
        std::vector<int> coupon;
        if (numberCount == 75) {
            coupon.assign(25, 0);
            for (int column = 0; column < 5; ++column) {
                std::vector<int> pool(15);
                std::iota(pool.begin(), pool.end(), column * 15 + 1);
                std::shuffle(pool.begin(), pool.end(), random);
                for (int row = 0; row < 5; ++row)
                    coupon[std::size_t(row * 5 + column)] = pool[std::size_t(row)];
            }
        } else {
            // Each column's numbers shuffled: 1-9, 10-19, ..., 80-90.
            std::vector<std::vector<int>> columns(9);
            for (int n = 1; n <= 90; ++n)
                columns[std::size_t(n == 90 ? 8 : n / 10)].push_back(n);
            for (auto& column : columns)
                std::shuffle(column.begin(), column.end(), random);
            for (int row = 0; row < 3; ++row) {
                std::vector<int> pick(9);
                std::iota(pick.begin(), pick.end(), 0);
                std::shuffle(pick.begin(), pick.end(), random);
                pick.resize(5);
                std::sort(pick.begin(), pick.end());
                for (const int column : pick)
                    coupon.push_back(columns[std::size_t(column)][std::size_t(row)]);
            }
        }
        if (c == kFirst + 2)
            coupon[5] = coupon[0];
        bytes.insert(bytes.end(), coupon.begin(), coupon.end());
    }
    return bytes;
}

std::vector<int> Shuffled(int numberCount, unsigned seed) {
    std::vector<int> sequence(static_cast<std::size_t>(numberCount));
    std::iota(sequence.begin(), sequence.end(), 1);
    std::mt19937 random(seed);
    std::shuffle(sequence.begin(), sequence.end(), random);
    return sequence;
}

// How many squares the best of `masks` still needs, counted here on its own: a number marks
// the first square that holds it, the free middle is marked. -1 with no mask.
int ToGo(const BingoCoupon& coupon, const std::vector<int>& drawn, bool freeMiddle,
         const std::vector<std::uint32_t>& masks) {
    std::uint32_t marked = 0;
    for (std::uint32_t p = 0; p < coupon.size(); ++p) {
        const int value = coupon.Number(p);
        const bool first = std::find(coupon.data(), coupon.data() + p, value) == coupon.data() + p;
        if (first && std::find(drawn.begin(), drawn.end(), value) != drawn.end())
            marked |= 1u << p;
    }
    if (freeMiddle && coupon.size() == 25)
        marked |= 1u << 12;
    int best = -1;
    for (const std::uint32_t mask : masks) {
        const int missing = std::popcount(mask & ~marked);
        best = best < 0 ? missing : std::min(best, missing);
    }
    return best;
}

QString Coupons(const QList<int>& coupons) {
    QStringList out;
    for (const int c : coupons)
        out << QString::number(c);
    return out.join(QStringLiteral(", "));
}

// Sixteen hex digits: `tag`, then `n`.
QString Digits(const QString& tag, int n) {
    return tag + QStringLiteral("%1").arg(n, 16 - int(tag.size()), 16, QLatin1Char('0'));
}

// A game as the page keeps it in the browser: each thing seen with the time it was first seen.
QJsonObject KeptGame(const QString& c, qint64 ca, const QString& f, qint64 fa, const QString& s,
                     qint64 sa) {
    return {{QStringLiteral("c"), c},  {QStringLiteral("ca"), ca}, {QStringLiteral("f"), f},
            {QStringLiteral("fa"), fa}, {QStringLiteral("s"), s},   {QStringLiteral("sa"), sa}};
}

// The kept games' digits, oldest first: [commitment's first digits, whole commitment, seal].
QJsonArray KeptDigits(const QJsonArray& kept) {
    QJsonArray out;
    for (const QJsonValue& g : kept)
        out.append(QJsonArray{g[QStringLiteral("c")], g[QStringLiteral("f")], g[QStringLiteral("s")]});
    return out;
}

QString LocalTime(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// What the panel of seals owes for the games kept: newest first, each part as [its class, its
// digits (a dash when not seen), the time first seen in this machine's local time].
QJsonArray Listed(const QJsonArray& kept) {
    QJsonArray out;
    for (qsizetype i = kept.size() - 1; i >= 0; --i) {
        const QJsonObject g = kept[i].toObject();
        QJsonArray parts;
        const auto part = [&](const QString& cls, const QString& digits, const QString& at) {
            const QString d = g[digits].toString();
            parts.append(QJsonArray{cls, d.isEmpty() ? QStringLiteral("\u2014") : d,
                                    d.isEmpty() ? QString() : LocalTime(qint64(g[at].toDouble()))});
        };
        part(QStringLiteral("sg-c"), QStringLiteral("c"), QStringLiteral("ca"));
        if (!g[QStringLiteral("f")].toString().isEmpty())
            part(QStringLiteral("sg-f"), QStringLiteral("f"), QStringLiteral("fa"));
        part(QStringLiteral("sg-s"), QStringLiteral("s"), QStringLiteral("sa"));
        out.append(parts);
    }
    return out;
}

} // namespace

// The players' own tickets on the served page, in headless chromium: entered, fetched from the
// look-up, marked through a game, the alert, marking by hand, what the browser keeps, and the
// check of a finished game's reveal.
class TestPhoneTickets : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<HeadlessChromium> browser_;
    std::unique_ptr<PageFeedServer> server_;
    QList<double> ticketsMs_; // the page's own time from a draw to its tickets drawn

    HeadlessChromium& b() { return *browser_; }

    bool Open(const QString& url) {
        return b().Navigate(url) &&
               b().WaitFor(QStringLiteral("document.querySelectorAll('#board .cell').length>0"
                                          "&&!document.getElementById('mine-open').hidden"));
    }
    // Types the list into the tickets' entry and asks for it, as a player does.
    void Enter(const QString& list) {
        b().Evaluate(QStringLiteral("document.getElementById('mine-open').click();"
                                    "document.getElementById('mine-entry').value=%1;"
                                    "document.getElementById('mine-form').requestSubmit();")
                         .arg(Quoted(list)));
    }
    // Waits until `count` tickets are shown, none of them still being fetched.
    bool TicketsShown(int count) {
        return b().WaitFor(QStringLiteral("(function(){var t=document.querySelectorAll('#mine-list "
                                          ".tk');return t.length===%1&&[].every.call(t,function(e)"
                                          "{return e.querySelector('.tk-togo').textContent!==%2;});"
                                          "})()")
                               .arg(count)
                               .arg(Quoted(QStringLiteral("Fetching\u2026"))));
    }
    // The tickets as shown, best first: [coupon, to go (-1: none), bingo].
    QJsonArray Tickets() {
        return b()
            .Evaluate(QStringLiteral(
                "[].map.call(document.querySelectorAll('#mine-list .tk'),function(e){"
                "return [+e.getAttribute('data-coupon'),e.hasAttribute('data-togo')?"
                "+e.getAttribute('data-togo'):-1,e.classList.contains('tk-bingo')];})"))
            .toArray();
    }
    void Tap(int coupon, int square) {
        b().Evaluate(QStringLiteral("document.querySelector('#mine-list .tk[data-coupon=\"%1\"] "
                                    ".sq[data-sq=\"%2\"]').click()")
                         .arg(coupon)
                         .arg(square));
    }
    int Marked(int coupon) {
        return b()
            .Evaluate(QStringLiteral("document.querySelectorAll('#mine-list .tk[data-coupon=\"%1\"]"
                                     " .sq.m').length")
                          .arg(coupon))
            .toInt();
    }
    // The same address loaded again: the new document, not the one it replaces.
    bool Reopen(const QString& url) {
        b().Evaluate(QStringLiteral("window.replaced=true"));
        return Open(url) && b().WaitFor(QStringLiteral("!window.replaced"));
    }
    bool CountShown(int count) {
        return b().WaitFor(
            QStringLiteral("document.getElementById('count').textContent==='%1'").arg(count));
    }
    QString SealsStored() {
        return b().Evaluate(QStringLiteral("localStorage.getItem('zorvi.seals')||''")).toString();
    }
    // The games the browser keeps, oldest first, as the page wrote them.
    QJsonArray SealsKept() {
        return QJsonDocument::fromJson(SealsStored().toUtf8())
            .object()[QStringLiteral("games")]
            .toArray();
    }
    // "Seals seen on this phone", opened as a player does: each game as Listed() has it.
    QJsonArray SealsShown() {
        b().Evaluate(QStringLiteral("document.getElementById('seals-open').click()"));
        if (!b().Shown(QStringLiteral("seals")))
            return {};
        const QJsonArray shown =
            b().Evaluate(QStringLiteral(
                             "[].map.call(document.querySelectorAll('#seals-list .sg'),function(g){"
                             "return [].map.call(g.children,function(p){"
                             "var t=p.querySelector('time');return [p.className,"
                             "p.querySelector('.sg-digits').textContent,t?t.textContent:''];});})"))
                .toArray();
        b().Evaluate(QStringLiteral("document.getElementById('seals-close').click()"));
        return b().Shown(QStringLiteral("seals")) ? QJsonArray() : shown;
    }
    bool Drawn(int number, int count) {
        return b().WaitFor(
            QStringLiteral("document.getElementById('mine-last').textContent===%1")
                .arg(Quoted(QStringLiteral("Last %1 \u00b7 %2 called").arg(number).arg(count))));
    }

private slots:
    void initTestCase() {
        browser_ = std::make_unique<HeadlessChromium>();
        QString why;
        QVERIFY2(browser_->Start(&why), qPrintable(why));
        // ZORVI_CPU_THROTTLE=4 runs the page as a slower phone would, to measure it.
        const int slower = qEnvironmentVariableIntValue("ZORVI_CPU_THROTTLE");
        if (slower > 1)
            b().Command(QStringLiteral("Emulation.setCPUThrottlingRate"),
                        {{QStringLiteral("rate"), slower}});
    }

    void init() {
        server_ = std::make_unique<PageFeedServer>(QStringLiteral(ZORVI_PAGE_FILE));
        QVERIFY(server_->Start());
        QVERIFY(b().SetViewport(390, 844, true));
    }

    void cleanup() {
        b().Evaluate(QStringLiteral("try{localStorage.clear();}catch(e){}"));
        b().Navigate(QStringLiteral("about:blank"));
        server_.reset();
    }

    void cleanupTestCase() {
        browser_.reset();
        if (!ticketsMs_.isEmpty()) {
            std::sort(ticketsMs_.begin(), ticketsMs_.end());
            qInfo(
                "a draw to six tickets judged and drawn, on the page: %lld draws, median %.2f ms, "
                "p99 %.2f ms, max %.2f ms",
                static_cast<long long>(ticketsMs_.size()), ticketsMs_[ticketsMs_.size() / 2],
                ticketsMs_[ticketsMs_.size() * 99 / 100], ticketsMs_.last());
        }
    }

    // A strip of six on a phone through a whole game fed by the real hall server: after every
    // number each ticket's "to go" matches a count made here, they stand best first, and the
    // alert shows exactly when the hall's coupon check says BINGO, naming those coupons, and on
    // no other number. The hall moves on to the next row only after every other win, so tickets
    // that stay complete without the last number are seen too. At the end the page checks the
    // game's reveal.
    void followsAWholeGame_data() {
        QTest::addColumn<int>("numberCount");
        QTest::addColumn<bool>("freeMiddle");
        QTest::addColumn<bool>("corners"); // four corners on a programme's prize board
        QTest::newRow("75, rows, free middle") << 75 << true << false;
        QTest::newRow("75, four corners of the programme") << 75 << false << true;
        QTest::newRow("90, rows") << 90 << false << false;
    }
    void followsAWholeGame() {
        QFETCH(int, numberCount);
        QFETCH(bool, freeMiddle);
        QFETCH(bool, corners);
        QTemporaryDir root;
        QVERIFY(PageFolder(root));
        Settings settings = HallSettings();
        struct : LogSink {
            void WriteLog(const std::string&) override {}
        } log;
        PageFanOut game;
        HallService service(settings, game, log, HallServer::Options{root.path(), HallLimits{}});
        service.Apply();
        HallServer& hall = service.Server();
        QVERIFY(hall.Running());
        const std::uint32_t size = numberCount == 75 ? 25 : 15;
        const auto bytes =
            std::make_shared<const std::vector<std::uint8_t>>(Series(numberCount, 800));
        hall.SetCoupons(bytes, size, numberCount, {{kFirst, kFirst + kStrip - 1}}, freeMiddle);

        const std::vector<int> sequence = Shuffled(numberCount, corners ? 11u : 5u);
        const std::string commitment = DrawCommitment::Commitment(sequence, kNonce);
        game.PageReset(numberCount, commitment.substr(0, 16));
        game.PageUpdateMainScreen(-1, 0, 1);
        WinPattern pattern = WinPatterns::Rows(1, numberCount);
        if (corners) {
            pattern = *WinPatterns::Find("four_corners", numberCount);
            PagePrizeBoard board;
            board.game = 1;
            board.games = 1;
            board.stage = 1;
            board.stages = 1;
            board.pattern = PagePattern{
                {"Neljä kulmaa", "Fyra hörn", "Four corners"}, pattern.squares, pattern.masks};
            game.PageShowPrizeBoard(board);
        }
        QVERIFY(Open(QString::fromStdString(hall.Url()) + QStringLiteral("en/")));
        Enter(QStringLiteral("%1-%2").arg(kFirst).arg(kFirst + kStrip - 1));
        QVERIFY(TicketsShown(kStrip));
        QVERIFY(!b().Shown(QStringLiteral("alarm")));

        std::vector<int> drawn;
        int row = 1;
        int wins = 0;
        int missedWins = 0;
        const int rows = numberCount == 75 ? 5 : 3;
        for (const int number : sequence) {
            drawn.push_back(number);
            game.PageUpdateMainScreen(number, int(drawn.size()), row);
            QVERIFY(Drawn(number, int(drawn.size())));
            ticketsMs_ << b().Evaluate(QStringLiteral("Number(document.documentElement."
                                                      "getAttribute('data-tickets-ms'))"))
                              .toDouble();
            // What the hall's coupon check says of each coupon, and the order the page owes.
            QList<int> winners;
            std::vector<std::tuple<int, int, int>> expected; // rank, coupon, to go
            for (int c = kFirst; c < kFirst + kStrip; ++c) {
                const BingoCoupon coupon(bytes->data() + std::size_t(c - 1) * size, size);
                const bool bingo = coupon.HoldsPattern(pattern, drawn, freeMiddle ? 1 : 0);
                const int toGo = ToGo(coupon, drawn, freeMiddle, pattern.masks);
                if (bingo)
                    winners << c;
                expected.emplace_back(bingo ? -1 : toGo, c, toGo);
            }
            std::sort(expected.begin(), expected.end());
            QJsonArray want;
            for (const auto& [rank, c, toGo] : expected)
                want.append(QJsonArray{c, toGo, rank < 0});
            const QString at = QStringLiteral("number %1 (%2 drawn, row %3)")
                                   .arg(number)
                                   .arg(drawn.size())
                                   .arg(row);
            QVERIFY2(
                Tickets() == want,
                qPrintable(
                    at + QStringLiteral(": ") +
                    QString::fromUtf8(QJsonDocument(Tickets()).toJson(QJsonDocument::Compact)) +
                    QStringLiteral(" instead of ") +
                    QString::fromUtf8(QJsonDocument(want).toJson(QJsonDocument::Compact))));
            QCOMPARE(b().Shown(QStringLiteral("alarm")), !winners.isEmpty());
            if (winners.isEmpty())
                continue;
            QCOMPARE(b().Text(QStringLiteral("#alarm")),
                     (winners.size() == 1 ? QStringLiteral("BINGO!Coupon %1 \u2014 call it now!")
                                          : QStringLiteral("BINGO!Coupons %1 \u2014 call it now!"))
                         .arg(Coupons(winners)));
            // Every other win the hall plays on at the same row: the winners stay complete, but
            // no later number is theirs.
            ++wins;
            if (wins % 2 == 0 && !corners) {
                if (++row > rows)
                    break;
                pattern = WinPatterns::Rows(row, numberCount);
                game.PageUpdateMainScreen(number, int(drawn.size()), row);
                QVERIFY(b().WaitFor(QStringLiteral("document.getElementById('row').textContent==="
                                                   "'Row %1'")
                                        .arg(row)));
            } else {
                ++missedWins;
            }
        }
        QVERIFY2(wins >= 2 && missedWins >= 1, "the game should hold wins of both kinds");

        // The game ends: its reveal reaches the phone, which checks it itself.
        game.PageShowReveal(PageReveal{numberCount, kNonce, sequence, commitment});
        QVERIFY(
            b().WaitFor(QStringLiteral("document.getElementById('verified').textContent!==''")));
        QCOMPARE(b().Text(QStringLiteral("#verified")), QStringLiteral("Numbers verified"));
        settings.hall_server = 0;
        service.Apply();
    }

    // Halls that forbid marking on the phones: the player marks called numbers only, "Catch up"
    // marks them all, and the alert waits for the player's own mark of the winning number. The
    // marks and the tickets outlive a reload; a new game clears the marks; damaged storage is
    // survived.
    void handMarkingAndReload() {
        // Coupon 5's first row: 1, 16, 31, 46, 61.
        QJsonArray numbers;
        for (int i = 0; i < 25; ++i)
            numbers.append((i % 5) * 15 + i / 5 + 1);
        server_->SetCoupon(5, 200,
                           QJsonDocument(QJsonObject{{QStringLiteral("coupon"), 5},
                                                     {QStringLiteral("numberCount"), 75},
                                                     {QStringLiteral("freeMiddle"), false},
                                                     {QStringLiteral("numbers"), numbers}})
                               .toJson(QJsonDocument::Compact));
        server_->SetTickets(QJsonObject{{QStringLiteral("handMarking"), true}});
        const QString game = QStringLiteral("0a1b2c3d4e5f6a7b");
        QJsonArray calls = Batch({Reset(75, 1, game), Update(-1, 0, 1)});
        server_->SetCatchUp(calls);
        QVERIFY(Open(server_->Url(QStringLiteral("/en/"))));
        Enter(QStringLiteral("5"));
        QVERIFY(TicketsShown(1));
        QVERIFY(b().Shown(QStringLiteral("mine-catchup")));

        int count = 0;
        const auto draw = [&](int n) {
            calls.append(Update(n, ++count, 1));
            server_->SendCalls(Batch({Update(n, count, 1)}));
            return Drawn(n, count);
        };
        QVERIFY(draw(1) && draw(16) && draw(31));
        QCOMPARE(Marked(5), 0); // nothing marks itself
        Tap(5, 0);
        Tap(5, 15); // 4: not called, so no mark
        QCOMPARE(Marked(5), 1);
        b().Evaluate(QStringLiteral("document.getElementById('mine-catchup').click()"));
        QCOMPARE(Marked(5), 3);
        QVERIFY(draw(46) && draw(61));
        // The row is complete on the last number, but the player has not marked 46 and 61 yet.
        QVERIFY(!b().Shown(QStringLiteral("alarm")));
        QCOMPARE(Tickets(), (QJsonArray{QJsonArray{5, 2, false}}));
        Tap(5, 3);
        QVERIFY(!b().Shown(QStringLiteral("alarm")));
        Tap(5, 4);
        QVERIFY(b().Shown(QStringLiteral("alarm")));
        QCOMPARE(b().Text(QStringLiteral("#alarm-text")),
                 QStringLiteral("Coupon 5 \u2014 call it now!"));
        b().Evaluate(QStringLiteral("document.getElementById('alarm').click()"));
        QVERIFY(!b().Shown(QStringLiteral("alarm")));
        // Unmarked and marked again: the alert came once for this coupon and number.
        Tap(5, 4);
        Tap(5, 4);
        QVERIFY(!b().Shown(QStringLiteral("alarm")));

        // A reload: the same game comes back, and with it the player's tickets and marks.
        server_->SetCatchUp(calls);
        QVERIFY(Open(server_->Url(QStringLiteral("/en/"))));
        QVERIFY(TicketsShown(1));
        QVERIFY(Drawn(61, 5));
        QCOMPARE(Marked(5), 5);
        QCOMPARE(server_->CouponAsks(5), 2); // asked again for the game the page came back to

        // A new game: the marks of the last one go.
        server_->SendCalls(Batch(
            {Reset(75, 1, QStringLiteral("ffeeddccbbaa9988")), Update(-1, 0, 1), Update(1, 1, 1)}));
        QVERIFY(Drawn(1, 1));
        QCOMPARE(Marked(5), 0);

        // Storage damaged by hand or by another page: the page starts with no tickets.
        b().Evaluate(QStringLiteral(
            "localStorage.setItem('zorvi.tickets.entry','5-');"
            "localStorage.setItem('zorvi.tickets.coupons','{\"5\":{\"numbers\":[1,2');"
            "localStorage.setItem('zorvi.tickets.marks','[null]');"));
        QVERIFY(Open(server_->Url(QStringLiteral("/en/"))));
        QVERIFY(b().WaitFor(QStringLiteral("document.getElementById('count').textContent==='5'")));
        QCOMPARE(Tickets(), QJsonArray());
        QCOMPARE(b().Text(QStringLiteral("#mine-open")), QStringLiteral("My tickets"));
        b().Evaluate(QStringLiteral(
            "localStorage.setItem('zorvi.tickets.entry','5');"
            "localStorage.setItem('zorvi.tickets.coupons','{\"5\":{\"numberCount\":75,"
            "\"numbers\":[999]}}');"));
        QVERIFY(Open(server_->Url(QStringLiteral("/en/"))));
        QVERIFY(TicketsShown(1)); // the damaged coupon asked for again
        QVERIFY(Tickets().at(0).toArray().at(1).toInt() >= 0);
    }

    // What the look-up answers, as the player reads it; a server at its bound is asked again
    // after the time it names; each coupon is asked for once. Entries the page refuses leave the
    // list as it was.
    void lookUpAnswers() {
        const auto coupon = [](int n) {
            QJsonArray numbers;
            for (int i = 0; i < 25; ++i)
                numbers.append((i % 5) * 15 + (i / 5 + n) % 15 + 1);
            return QJsonDocument(QJsonObject{{QStringLiteral("coupon"), n},
                                             {QStringLiteral("numberCount"), 75},
                                             {QStringLiteral("freeMiddle"), true},
                                             {QStringLiteral("numbers"), numbers}})
                .toJson(QJsonDocument::Compact);
        };
        server_->SetCoupon(11, 200, coupon(11));
        server_->SetCoupon(13, 404, R"({"error":"not-in-play"})");
        server_->SetCoupon(14, 503, R"({"error":"no-series"})");
        server_->SetCoupon(15, 200, coupon(15), true);
        server_->SetCoupon(16, 400, R"({"error":"malformed"})");
        server_->SetCoupon(17, 200, "{\"coupon\":17,\"numberCount\":75,\"numbers\":[1,2,3]}");
        // A 90-number coupon in a 75-number game (a series changed under the page) counts for
        // nothing until the hall answers for the game played.
        server_->SetCoupon(18, 200,
                           "{\"coupon\":18,\"numberCount\":90,\"numbers\":[1,12,23,34,45,"
                           "2,13,24,35,46,3,14,25,36,47]}");
        server_->SetCatchUp(Batch({Reset(75), Update(-1, 0, 1)}));
        QVERIFY(Open(server_->Url(QStringLiteral("/en/"))));
        Enter(QStringLiteral("11-18"));
        QVERIFY(TicketsShown(8));
        const struct {
            int coupon;
            const char* says;
        } answers[] = {
            {11, "4 to go"},
            {12, "Not in this series"},
            {13, "Not in play"},
            {14, "The hall has no coupon series"},
            {15, "4 to go"},
            {16, "Not a coupon number"},
            {17, "No answer from the hall's server"},
            {18, "\u2014"},
        };
        for (const auto& a : answers) {
            QCOMPARE(
                b().Text(
                    QStringLiteral("#mine-list .tk[data-coupon=\"%1\"] .tk-togo").arg(a.coupon)),
                QString::fromUtf8(a.says));
            QCOMPARE(server_->CouponAsks(a.coupon), a.coupon == 15 ? 2 : 1);
        }

        const struct {
            const char* entry;
            const char* note;
        } refused[] = {
            {"abc", "Not a coupon number: abc"},
            {"0", "Not a coupon number: 0"},
            {"1000000", "Not a coupon number: 1000000"},
            {"5-", "Not a coupon number: 5-"},
            {"1-37", "At most 36 tickets"},
            {"900000-1", "At most 36 tickets"},
        };
        for (const auto& r : refused) {
            Enter(QString::fromUtf8(r.entry));
            QCOMPARE(b().Text(QStringLiteral("#mine-note")), QString::fromUtf8(r.note));
            QCOMPARE(Tickets().size(), 8);
        }
        // A range written backwards, and repeats, are what the player meant.
        Enter(QStringLiteral("15-11, 11"));
        QVERIFY(TicketsShown(5));
        Enter(QString());
        QVERIFY(b().WaitFor(QStringLiteral("!document.querySelector('#mine-list .tk')")));
        QCOMPARE(b().Text(QStringLiteral("#mine-note")), QStringLiteral("List cleared"));
    }

    // A finished game's reveal checked by the page: a real one passes; a tampered order, a
    // commitment the page never showed, numbers other than those called, or a broken object
    // fail, saying why. A page that joins afterwards checks the digest and shows its digits.
    void revealIsChecked_data() {
        QTest::addColumn<QString>("tamper");
        QTest::addColumn<bool>("late");
        QTest::addColumn<QString>("says");
        const QString no = QStringLiteral("Numbers NOT verified: ");
        QTest::newRow("real") << QString() << false << QStringLiteral("Numbers verified");
        QTest::newRow("late") << QString() << true << QStringLiteral("Numbers verified (%1)");
        QTest::newRow("two numbers swapped")
            << QStringLiteral("swap") << false
            << no + QStringLiteral("they do not give the commitment");
        QTest::newRow("swapped, late") << QStringLiteral("swap") << true
                                       << no + QStringLiteral("they do not give the commitment");
        QTest::newRow("another game's commitment")
            << QStringLiteral("other") << false
            << no + QStringLiteral("not the commitment shown before the game");
        QTest::newRow("other numbers called")
            << QStringLiteral("called") << false << no + QStringLiteral("not the numbers called");
        QTest::newRow("a number twice")
            << QStringLiteral("twice") << false << no + QStringLiteral("the reveal is damaged");
        QTest::newRow("short nonce")
            << QStringLiteral("nonce") << false << no + QStringLiteral("the reveal is damaged");
    }
    void revealIsChecked() {
        QFETCH(QString, tamper);
        QFETCH(bool, late);
        QFETCH(QString, says);
        std::vector<int> sequence = Shuffled(75, 3);
        std::string commitment = DrawCommitment::Commitment(sequence, kNonce);
        const QString shown = QString::fromStdString(commitment.substr(0, 16));
        QJsonArray catchUp = Batch({Reset(75, 1, shown)});
        for (int i = 0; i < 10; ++i)
            catchUp.append(Update(sequence[std::size_t(i)], i + 1, 1));
        if (tamper == QStringLiteral("called"))
            catchUp.append(Update(sequence[20], 11, 1)); // the 11th called is not the 11th drawn
        server_->SetCatchUp(catchUp);
        QVERIFY(Open(server_->Url(QStringLiteral("/en/"))));
        QVERIFY(b().WaitFor(QStringLiteral("document.getElementById('count').textContent==='%1'")
                                .arg(tamper == QStringLiteral("called") ? 11 : 10)));

        QString nonce = QString::fromLatin1(kNonce);
        if (tamper == QStringLiteral("swap"))
            std::swap(sequence[30], sequence[31]);
        if (tamper == QStringLiteral("twice"))
            sequence[40] = sequence[41];
        if (tamper == QStringLiteral("nonce"))
            nonce.chop(2);
        if (tamper == QStringLiteral("other")) {
            sequence = Shuffled(75, 4);
            commitment = DrawCommitment::Commitment(sequence, kNonce);
        }
        QJsonArray order;
        for (const int n : sequence)
            order.append(n);
        const QJsonObject reveal{{QStringLiteral("numberCount"), 75},
                                 {QStringLiteral("nonce"), nonce},
                                 {QStringLiteral("sequence"), order},
                                 {QStringLiteral("commitment"), QString::fromStdString(commitment)},
                                 {QStringLiteral("late"), late}};
        server_->SendCalls(Batch({Call(QStringLiteral("showReveal"), {reveal})}));
        QVERIFY(
            b().WaitFor(QStringLiteral("document.getElementById('verified').textContent!==''")));
        QCOMPARE(b().Text(QStringLiteral("#verified")),
                 says.contains(QStringLiteral("%1")) ? says.arg(shown) : says);
        // It stays through the next game, as the seal does, until the next reveal.
        server_->SendCalls(Batch({Reset(90, 1, QStringLiteral("1234")), Update(-1, 0, 1)}));
        QVERIFY(
            b().WaitFor(QStringLiteral("document.querySelectorAll('#board .cell').length===90")));
        QCOMPARE(b().Text(QStringLiteral("#verified")),
                 says.contains(QStringLiteral("%1")) ? says.arg(shown) : says);
    }

    // Whole games of the real game commands, with the real game log, through the real hall
    // server: the phone keeps each game's commitment (the digits its reset showed, the whole one
    // from its reveal) and seal, each with the time it was first seen, and lists them newest
    // first; the digits are the log's own "Game commitment" and "Game seal". A reload gives
    // nothing new. A phone that joins after a game takes that game's seal from the catch-up, once,
    // and follows the next game's end live.
    void sealsSeenAreKept() {
        QTemporaryDir data; // the program's data folder, where the game log goes
        QVERIFY(data.isValid());
        const QByteArray xdg = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        const auto restoreXdg = qScopeGuard([&] {
            if (xdg.isNull())
                qunsetenv("XDG_DATA_HOME");
            else
                qputenv("XDG_DATA_HOME", xdg);
        });
        QTemporaryDir root;
        QVERIFY(PageFolder(root));
        Settings settings = HallSettings();
        test::NullWindow window;
        PageFanOut pages;
        HallService service(settings, pages, window,
                            HallServer::Options{root.path(), HallLimits{}});
        service.Apply();
        QVERIFY(service.Server().Running());
        LogWriter log;
        log.OpenLog(nullptr);
        QVERIFY(log.IsOpen());
        OsRandomSource source;
        ProgramState state(source);
        state.AttachSettings(settings);
        BingoHelpers coupons;
        GameCommands commands(state, settings, coupons, window, pages, log);
        const auto draw = [&](int times) {
            for (int i = 0; i < times; ++i) {
                commands.DrawCommand();
                commands.OnDrawLockTick();
            }
        };
        // The 64 digits of each of the log's lines that begin so, in order.
        const auto logged = [&](const QString& prefix) {
            QFile file(QString::fromStdString(log.GetLogFilePath()));
            QStringList digits;
            if (!file.open(QIODevice::ReadOnly))
                return digits;
            const QRegularExpression line(prefix + QStringLiteral(": ([0-9a-f]{64})\\r?$"),
                                          QRegularExpression::MultilineOption);
            for (auto it = line.globalMatch(QString::fromUtf8(file.readAll())); it.hasNext();)
                digits << it.next().captured(1);
            return digits;
        };
        const auto sealShown = [&](const QString& seal) {
            return b().WaitFor(QStringLiteral("document.getElementById('seal').textContent===%1")
                                   .arg(Quoted(QStringLiteral("Seal of the last game: ") +
                                               seal.left(16))));
        };
        const auto now = [] { return QDateTime::currentMSecsSinceEpoch(); };
        // A game kept as the log has it, each part first seen within its step's times.
        const auto keptAs = [&](const QJsonValue& g, const QString& commitment, qint64 from,
                                qint64 to, const QString& whole, const QString& seal,
                                qint64 endFrom, qint64 endTo) {
            const auto within = [](const QJsonValue& at, qint64 a, qint64 z) {
                return at.isDouble() && qint64(at.toDouble()) >= a && qint64(at.toDouble()) <= z;
            };
            return g[QStringLiteral("c")].toString() == commitment.left(16) &&
                   within(g[QStringLiteral("ca")], from, to) &&
                   g[QStringLiteral("f")].toString() == whole &&
                   g[QStringLiteral("s")].toString() == seal.left(16) &&
                   (whole.isEmpty() || within(g[QStringLiteral("fa")], endFrom, endTo)) &&
                   (seal.isEmpty() || within(g[QStringLiteral("sa")], endFrom, endTo));
        };
        const QString url = QString::fromStdString(service.Server().Url()) + QStringLiteral("en/");
        QVERIFY(Open(url));
        QCOMPARE(SealsShown(), QJsonArray());
        QCOMPARE(b().Text(QStringLiteral("#seals-list")),
                 QStringLiteral("This phone has not seen any commitments or seals yet."));

        // Two games followed from their start to their seal.
        const qint64 t0 = now();
        commands.BeginNewGame();
        draw(3);
        QVERIFY(CountShown(3));
        const qint64 t1 = now();
        commands.BeginNewGame(); // the first game's reveal and seal, then the second game
        draw(2);
        QVERIFY(CountShown(2));
        const qint64 t2 = now();
        commands.EndGameForGood(); // as at the program's exit: the second game's reveal and seal
        QStringList commitments = logged(QStringLiteral("Game commitment"));
        QStringList seals = logged(QStringLiteral("Game seal"));
        QCOMPARE(commitments.size(), 2);
        QCOMPARE(seals.size(), 2);
        QVERIFY(sealShown(seals[1]));
        const qint64 t3 = now();
        QJsonArray kept = SealsKept();
        QCOMPARE(kept.size(), 2);
        QVERIFY(keptAs(kept[0], commitments[0], t0, t1, commitments[0], seals[0], t1, t2));
        QVERIFY(keptAs(kept[1], commitments[1], t1, t2, commitments[1], seals[1], t2, t3));
        QCOMPARE(SealsShown(), Listed(kept));

        // A reload is shown the last game and its seal again: its first times stay.
        const QString stored = SealsStored();
        QVERIFY(Reopen(url));
        QVERIFY(sealShown(seals[1]));
        QCOMPARE(SealsStored(), stored);
        QCOMPARE(SealsShown(), Listed(kept));

        // A third game; a phone that knows nothing joins it.
        commands.BeginNewGame();
        draw(1);
        QVERIFY(CountShown(1));
        commitments = logged(QStringLiteral("Game commitment"));
        QCOMPARE(commitments.size(), 3);
        b().Evaluate(QStringLiteral("localStorage.clear()"));
        const qint64 t4 = now();
        QVERIFY(Reopen(url));
        QVERIFY(CountShown(1));
        QVERIFY(sealShown(seals[1]));
        const qint64 t5 = now();
        kept = SealsKept();
        QCOMPARE(kept.size(), 2);
        // The game before, older than the one played, with its seal from the catch-up.
        QVERIFY(keptAs(kept[0], commitments[1], t4, t5, commitments[1], seals[1], t4, t5));
        QVERIFY(keptAs(kept[1], commitments[2], t4, t5, QString(), QString(), 0, 0));
        QCOMPARE(SealsShown(), Listed(kept));
        const QString joined = SealsStored();
        QVERIFY(Reopen(url));
        QVERIFY(sealShown(seals[1]));
        QCOMPARE(SealsStored(), joined);

        // The third game ends while the phone looks on.
        const qint64 t6 = now();
        commands.EndGameForGood();
        seals = logged(QStringLiteral("Game seal"));
        QCOMPARE(seals.size(), 3);
        QVERIFY(sealShown(seals[2]));
        const qint64 t7 = now();
        const QJsonValue before = kept[0];
        kept = SealsKept();
        QCOMPARE(kept.size(), 2);
        QCOMPARE(kept[0], before);
        QVERIFY(keptAs(kept[1], commitments[2], t4, t5, commitments[2], seals[2], t6, t7));
        QCOMPARE(SealsShown(), Listed(kept));
        settings.hall_server = 0;
        service.Apply();
    }

    // The seals the browser kept are checked on every load: damaged or foreign values are
    // dropped, a good game among them stays, and the page goes on; at most the newest 100 games
    // are kept. The catch-up's game (its commitment only) is added to what stays.
    void sealsStorageIsChecked_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QJsonArray>("kept"); // digits, oldest first, before the catch-up's game
        const QString whole = Digits(QStringLiteral("aaaa"), 1) + QString(48, QLatin1Char('7'));
        const QJsonObject good = KeptGame(Digits(QStringLiteral("aaaa"), 1), 1700000000000, whole,
                                          1700000001000, Digits(QStringLiteral("bbbb"), 1),
                                          1700000002000);
        const auto with = [&](const char* field, const QJsonValue& value) {
            QJsonObject g = good;
            if (value.isUndefined())
                g.remove(QLatin1String(field));
            else
                g[QLatin1String(field)] = value;
            return QJsonValue(g);
        };
        const auto text = [](const QJsonValue& v) {
            return QString::fromUtf8(v.isArray() ? QJsonDocument(v.toArray()).toJson()
                                                 : QJsonDocument(v.toObject()).toJson());
        };
        const QJsonArray goodDigits{QJsonArray{good[QStringLiteral("c")], whole,
                                               good[QStringLiteral("s")]}};
        QTest::newRow("not JSON") << QStringLiteral("{\"games\":[") << QJsonArray();
        QTest::newRow("a list") << QStringLiteral("[1,2]") << QJsonArray();
        QTest::newRow("a text") << QStringLiteral("\"zorvi\"") << QJsonArray();
        QTest::newRow("games not a list")
            << text(QJsonObject{{QStringLiteral("games"), good}}) << QJsonArray();
        const QJsonArray damaged{
            QJsonValue::Null,
            5,
            QStringLiteral("x"),
            QJsonArray{},
            QJsonObject{},
            with("c", QStringLiteral("<img src=x onerror=window.hit=1>")),
            with("c", QStringLiteral("AAAA000000000001")),
            with("c", Digits(QStringLiteral("aaaa"), 1) + QLatin1Char('0')),
            with("c", QString()), // the whole commitment without its digits
            with("ca", QStringLiteral("soon")),
            with("ca", 0),
            with("ca", QJsonValue::Undefined),
            with("f", QString(64, QLatin1Char('f'))), // not the commitment of those digits
            with("f", whole.left(63)),
            with("fa", 1.5),
            with("s", 1234),
            with("sa", -5),
            with("sa", 1e300),
            good,
            with("ca", qint64(1700000005000)), // the same game again: the first one counts
        };
        QTest::newRow("damaged games among a good one")
            << text(QJsonObject{{QStringLiteral("games"), damaged}}) << goodDigits;
        QJsonArray many;
        QJsonArray newest;
        for (int i = 0; i < 150; ++i) {
            const QJsonObject g = KeptGame(Digits(QStringLiteral("cccc"), i), 1700000000000 + i,
                                           QString(), 0, Digits(QStringLiteral("dddd"), i),
                                           1700000000500 + i);
            many.append(g);
            if (i >= 51) // with the catch-up's game, the newest 100
                newest.append(QJsonArray{g[QStringLiteral("c")], QString(), g[QStringLiteral("s")]});
        }
        QTest::newRow("more games than the bound")
            << text(QJsonObject{{QStringLiteral("games"), many}}) << newest;
    }
    void sealsStorageIsChecked() {
        QFETCH(QString, stored);
        QFETCH(QJsonArray, kept);
        const QString playing = Digits(QStringLiteral("c0de"), 0);
        server_->SetCatchUp(Batch({Reset(75, 1, playing), Update(9, 1, 1)}));
        const QString url = server_->Url(QStringLiteral("/en/"));
        QVERIFY(Open(url));
        QVERIFY(CountShown(1)); // this page has written what it saw before the storage is spoilt
        b().Evaluate(QStringLiteral("localStorage.setItem('zorvi.seals',%1)").arg(Quoted(stored)));
        QVERIFY(Reopen(url));
        QVERIFY(CountShown(1));
        kept.append(QJsonArray{playing, QString(), QString()});
        QCOMPARE(KeptDigits(SealsKept()), kept);
        QCOMPARE(SealsShown(), Listed(SealsKept()));
        QVERIFY(!b().Evaluate(QStringLiteral("!!window.hit")).toBool());
        QCOMPARE(b().Text(QStringLiteral("#mine-open")), QStringLiteral("My tickets"));
    }

    // The catch-up's seal without a reveal to name its game is the last finished game's, not
    // the one played: kept as a game of its own before it. Then more games than the bound, each
    // begun and sealed as the hall tells them: the newest 100 are kept and listed, newest
    // first; a reload changes nothing.
    void sealsAreBounded() {
        const auto game = [](int i) { return Digits(QStringLiteral("c0de"), i); };
        const auto seal = [](int i) { return Digits(QStringLiteral("5ea1"), i); };
        server_->SetCatchUp(Batch({Reset(75, 1, game(0)), Update(9, 1, 1), Seal(seal(0))}));
        const QString url = server_->Url(QStringLiteral("/en/"));
        QVERIFY(Open(url));
        QVERIFY(CountShown(1));
        QCOMPARE(KeptDigits(SealsKept()),
                 (QJsonArray{QJsonArray{QString(), QString(), seal(0)},
                             QJsonArray{game(0), QString(), QString()}}));
        for (int i = 1; i <= 105; ++i) {
            server_->SendCalls(Batch({Reset(75, 1, game(i))}));
            server_->SendCalls(Batch({Seal(seal(i))}));
        }
        QVERIFY(b().WaitFor(QStringLiteral("(localStorage.getItem('zorvi.seals')||'')"
                                           ".indexOf(%1)>=0")
                                .arg(Quoted(seal(105)))));
        QJsonArray want;
        for (int i = 6; i <= 105; ++i)
            want.append(QJsonArray{game(i), QString(), seal(i)});
        QCOMPARE(KeptDigits(SealsKept()), want);
        const QJsonArray shown = SealsShown();
        QCOMPARE(shown.size(), 100);
        QCOMPARE(shown, Listed(SealsKept()));
        QCOMPARE(shown.first().toArray().at(0).toArray().at(1).toString(), game(105));

        const QString stored = SealsStored();
        server_->SetCatchUp(Batch({Reset(75, 1, game(105)), Update(-1, 0, 1), Seal(seal(105))}));
        QVERIFY(Reopen(url));
        QVERIFY(b().WaitFor(
            QStringLiteral("document.getElementById('seal').textContent.indexOf(%1)>0")
                .arg(Quoted(seal(105)))));
        QCOMPARE(SealsStored(), stored);
    }

    // Six tickets on the phones of the hall, 5 x 5 and 90-number ones: every number inside the
    // screen's width, none cut, big enough to read; the alert inside the screen.
    void ticketsFitAPhone_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("numberCount");
        for (const int count : {75, 90}) {
            const QByteArray game = count == 75 ? " 75" : " 90";
            QTest::newRow("390x844" + game) << 390 << 844 << count;
            QTest::newRow("360x640" + game) << 360 << 640 << count;
        }
    }
    void ticketsFitAPhone() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, numberCount);
        QVERIFY(b().SetViewport(width, height, true));
        const std::uint32_t size = numberCount == 75 ? 25 : 15;
        const std::vector<std::uint8_t> series = Series(numberCount, kFirst + kStrip);
        for (int c = kFirst; c < kFirst + kStrip; ++c) {
            QJsonArray numbers;
            for (std::uint32_t p = 0; p < size; ++p)
                numbers.append(series[std::size_t(c - 1) * size + p]);
            server_->SetCoupon(
                c, 200,
                QJsonDocument(QJsonObject{{QStringLiteral("coupon"), c},
                                          {QStringLiteral("numberCount"), numberCount},
                                          {QStringLiteral("freeMiddle"), numberCount == 75},
                                          {QStringLiteral("numbers"), numbers}})
                    .toJson(QJsonDocument::Compact));
        }
        const std::vector<int> sequence = Shuffled(numberCount, 9);
        QJsonArray catchUp = Batch({Reset(numberCount, 1, QStringLiteral("0123456789abcdef"))});
        for (int i = 0; i < 30; ++i)
            catchUp.append(Update(sequence[std::size_t(i)], i + 1, 1));
        server_->SetCatchUp(catchUp);
        QVERIFY(Open(server_->Url(QStringLiteral("/en/"))));
        Enter(QStringLiteral("%1-%2").arg(kFirst).arg(kFirst + kStrip - 1));
        QVERIFY(TicketsShown(kStrip));
        b().Evaluate(QStringLiteral("document.getElementById('alarm-title').textContent='BINGO!';"
                                    "document.getElementById('alarm-text').textContent="
                                    "'Coupon 753, 754 \u2014 call it now!';"
                                    "document.getElementById('alarm').hidden=false;"));
        const QJsonValue faults = b().Evaluate(QStringLiteral(
            "(function(){var W=innerWidth,H=innerHeight,bad=[];"
            "var list=document.getElementById('mine-list');"
            "if(list.scrollWidth>list.clientWidth+1)bad.push('list wider than the screen');"
            "document.querySelectorAll('#mine-bar>*,#mine-form>*,#mine-tools>*,.tk,.tk-head>*,"
            ".tk-grid i,#alarm b,#alarm span').forEach(function(el,i){"
            "if(getComputedStyle(el).display==='none')return;"
            "var r=el.getBoundingClientRect(),n=el.className||el.id||el.tagName;"
            "if(r.left<-0.5||r.right>W+0.5)bad.push(n+'#'+i+' outside');"
            "if(el.closest('#alarm')&&(r.top<-0.5||r.bottom>H+0.5))bad.push(n+' outside');"
            "if(el.scrollWidth>el.clientWidth+1)bad.push(n+'#'+i+' text cut');"
            "if(el.textContent&&parseFloat(getComputedStyle(el).fontSize)<12)"
            "bad.push(n+'#'+i+' font '+getComputedStyle(el).fontSize);});"
            "return bad;})()"));
        QVERIFY2(faults.isArray(), "the measuring script failed");
        QVERIFY2(faults.toArray().isEmpty(),
                 qPrintable(QString::fromUtf8(
                     QJsonDocument(faults.toArray()).toJson(QJsonDocument::Compact))));
        const QString shots = qEnvironmentVariable("ZORVI_SERVED_SHOTS");
        if (!shots.isEmpty()) {
            b().Evaluate(QStringLiteral("document.getElementById('alarm').hidden=true"));
            QDir().mkpath(shots);
            QFile out(QStringLiteral("%1/tickets-%2x%3-%4.png")
                          .arg(shots)
                          .arg(width)
                          .arg(height)
                          .arg(numberCount));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(b().ScreenshotPng());
        }
    }
};

} // namespace zorvi::test

QTEST_GUILESS_MAIN(zorvi::test::TestPhoneTickets)

#include "TestPhoneTickets.moc"
