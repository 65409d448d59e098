#include "photos/SamplePhotos.h"

#include "platform/AppDir.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace ld::SamplePhotos {

const QStringList &fileNames()
{
    static const QStringList names{
        QStringLiteral("Kelvane.jpg"),
        QStringLiteral("Baby.jpg"),
        QStringLiteral("TESK.jpg"),
        QStringLiteral("ROVENA.jpg"),
        QStringLiteral("李工.jpg"),
        QStringLiteral("小猫.jpg"),
        QStringLiteral("王总.jpg"),
        QStringLiteral("赵经理.jpg"),
        QStringLiteral("财务部.jpg"),
        QStringLiteral("客服一组.jpg"),
        QStringLiteral("市场部.jpg"),
        QStringLiteral("行政部.jpg"),
    };
    return names;
}

QString folder()
{
    return AppDir::path() + QStringLiteral("testimg/");
}

namespace {
bool sameContent(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.size() == data.size() && f.open(QIODevice::ReadOnly) && f.readAll() == data;
}
} // namespace

bool write(const QList<QByteArray> &jpegData)
{
    if (jpegData.size() != Count)
        return false;
    const QString dir = folder();
    if (!QDir().mkpath(dir))
        return false;
    bool ok = true;
    for (int i = 0; i < Count; ++i) {
        if (jpegData.at(i).isEmpty()) {
            ok = false; // never trade a photo for an empty file
            continue;
        }
        // On a case-sensitive file system "KELVANE.JPG" and "Kelvane.jpg" would both be candidates.
        QString name = AppDir::findEntryNoCase(dir, fileNames().at(i));
        if (name.isEmpty())
            name = fileNames().at(i);
        const QString path = dir + name;
        // This runs at every press: leave a file that already holds the photo alone.
        if (sameContent(path, jpegData.at(i)))
            continue;
        // A photo loader may be reading the folder while the draw rolls: replace each file whole.
        QSaveFile out(path);
        ok = out.open(QIODevice::WriteOnly) && out.write(jpegData.at(i)) == jpegData.at(i).size() && out.commit() && ok;
    }
    return ok;
}

} // namespace ld::SamplePhotos
