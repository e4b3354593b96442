#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <initializer_list>

// The page calls as the feed carries them, for the served page's tests.
namespace zorvi::test {

inline QJsonArray Call(const QString& name, const QJsonArray& args) {
    QJsonArray call{name};
    for (const QJsonValue& a : args)
        call.append(a);
    return call;
}

// A batch of calls. (Braces around one QJsonArray would copy it rather than nest it.)
inline QJsonArray Batch(std::initializer_list<QJsonArray> calls) {
    QJsonArray batch;
    for (const QJsonArray& c : calls)
        batch.append(c);
    return batch;
}

inline QJsonArray Reset(int count, int animationOff = 1, const QString& commitment = QString()) {
    return Call(QStringLiteral("reset"), {count, 0, animationOff, commitment});
}

inline QJsonArray Update(int current, int count, int row) {
    return Call(QStringLiteral("updateMainScreen"), {current, count, row});
}

// The last finished game's seal, its first digits.
inline QJsonArray Seal(const QString& digits) {
    return Call(QStringLiteral("showSeal"), {digits});
}

// A text as a JavaScript string literal.
inline QString Quoted(const QString& text) {
    return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact))
        .chopped(1)
        .mid(1);
}

} // namespace zorvi::test
