#include "TestSupport.h"

#include "AppDir.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

namespace ld::test {

TempAppDir::TempAppDir(bool withTemplate)
{
    AppDir::set(m_dir.path());
    if (withTemplate)
        QFile::copy(builtAppDir() + QStringLiteral("/ini.mdb"), path() + QStringLiteral("ini.mdb"));
}

TempAppDir::~TempAppDir() = default;

QString TempAppDir::path() const
{
    return m_dir.path() + QLatin1Char('/');
}

MockClock::MockClock(const QDateTime &start)
    : m_now(start)
{
    Clock::setInstance(this);
}

MockClock::~MockClock()
{
    Clock::setInstance(nullptr);
}

QString builtAppDir()
{
    return QStringLiteral(LUCKYDRAW_BUILT_APP_DIR);
}

QString testDataDir()
{
    return QStringLiteral(LUCKYDRAW_TEST_DATA_DIR);
}

QString testToolsDir()
{
    return QStringLiteral(LUCKYDRAW_TEST_TOOLS_DIR);
}

bool makeDatabase(const QString &path, const QString &sqlScript)
{
    const QString name = QUuid::createUuid().toString();
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery q(db);
        QString script = sqlScript;
        script.remove(QRegularExpression(QStringLiteral("^\\s*--[^\\n]*\\n"), QRegularExpression::MultilineOption));
        const QStringList statements = script.split(QRegularExpression(QStringLiteral(";\\s*\\n")));
        for (const QString &s : statements) {
            const QString t = s.trimmed();
            if (ok && !t.isEmpty())
                ok = q.exec(t);
        }
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace ld::test
