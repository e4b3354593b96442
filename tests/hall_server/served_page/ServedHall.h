#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "Settings.h"

// The real hall server as the served page's tests run it.
namespace zorvi::test {

// The served page's folder: the page in English.
inline bool PageFolder(const QTemporaryDir& root) {
    return QDir(root.path()).mkpath(QStringLiteral("en")) &&
           QFile::copy(QStringLiteral(ZORVI_PAGE_FILE),
                       root.filePath(QStringLiteral("en/public_screen.htm")));
}

// A hall server on 127.0.0.1 at a free port, the page in English without animation.
inline Settings HallSettings() {
    Settings settings{Settings::NoLoad{}};
    settings.language = 2;
    settings.disable_animation = 1;
    settings.hall_server = 1;
    settings.hall_server_address = "127.0.0.1";
    settings.hall_server_port = 0;
    return settings;
}

} // namespace zorvi::test
