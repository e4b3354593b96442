// The operator window with the hall server on: its address on the window, a browser on the
// feed that sees the game, and a port in use told to the operator without harm.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>
#include <filesystem>
#include <memory>
#include <vector>

#include "CZorviApp.h"
#include "CZorviDlg.h"
#include "ControlIds.h"
#include "GuiSupport.h"
#include "HallServer.h"
#include "HallService.h"
#include "Random.h"
#include "Settings.h"
#include "TestFolders.h"

using namespace zorvi;
using test::ModalScript;

namespace {

// A port nobody listens on at the moment.
int FreePort() {
    // Listening on port 0 lets the system pick a free port; the probe closes when it goes out of
    // scope, so the port is only likely to stay free until the test uses it.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The program's hall server, beside the operator window.
HallServer& Hall(test::OperatorWindow& window) {
    return test::ProgramOf(window).Hall().Server();
}

} // namespace

class HallServerWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestFolders> folders_;
    // Built with a fixed seed and handed to every window a test starts.
    Random15 generator_{4242};
    // Picked afresh for each test in init.
    int port_ = 0;

    void HallOn(int port) {
        test::WriteSettings([port](Settings& s) {
            s.language = 2;
            s.public_screen = 0;
            s.enable_background_voice = 0;
            s.hall_server = 1;
            s.hall_server_port = port;
            s.hall_server_address = "127.0.0.1";
            s.phone_hand_marking = 1;
            s.free_middle = 1;
        });
    }

private slots:
    // Each test gets fresh folders and a new port, so settings and logs are written anew.
    void init() {
        folders_ = test::PlainGameFolders();
        port_ = FreePort();
        QVERIFY(port_ > 0);
    }
    void cleanup() { folders_.reset(); }

    void addressIsShownAndBrowsersGetTheGame() {
        HallOn(port_);
        ModalScript script;
        auto window = test::StartOperatorWindow(generator_, script);
        QVERIFY(Hall(window).Running());
        const QString url = QStringLiteral("http://127.0.0.1:%1/").arg(port_);
        // The label shows the connected screen count, none yet, and the join URL built from the
        // configured address and port.
        QCOMPARE(window->ControlText(Control::HallAddress),
                 QStringLiteral("Hall screens: 0 connected \u2014 ") + url);
        QVERIFY(window->ControlById(Control::HallAddress)->isVisible());
        // The players' window shows the same join code as the served pages.
        auto* screen = dynamic_cast<test::RecordingPlayersScreen*>(&window->PublicScreen());
        QVERIFY(screen);
        QCOMPARE(screen->joinUrl, url);
        QVERIFY(!screen->joinModules.isEmpty());

        QWebSocket feed;
        QJsonArray calls;
        QJsonValue tickets;
        // A frame may carry a list of page calls, appended in order, and a tickets value, of which
        // only the last one seen is kept.
        connect(&feed, &QWebSocket::textMessageReceived, [&](const QString& text) {
            const QJsonObject frame = QJsonDocument::fromJson(text.toUtf8()).object();
            for (const QJsonValue& call : frame.value("calls").toArray())
                calls.append(call);
            if (frame.contains(QStringLiteral("tickets")))
                tickets = frame.value("tickets");
        });
        feed.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port_)));
        QTRY_VERIFY_WITH_TIMEOUT(!calls.isEmpty(), 10000);
        // The first call is a reset with the number count 75.
        QCOMPARE(calls.first().toArray().at(0).toString(), QStringLiteral("reset"));
        QCOMPARE(calls.first().toArray().at(1).toInt(), 75);
        // The hall's rule for the players' own tickets comes with it.
        QTRY_COMPARE_WITH_TIMEOUT(tickets, QJsonValue(QJsonObject{{"handMarking", true}}), 5000);
        // The operator sees the screen come, and go.
        QTRY_COMPARE_WITH_TIMEOUT(window->ControlText(Control::HallAddress),
                                  QStringLiteral("Hall screens: 1 connected \u2014 ") + url, 3000);

        // A draw with Space reaches the browser as the page call it is.
        calls = QJsonArray();
        // The calls were cleared just above, so the checks below see only what this draw sends.
        test::EndDrawLock(*window);
        test::TapKey(*window, Qt::Key_Space);
        QCOMPARE(window->State().DrawnCount(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!calls.isEmpty(), 10000);
        // The draw arrives as updateMainScreen with the number drawn, a count of 1 and a row of 1.
        QCOMPARE(calls.last().toArray(),
                 (QJsonArray{"updateMainScreen", window->State().CurrentNumber(), 1, 1}));
        // The hall server's own record holds the same single number.
        QCOMPARE(Hall(window).Game().drawn, std::vector<int>{window->State().CurrentNumber()});
        // No modal message has come up so far.
        QVERIFY(script.Seen().isEmpty());

        // A phone looks a coupon up in the series the game is played with.
        QTcpSocket lookUp;
        // A plain HTTP request over a raw socket, so the test reads the response bytes as sent.
        lookUp.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port_));
        QVERIFY(lookUp.waitForConnected(5000));
        lookUp.write(QStringLiteral("GET /coupon/1 HTTP/1.1\r\nHost: 127.0.0.1:%1\r\n\r\n")
                         .arg(port_)
                         .toLatin1());
        QByteArray answer;
        // Reads until the text "]}" has arrived, taken here as the end of the JSON body.
        QTRY_VERIFY_WITH_TIMEOUT((answer += lookUp.readAll()).contains("]}"), 5000);
        QJsonArray expected;
        for (const int number : window->Coupons().GetCoupon(1).Numbers())
            expected.append(number);
        const QJsonObject body =
            QJsonDocument::fromJson(answer.mid(answer.indexOf("\r\n\r\n") + 4)).object();
        QCOMPARE(body.value("numbers").toArray(), expected);
        // True because HallOn turned free_middle on.
        QCOMPARE(body.value("freeMiddle"), QJsonValue(true));
        feed.close();
        // Closing the feed brings the count on the label back to 0.
        QTRY_COMPARE_WITH_TIMEOUT(window->ControlText(Control::HallAddress),
                                  QStringLiteral("Hall screens: 0 connected \u2014 ") + url, 3000);
    }

    // A guest past its share: the game log says the server refused, once.
    void refusalsAtTheBoundReachTheLog() {
        HallOn(port_);
        ModalScript script;
        auto window = test::StartOperatorWindow(generator_, script);
        // Opening five more connections than maxWaitingPerAddress from one address goes past the
        // server's share for it.
        const int share = Hall(window).Limits().maxWaitingPerAddress;
        std::vector<std::unique_ptr<QTcpSocket>> guests;
        for (int i = 0; i < share + 5; ++i) {
            guests.push_back(std::make_unique<QTcpSocket>());
            guests.back()->bind(QHostAddress(QStringLiteral("127.0.0.2")), 0);
            guests.back()->connectToHost(QHostAddress::LocalHost, quint16(port_));
        }
        // Joins the text of every file in the logs folder, so the note is found whatever file it
        // is written to.
        const auto log = [this] {
            std::string text;
            for (const auto& entry :
                 std::filesystem::directory_iterator(folders_->dataFolder() / "logs"))
                text += test::TestFolders::ReadFile(entry.path());
            return text;
        };
        // Waits for the limit note, which reports 0 screens refused followed by more text.
        QTRY_VERIFY_WITH_TIMEOUT(log().find(": Hall server at its limit: 0 screens refused, ") !=
                                     std::string::npos,
                                 5000);
        // Gives the server time to write a second note; the first and last find of the note must
        // then coincide, so it appears once.
        QTest::qWait(1500);
        const std::string text = log();
        const std::string note = "Hall server at its limit:";
        QCOMPARE(text.find(note), text.rfind(note));
        // The refusals leave the server running.
        QVERIFY(Hall(window).Running());
    }

    void portInUseIsToldAndTheGameGoesOn() {
        QTcpServer taken;
        // The port is taken before the window starts, so the hall server cannot listen on it.
        QVERIFY(taken.listen(QHostAddress::LocalHost, quint16(port_)));
        HallOn(port_);
        // The script answers the one expected message with Ok.
        ModalScript script({ModalScript::Answer::Ok});
        auto window = test::StartOperatorWindow(generator_, script);
        // Waits until the scripted answer has been used.
        QTRY_VERIFY_WITH_TIMEOUT(script.Done(), 10000);
        QCOMPARE(script.Seen().size(), 1);
        QVERIFY2(
            script.Seen().first().startsWith(
                QStringLiteral("The hall screens could not be started on port %1: ").arg(port_)),
            qPrintable(script.Seen().first()));
        // After the failure the server is off and nothing of it is shown: no address label, no
        // join URL on the players' screen.
        QVERIFY(!Hall(window).Running());
        QVERIFY(window->ControlText(Control::HallAddress).isEmpty());
        QVERIFY(!window->ControlById(Control::HallAddress)->isVisible());
        QVERIFY(
            dynamic_cast<test::RecordingPlayersScreen&>(window->PublicScreen()).joinUrl.isEmpty());
        // No message came beyond the scripted one.
        QVERIFY(!script.Unexpected());
    }

    // With the settings the test folders give, the hall server does not start and the label stays
    // empty.
    void offByDefault() {
        ModalScript script;
        auto window = test::StartOperatorWindow(generator_, script);
        QVERIFY(!Hall(window).Running());
        QVERIFY(window->ControlText(Control::HallAddress).isEmpty());
    }
};

QTEST_MAIN(HallServerWindowTest)
#include "HallServerWindowTest.moc"
