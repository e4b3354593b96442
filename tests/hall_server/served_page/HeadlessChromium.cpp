/*
 * Launches a headless chromium with a throwaway profile, finds its DevTools port and page socket,
 * then drives that page with JSON commands over a WebSocket. Start must succeed before anything
 * else: it fills process_ and devtools_, and every other call goes through Command. Command
 * returns an empty object while devtools_ is absent or unconnected. Otherwise it tags each call
 * with a rising id and spins the event loop until the socket handler has put the reply with that
 * id into answers_. Evaluate, WaitFor and the DOM helpers build script text on top of Command, and
 * Kill tears down the socket and then the whole process group.
 */
#include "HeadlessChromium.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

#include "ChromiumFlags.h"
#include "ServedPageCalls.h"

namespace zorvi::test {

namespace {

// Waits for a condition with the event loop running; false when the time runs out.
template <typename Done> bool Spin(Done done, int timeoutMs) {
    // The deadline covers the whole wait, not each poll; because the condition is checked before
    // the expiry test, a condition that is already true returns true even with a zero timeout.
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // qWait processes events while it sleeps, which is what lets socket messages and process
        // state changes arrive between polls, about 5 ms apart.
        QTest::qWait(5);
    }
    return true;
}

// A blocking GET for the DevTools HTTP endpoint that runs a local event loop until the reply
// finishes or five seconds pass.
QByteArray HttpGet(const QUrl& url) {
    QNetworkAccessManager manager;
    // The reply is owned here and is destroyed before the manager, since locals are destroyed in
    // reverse order.
    std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(url)));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    // Skipping exec when the reply has already finished avoids waiting for a signal that has
    // already fired.
    if (!reply->isFinished())
        loop.exec();
    // On timeout this gives an empty array rather than partial data, which the caller's JSON parse
    // turns into an empty target list.
    return reply->isFinished() ? reply->readAll() : QByteArray();
}

} // namespace

HeadlessChromium::HeadlessChromium() = default;

// Kill tolerates a null process_ and devtools_, so this also works on an object that was never
// started.
HeadlessChromium::~HeadlessChromium() {
    Kill();
}

bool HeadlessChromium::Start(QString* why) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    // isValid is false when the temporary profile folder could not be created.
    if (program.isEmpty() || !profile_.isValid()) {
        *why = QStringLiteral("no chromium, or no temporary folder");
        return false;
    }
    process_ = std::make_unique<QProcess>();
    // Chromium's stderr goes to the test's own stderr for diagnosis; stdout is discarded.
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_->setStandardOutputFile(QProcess::nullDevice());
    // Its own process group, so that Kill() takes the renderers along; and it dies with us.
    process_->setChildProcessModifier([] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    QStringList args = QuietChromiumFlags(profile_.path());
    // With --remote-debugging-port=0 the browser picks a free port, which is why the port is read
    // back from the profile below.
    args << QStringLiteral("--headless") << QStringLiteral("--remote-debugging-port=0")
         << QStringLiteral("--remote-allow-origins=*") << QStringLiteral("--disable-gpu")
         << QStringLiteral("--hide-scrollbars") << QStringLiteral("--window-size=1280,720")
         << QStringLiteral("about:blank");
    process_->start(program, args);
    // None of the failure paths stop the process; the destructor's Kill cleans it up.
    if (!process_->waitForStarted(10000)) {
        *why = QStringLiteral("chromium did not start");
        return false;
    }

    // The browser writes its DevTools port into the profile once it listens.
    QFile portFile(profile_.filePath(QStringLiteral("DevToolsActivePort")));
    int port = 0;
    Spin(
        [&] {
            // A browser that exits ends the wait at once; port stays 0 and the check below reports
            // it.
            if (process_->state() != QProcess::Running)
                return true;
            // The file does not exist until chromium listens, so a failed open just means try
            // again.
            if (!portFile.open(QIODevice::ReadOnly))
                return false;
            // A partly written or empty first line reads as 0, so the poll goes on until a
            // positive port appears.
            port = portFile.readLine().trimmed().toInt();
            portFile.close();
            return port > 0;
        },
        30000);
    if (port <= 0) {
        *why = QStringLiteral("chromium gave no DevTools port");
        return false;
    }

    QString pageSocket;
    Spin(
        [&] {
            const QJsonArray targets =
                QJsonDocument::fromJson(
                    HttpGet(QUrl(QStringLiteral("http://127.0.0.1:%1/json/list").arg(port))))
                    .array();
            // The last target of type page in the list wins, and only its webSocketDebuggerUrl is
            // kept.
            for (const QJsonValue& t : targets)
                if (t[QStringLiteral("type")].toString() == QStringLiteral("page"))
                    pageSocket = t[QStringLiteral("webSocketDebuggerUrl")].toString();
            return !pageSocket.isEmpty();
        },
        20000);
    if (pageSocket.isEmpty()) {
        *why = QStringLiteral("chromium showed no page");
        return false;
    }

    devtools_ = std::make_unique<QWebSocket>();
    // Only replies carrying an id are kept, because DevTools events have none; answers_ therefore
    // holds replies waiting for their Command.
    QObject::connect(devtools_.get(), &QWebSocket::textMessageReceived, [this](const QString& m) {
        const QJsonObject o = QJsonDocument::fromJson(m.toUtf8()).object();
        if (o.contains(QStringLiteral("id")))
            answers_.append(o);
    });
    devtools_->open(QUrl(pageSocket));
    if (!Spin([&] { return devtools_->state() == QAbstractSocket::ConnectedState; }, 10000)) {
        *why = QStringLiteral("no DevTools connection");
        return false;
    }
    return true;
}

void HeadlessChromium::Kill() {
    devtools_.reset();
    if (process_ && process_->state() != QProcess::NotRunning) {
        const qint64 pid = process_->processId();
        // The negative pid signals the whole process group made by setpgid in Start, so helper
        // processes die with the browser; process_->kill then lets QProcess see the exit.
        if (pid > 0)
            ::kill(-static_cast<pid_t>(pid), SIGKILL);
        process_->kill();
        // Waiting here reaps the child before process_ is destroyed.
        process_->waitForFinished(10000);
    }
    process_.reset();
}

QJsonObject HeadlessChromium::Command(const QString& method, const QJsonObject& params,
                                      int timeoutMs) {
    if (!devtools_ || devtools_->state() != QAbstractSocket::ConnectedState)
        return {};
    // Ids start at 1 and only rise for the object's life, so a late reply to an earlier timed-out
    // command never matches a later one.
    const int id = next_id_++;
    const QJsonObject call{{QStringLiteral("id"), id},
                           {QStringLiteral("method"), method},
                           {QStringLiteral("params"), params}};
    devtools_->sendTextMessage(
        QString::fromUtf8(QJsonDocument(call).toJson(QJsonDocument::Compact)));
    QJsonObject answer;
    // Replies for other ids stay in answers_ and the matching one is removed with takeAt; on
    // timeout answer stays empty, which callers treat as failure.
    Spin(
        [&] {
            for (qsizetype i = 0; i < answers_.size(); ++i) {
                if (answers_[i][QStringLiteral("id")].toInt() == id) {
                    answer = answers_.takeAt(i);
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return answer;
}

QJsonValue HeadlessChromium::Evaluate(const QString& expression) {
    const QJsonObject answer =
        Command(QStringLiteral("Runtime.evaluate"), {{QStringLiteral("expression"), expression},
                                                     {QStringLiteral("returnByValue"), true}});
    // Runtime.evaluate nests the value as result.result.value; a missing path yields an undefined
    // value, which becomes false, 0 or an empty string in the callers.
    return answer[QStringLiteral("result")][QStringLiteral("result")][QStringLiteral("value")];
}

bool HeadlessChromium::WaitFor(const QString& expression, int timeoutMs) {
    // Each poll is one Evaluate round trip; toBool turns any non-boolean result, such as a string
    // or number, into false.
    return Spin([&] { return Evaluate(expression).toBool(); }, timeoutMs);
}

QString HeadlessChromium::Text(const QString& selector) {
    // Quoted makes the selector a JavaScript string literal with escapes, so quotes in a selector
    // cannot break the script; no match gives ''.
    return Evaluate(QStringLiteral("(function(e){return e?e.textContent:'';})("
                                   "document.querySelector(%1))")
                        .arg(Quoted(selector)))
        .toString();
}

int HeadlessChromium::Count(const QString& selector) {
    return Evaluate(QStringLiteral("document.querySelectorAll(%1).length").arg(Quoted(selector)))
        .toInt();
}

bool HeadlessChromium::Shown(const QString& id) {
    // An id with no element makes the script throw, so the result is not a boolean and Shown
    // returns false.
    return Evaluate(QStringLiteral("!document.getElementById(%1).hidden").arg(Quoted(id))).toBool();
}

bool HeadlessChromium::Navigate(const QString& url) {
    const QJsonObject answer =
        Command(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), url}});
    // No result means the command failed or timed out.
    if (!answer.contains(QStringLiteral("result")))
        return false;
    // Serialising [url] and cutting off the brackets gives the url as a JavaScript string literal.
    // Requiring the address as well as readyState complete stops the wait from accepting the
    // previous page, e.g. about:blank, which is already complete.
    return WaitFor(QStringLiteral("document.readyState === 'complete' && location.href === ") +
                   QString::fromUtf8(QJsonDocument(QJsonArray{url}).toJson(QJsonDocument::Compact))
                       .chopped(1)
                       .mid(1));
}

bool HeadlessChromium::SetViewport(int width, int height, bool mobile) {
    const QJsonObject answer = Command(QStringLiteral("Emulation.setDeviceMetricsOverride"),
                                       {{QStringLiteral("width"), width},
                                        {QStringLiteral("height"), height},
                                        {QStringLiteral("deviceScaleFactor"), 1},
                                        {QStringLiteral("mobile"), mobile}});
    // Success means only that the command answered with a result.
    return answer.contains(QStringLiteral("result"));
}

QByteArray HeadlessChromium::ScreenshotPng() {
    const QJsonObject answer =
        Command(QStringLiteral("Page.captureScreenshot"), {{QStringLiteral("format"), "png"}});
    // The PNG arrives base64-encoded in result.data; an empty answer decodes to an empty array.
    return QByteArray::fromBase64(
        answer[QStringLiteral("result")][QStringLiteral("data")].toString().toLatin1());
}

} // namespace zorvi::test
