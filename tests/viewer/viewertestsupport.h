// What the viewer window tests share: settings that point a window at a loopback server and a
// local copy of their own, and a press of the load button that waits for its end.
#pragma once

#include "tests/common/testsupport.h"
#include "viewer/form1.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace kptest {

// Longest wait for a press to end; ctest's own limit for a test is above it.
constexpr int kLoadWaitMs = 60000;

// A window's settings: the FTP server at 127.0.0.1:port (a port with nothing listening when 0,
// so the download fails at once), the report copy at localFile, the given locale; no HTTPS
// download, no forecast's and no now source's (a test that wants one sets its own loopback address); the
// settings file and the history beside the copy (kpviewer.conf and history.sqlite, absent until written), no
// address for the Kp record, no file dialog (an export asks nothing and writes nothing), and no
// spread after a slot.
inline ViewerSettings viewerSettings(const QString& localFile, quint16 port = 0,
                                     const kp::FormatSettings& fs = englishFormat())
{
    ViewerSettings settings;
    settings.source.ftp.host = QStringLiteral("127.0.0.1");
    settings.source.ftp.port = port == 0 ? closedLoopbackPort() : port;
    settings.source.https.url.clear();
    settings.forecastSource = kp::DownloadSource{};
    settings.nowSources = kp::NowSources{};
    settings.localFile = localFile;
    settings.formatSettings = fs;
    settings.settingsFile = QFileInfo(localFile).dir().filePath(QStringLiteral("kpviewer.conf"));
    settings.historyPath = QFileInfo(localFile).dir().filePath(QStringLiteral("history.sqlite"));
    settings.historySource = kp::DownloadSource{};
    settings.saveFileName = [](QWidget*, const QString&, const QString&, const QString&, const QString&) {
        return QString();
    };
    settings.spreadSeconds = [] { return 0; };
    return settings;
}

// A window with these settings, shown and exposed.
inline std::unique_ptr<TForm1> shownForm(const ViewerSettings& settings)
{
    auto form = std::make_unique<TForm1>(settings);
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QApplication::processEvents();
    return form;
}

// Presses the load button and waits until the press has run to its end; false on time-out.
inline bool pressAndWait(TForm1& form)
{
    QSignalSpy finished(&form, &TForm1::loadFinished);
    form.Button1->click();
    const bool ended = finished.wait(kLoadWaitMs);
    QApplication::processEvents();
    return ended;
}

} // namespace kptest
