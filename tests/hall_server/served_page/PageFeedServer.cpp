/*
 * Acts as a scripted hall server on one QTcpServer. Each connection is buffered in pending_ until
 * its HTTP head ends, and then Answer does one of three things: it upgrades the connection to a
 * WebSocket and moves it to browsers_, answers a coupon look-up from coupons_, or serves the page
 * file and closes. Browsers only receive: Push writes unmasked text frames, and the heartbeat,
 * SendCalls and SendRaw send one frame to every live browser. requests_, connections_ and
 * coupon_asks_ record what was asked, so tests can check it.
 */
#include "PageFeedServer.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>

namespace zorvi::test {

namespace {

QByteArray Json(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Lines are split on \n and trimmed, which drops the trailing \r; only the header's own name is
// lowercased, so name must be passed in lowercase; an absent header gives empty.
QByteArray Header(const QByteArray& head, const QByteArray& name) {
    for (const QByteArray& line : head.split('\n')) {
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

} // namespace

PageFeedServer::PageFeedServer(QString pageFile) : page_file_(std::move(pageFile)) {
    connect(&server_, &QTcpServer::newConnection, this, &PageFeedServer::OnConnection);
    heartbeat_.setInterval(1000);
    // silent_ suppresses beats without closing any socket.
    connect(&heartbeat_, &QTimer::timeout, this, [this] {
        if (silent_)
            return;
        const QByteArray beat =
            Json({{QStringLiteral("heartbeat"), QDateTime::currentMSecsSinceEpoch()}});
        // A QPointer goes null once its socket is deleted after disconnecting, so null entries are
        // skipped rather than removed.
        for (const auto& b : browsers_)
            if (b)
                Push(b, beat);
    });
}

PageFeedServer::~PageFeedServer() {
    Stop();
}

bool PageFeedServer::Start(quint16 port) {
    if (!server_.listen(QHostAddress::LocalHost, port))
        return false;
    // With port 0 the system picks one, and serverPort gives the real number for Url.
    port_ = server_.serverPort();
    heartbeat_.start();
    return true;
}

void PageFeedServer::Stop() {
    heartbeat_.stop();
    server_.close();
    // The keys are copied first because abort can emit disconnected, whose handler removes the
    // socket from pending_ during the loop.
    const auto sockets = pending_.keys();
    for (QTcpSocket* s : sockets)
        s->abort();
    for (const auto& b : browsers_)
        if (b)
            b->abort();
    browsers_.clear();
}

QString PageFeedServer::Url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path);
}

int PageFeedServer::Browsers() const {
    int n = 0;
    for (const auto& b : browsers_)
        if (b && b->state() == QAbstractSocket::ConnectedState)
            ++n;
    return n;
}

void PageFeedServer::SendCalls(const QJsonArray& calls) {
    SendRaw(Json({{QStringLiteral("calls"), calls},
                  {QStringLiteral("t"), QDateTime::currentMSecsSinceEpoch()}}));
}

void PageFeedServer::SendRaw(const QByteArray& text) {
    for (const auto& b : browsers_)
        if (b)
            Push(b, text);
}

void PageFeedServer::OnConnection() {
    // Drains the whole queue, since one newConnection signal can stand for several connections.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        ++connections_;
        pending_.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            pending_.remove(socket);
            socket->deleteLater();
        });
    }
}

void PageFeedServer::OnReadable(QTcpSocket* socket) {
    auto it = pending_.find(socket);
    if (it == pending_.end()) {
        socket->readAll(); // a browser's frames are never acted on
        return;
    }
    it->append(socket->readAll());
    // Only the head is used; anything after the blank line is ignored.
    const int end = it->indexOf("\r\n\r\n");
    if (end < 0) {
        // A head that passes 16 KiB without ending is cut off rather than buffered without bound.
        if (it->size() > 16384)
            socket->abort();
        return;
    }
    const QByteArray head = it->left(end);
    // Leaving pending_ marks the socket as answered, so later data takes the discard branch above.
    pending_.erase(it);
    Answer(socket, head);
}

void PageFeedServer::Answer(QTcpSocket* socket, const QByteArray& head) {
    // A line like GET /en/ HTTP/1.1 splits into method, path and version; a malformed line gives
    // an empty path, which matches nothing and gets 404.
    const QList<QByteArray> request = head.left(head.indexOf("\r\n")).split(' ');
    const QString path = request.size() >= 2 ? QString::fromLatin1(request[1]) : QString();
    requests_ << path;
    if (request.value(0) == "GET" && path == QStringLiteral("/ws") &&
        Header(head, "upgrade").toLower() == "websocket") {
        // The accept value is base64 of SHA-1 over the client key joined with the fixed GUID of
        // RFC 6455.
        const QByteArray accept =
            QCryptographicHash::hash(Header(head, "sec-websocket-key") +
                                         "258EAFA5-E914-47DA-95CA-C5AB0DC85B11",
                                     QCryptographicHash::Sha1)
                .toBase64();
        socket->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n"
                      "Connection: Upgrade\r\nSec-WebSocket-Accept: " +
                      accept + "\r\n\r\n");
        browsers_ << QPointer<QTcpSocket>(socket);
        // The catch-up batch always goes first; join and tickets follow only once they have been
        // set away from Undefined.
        Push(socket, Json({{QStringLiteral("calls"), catch_up_},
                           {QStringLiteral("t"), QDateTime::currentMSecsSinceEpoch()}}));
        if (!join_.isUndefined())
            Push(socket, Json({{QStringLiteral("join"), join_}}));
        if (!tickets_.isUndefined())
            Push(socket, Json({{QStringLiteral("tickets"), tickets_}}));
        return;
    }
    static const QRegularExpression lookUp(QStringLiteral("^/coupon/([1-9][0-9]{0,5})$"));
    if (const auto coupon = lookUp.match(path); coupon.hasMatch()) {
        const int n = coupon.captured(1).toInt();
        // Every ask is counted, so with busyFirst ask 1 gets 429 and ask 2 gets the table's
        // answer.
        const int asks = ++coupon_asks_[n];
        // The pattern limits n to 1..999999, so toInt cannot overflow; a coupon not in the table
        // gets 404 not-in-series.
        const Coupon answer = coupons_.value(n, Coupon{404, R"({"error":"not-in-series"})"});
        const bool busy = answer.busyFirst && asks == 1;
        const int status = busy ? 429 : answer.status;
        const QByteArray body = busy ? QByteArray(R"({"error":"too-many"})") : answer.body;
        socket->write("HTTP/1.1 " + QByteArray::number(status) +
                      " Answer\r\nContent-Type: application/json\r\nCache-Control: no-store\r\n" +
                      (busy ? "Retry-After: 1\r\n" : "") + "Connection: close\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
        return;
    }
    // This matches /fi/, /se/ and /en/, each with or without public_screen.htm, e.g.
    // /se/public_screen.htm.
    static const QRegularExpression page(QStringLiteral("^/(fi|se|en)/(public_screen\\.htm)?$"));
    const auto match = page.match(path);
    // One page for every language: it reads its language from the address.
    QFile file(match.hasMatch() ? page_file_ : QString());
    if (request.value(0) == "GET" && match.hasMatch() && file.open(QIODevice::ReadOnly)) {
        const QByteArray body = file.readAll();
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                      "Cache-Control: no-store\r\nConnection: close\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\n\r\n" + body);
    } else {
        socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    }
    // Every answer except the upgrade closes; disconnectFromHost waits for the written bytes to go
    // out first.
    socket->disconnectFromHost();
}

void PageFeedServer::SetCoupon(int n, int status, const QByteArray& body, bool busyFirst) {
    coupons_.insert(n, Coupon{status, body, busyFirst});
}

void PageFeedServer::Push(QTcpSocket* socket, const QByteArray& text) {
    // Sockets that are not connected, whether not yet or no longer, are skipped silently.
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    QByteArray frame;
    // 0x81 is FIN plus the text opcode; server frames go unmasked, so no mask bit or key follows.
    frame.append(char(0x81)); // one whole text frame
    const qint64 n = text.size();
    // A length under 126 fits in the byte itself; up to 65535 it takes 126 plus two big-endian
    // bytes, e.g. 300 gives 126, 0x01, 0x2C; anything larger takes 127 plus eight bytes.
    if (n < 126) {
        frame.append(char(n));
    } else if (n < 65536) {
        frame.append(char(126));
        frame.append(char(n >> 8));
        frame.append(char(n & 0xff));
    } else {
        frame.append(char(127));
        for (int shift = 56; shift >= 0; shift -= 8)
            frame.append(char((n >> shift) & 0xff));
    }
    socket->write(frame + text);
}

} // namespace zorvi::test
