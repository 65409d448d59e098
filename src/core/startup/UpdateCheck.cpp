#include "startup/UpdateCheck.h"

#include "platform/AppDir.h"
#include "platform/IniFile.h"
#include "platform/NamedMutex.h"
#include "platform/TextCodec.h"
#include "startup/AppInfo.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QThread>
#include <QUrl>

#include <memory>
#include <optional>

namespace ld {

namespace {

constexpr int MutexPollMs = 100;

QUrl versionUrl(const QString &host)
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setAuthority(host, QUrl::StrictMode);
    url.setPath(UpdateCheck::VersionPath);
    return url.isValid() && !url.host().isEmpty() ? url : QUrl();
}

/// The body of the version file, or nothing when the server could not be asked or did not answer
/// with success in time. Runs before any window exists, so it waits in a local event loop.
std::optional<QByteArray> fetchVersionFile(const QString &host)
{
    const QUrl url = versionUrl(host);
    if (url.isEmpty())
        return std::nullopt;

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setTransferTimeout(UpdateCheck::ReadTimeoutMs);
    // A moved file is not the version file: only a direct answer counts.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    // A version file is one short line. Anything much longer is not it (a page, a download sent in
    // error, a server that never stops sending): it is abandoned rather than read into memory.
    QObject::connect(
        reply.get(), &QNetworkReply::downloadProgress, reply.get(), [r = reply.get()](qint64 received, qint64 total) {
            if (received > UpdateCheck::MaxAnswerBytes || total > UpdateCheck::MaxAnswerBytes)
                r->abort();
        });
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
        return std::nullopt;
    // It may have come in one piece, before it could be abandoned.
    const QByteArray body = reply->read(UpdateCheck::MaxAnswerBytes + 1);
    if (body.size() > UpdateCheck::MaxAnswerBytes)
        return std::nullopt;
    return body;
}

/// Starts the updater without waiting for it. The version text came from the network, so it
/// travels as exactly one argument whatever blanks or quotes it holds.
bool startUpdater(const QString &program, const QString &latest, const QStringList &args)
{
    QProcess updater;
    updater.setProgram(program);
    updater.setWorkingDirectory(AppDir::path());
#ifdef Q_OS_WIN
    // The program's own arguments follow unquoted, as the updater has always received them.
    updater.setArguments({latest, AppInfo::Version});
    updater.setNativeArguments(args.join(QLatin1Char(' ')));
#else
    updater.setArguments(QStringList{latest, AppInfo::Version} + args);
#endif
    return updater.startDetached();
}

/// A starting process needs a moment before it holds its mutex: look again for a while.
bool updaterTookOver()
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (NamedMutex::isHeldElsewhere(AppInfo::UpdaterMutexName))
            return true;
        if (waited.elapsed() >= UpdateCheck::UpdaterGraceMs)
            return false;
        QThread::msleep(MutexPollMs);
    }
}

} // namespace

QString UpdateCheck::versionFromBody(const QByteArray &body)
{
    const QStringList lines = TextCodec::splitLines(TextCodec::decodeOperatorText(body));
    return lines.size() == 1 ? lines.first() : QString();
}

UpdateOutcome CheckForUpdate(IniFile &settings, const QStringList &args, const UpdateNotice &notice)
{
    using namespace UpdateCheck;

    QString latest;
    if (settings.value(Section, IgnoreKey, QStringLiteral("0")) != QLatin1String("0")) {
        // The start after a hand-over skips the check once, so a failed update cannot make
        // every start hand over again.
        latest = AppInfo::Version;
    } else {
        QString host = settings.value(Section, HostKey);
        if (host.isEmpty())
            host = AppInfo::UpdateHost;
        if (const auto body = fetchVersionFile(host))
            latest = versionFromBody(*body);
    }

    if (latest.isEmpty() || latest == AppInfo::Version) {
        settings.deleteKey(Section, IgnoreKey);
        return UpdateOutcome::StartNormally;
    }

    const QString updater = AppDir::path() + AppDir::toNative(settings.value(Section, UpdaterKey, DefaultUpdaterName));
    if (!QFileInfo(updater).isFile())
        return UpdateOutcome::End;

    if (startUpdater(updater, latest, args) && updaterTookOver()) {
        settings.setValue(Section, IgnoreKey, QStringLiteral("1"));
    } else if (notice) {
        notice(QStringLiteral("软件有新版本可用，请到澄野网站下载更新\r下载地址：") + AppInfo::WebAddress,
            QStringLiteral("更新提示"));
    }
    return UpdateOutcome::End;
}

} // namespace ld
