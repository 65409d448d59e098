// Plays the outside updater: tests copy it beside the program under the updater's name.
//
// It first takes the updater mutex and then writes its arguments, as a JSON array of strings, to
// "updater-args.json" beside itself; it holds the mutex until a file "updater-release" appears
// beside it, its folder goes away, or a minute has passed. With LUCKYDRAW_FAKE_UPDATER_NO_MUTEX set in its environment
// it takes no mutex and ends once the arguments are written.

#include "platform/NamedMutex.h"
#include "startup/AppInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QThread>

namespace {

// The program probes the mutex by taking it for an instant, so a first refusal may be its probe.
bool takeMutex(ld::NamedMutex &mutex)
{
    QElapsedTimer t;
    t.start();
    while (!mutex.create()) {
        if (t.elapsed() > 2000)
            return false;
        QThread::msleep(5);
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QDir here(QCoreApplication::applicationDirPath());

    ld::NamedMutex mutex(ld::AppInfo::UpdaterMutexName);
    const bool holds = !qEnvironmentVariableIsSet("LUCKYDRAW_FAKE_UPDATER_NO_MUTEX");
    if (holds && !takeMutex(mutex))
        return 3;

    QSaveFile record(here.filePath(QStringLiteral("updater-args.json")));
    if (!record.open(QIODevice::WriteOnly))
        return 2;
    record.write(QJsonDocument(QJsonArray::fromStringList(app.arguments().mid(1))).toJson());
    if (!record.commit())
        return 2;

    if (holds) {
        QElapsedTimer held;
        held.start();
        while (here.exists() && !QFileInfo::exists(here.filePath(QStringLiteral("updater-release")))
            && held.elapsed() < 60000)
            QThread::msleep(20);
    }
    return 0;
}
