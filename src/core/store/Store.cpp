#include "store/Store.h"

#include "platform/AppDir.h"
#include "store/SqlLog.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>

namespace ld {

namespace {

struct UpgradeStep
{
    const char *probe;
    std::initializer_list<const char *> statements;
};

// Each step adds what an older file lacks; its probe fails exactly when the column is missing.
// SQLite adds one column per ALTER TABLE, so the third step is written as three statements.
const UpgradeStep kUpgradeSteps[] = {
    {"Select music1 from w_bingo",
        {"ALTER TABLE w_bingo add COLUMN music1 text(255)", "ALTER TABLE w_bingo add COLUMN music2 text(255)",
            "update w_bingo set music1='bk.wav',music2='ok.wav'"}},
    {"Select speed from w_bingo", {"ALTER TABLE w_bingo add COLUMN speed Long", "update w_bingo set speed=180"}},
    {"Select photosize from w_bingo",
        {"ALTER TABLE w_bingo add COLUMN photosize Long", "ALTER TABLE w_bingo add COLUMN photowidth long",
            "ALTER TABLE w_bingo add COLUMN photoheight long",
            "update w_bingo set photosize=0,photowidth=0,photoheight=0"}},
    {"Select showpicname from w_bingoclass",
        {"ALTER TABLE w_bingoclass add COLUMN showpicname Long", "update w_bingoclass set showpicname=1"}},
    {"Select Hidebtn from w_bingo", {"ALTER TABLE w_bingo add COLUMN Hidebtn Long", "update w_bingo set Hidebtn=0"}},
    {"Select Hidetitle from w_bingo",
        {"ALTER TABLE w_bingo add COLUMN Hidetitle Long", "ALTER TABLE w_bingo add COLUMN HideClass Long",
            "ALTER TABLE w_bingo add COLUMN HideClassName Long", "ALTER TABLE w_bingo add COLUMN Hidebingolist Long",
            "ALTER TABLE w_bingo add COLUMN rebingo Long",
            "update w_bingo set Hidetitle=0,HideClass=0,HideClassName=0,Hidebingolist=0,rebingo=0"}},
    {"Select listWidth from w_bingo",
        {"ALTER TABLE w_bingo add COLUMN listFont text(255)", "ALTER TABLE w_bingo add COLUMN listwidth Long",
            "update w_bingo set listwidth=136,listFont='134,幼圆,16777215,14,1,0,0,0'",
            "update w_bingoclass set totalnum=2"}},
    {"Select ClassNameFont from w_bingoClass",
        {"ALTER TABLE w_bingoClass add COLUMN ClassNamefont text(255)",
            "update w_bingoClass set ClassNamefont='134,幼圆,16777215,14,1,0,0,0'"}},
    // Winners who gave up their prize (absent from the hall) keep their row, marked 1.
    {"Select absent from w_rundetail",
        {"ALTER TABLE w_rundetail add COLUMN absent Long default 0", "update w_rundetail set absent=0"}},
};

// Opening reads nothing yet: a damaged file shows only when it is read, and a file that cannot
// be written (a read-only folder or file, another program holding it) only when the first winner
// is to be recorded. Both are found here, before the operator relies on the file; nothing is
// changed in it.
bool isUsable(QSqlDatabase &db)
{
    QSqlQuery q(db);
    // A file cut short reads its first page fine; every page is looked at.
    if (!q.exec(QStringLiteral("pragma quick_check")) || !q.next() || q.value(0).toString() != QLatin1String("ok"))
        return false;
    if (!q.exec(QStringLiteral("pragma user_version")) || !q.next())
        return false;
    const int version = q.value(0).toInt();
    q.finish();
    if (!q.exec(QStringLiteral("begin immediate")))
        return false;
    // Writing the same value touches the file's first page: it needs the rollback journal beside it.
    const bool writable = q.exec(QStringLiteral("pragma user_version=") + QString::number(version));
    q.exec(QStringLiteral("rollback"));
    return writable;
}

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("luckydraw-%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

bool RunSql(QSqlQuery &query, const QString &sql, bool execute)
{
    query.finish();
    // Without a connection nothing can run; fail the same way without asking the driver.
    const QSqlDriver *driver = query.driver();
    bool ok = driver && driver->isOpen() && query.exec(sql);
    if (ok && !execute)
        query.first();
    if (ok)
        return true;
    query.finish();
    SqlLog::write(sql);
    return false;
}

Store::Store()
    : m_connectionName(nextConnectionName())
{
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_qry = QSqlQuery(database());
}

Store::~Store()
{
    close();
    m_qry = QSqlQuery();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QString Store::workingFile()
{
    return AppDir::path() + QStringLiteral("win.mdb");
}

QString Store::templateFile()
{
    return AppDir::path() + QStringLiteral("ini.mdb");
}

bool Store::isAccessFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The first page of every Jet (Access 97 to 2003) and ACE (2007 on) file.
    const QByteArray head = file.read(19);
    return head.size() == 19 && head.startsWith(QByteArray("\x00\x01\x00\x00", 4))
        && (head.mid(4) == "Standard Jet DB" || head.mid(4) == "Standard ACE DB");
}

QString Store::accessFileQuestion()
{
    return QStringLiteral("程序文件夹中的数据库 win.mdb 是旧版澄野抽奖软件的 Access 数据库，本版本不能读取它。\r\r"
                          "选“是”：将它改名为“win-旧版.mdb”保留在程序文件夹中，然后用新的数据库启动"
                          "（旧版中的抽奖活动设置和抽奖结果不会带到新数据库中）。\r"
                          "选“否”：程序退出，文件保持原样。");
}

QString Store::setAsideWorkingFile(QString *error)
{
    const QString working = workingFile();
    for (int n = 1; n < 1000; ++n) {
        const QString target = AppDir::path() + QStringLiteral("win-旧版") + (n == 1 ? QString() : QString::number(n))
            + QStringLiteral(".mdb");
        if (QFileInfo::exists(target))
            continue;
        QFile file(working);
        if (file.rename(target))
            return target;
        if (error)
            *error = QStringLiteral("无法将“%1”改名为“%2”：%3")
                         .arg(QDir::toNativeSeparators(working), QDir::toNativeSeparators(target), file.errorString());
        return QString();
    }
    if (error)
        *error
            = QStringLiteral("无法将“%1”改名：程序文件夹中已有太多旧的数据库。").arg(QDir::toNativeSeparators(working));
    return QString();
}

QSqlDatabase Store::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

bool Store::isOpen() const
{
    return database().isOpen();
}

bool Store::OpenDatabase()
{
    const QString working = workingFile();
    // An empty working file holds nothing (a copy that broke off on a full disk leaves one):
    // it counts as missing, so the template takes its place.
    const QFileInfo workingInfo(working);
    if (workingInfo.isFile() && workingInfo.size() == 0)
        QFile::remove(working);
    if (!QFileInfo::exists(working)) {
        if (QFile::copy(templateFile(), working)) {
            // A template installed read-only must not give a read-only working file.
            QFile::setPermissions(working, QFile::permissions(working) | QFile::WriteOwner | QFile::ReadOwner);
        }
    }

    bool opened = false;
    // SQLite would create a missing file; only an existing working file counts.
    if (QFileInfo(working).isFile()) {
        QSqlDatabase db = database();
        db.setDatabaseName(working);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000"));
        if (db.open()) {
            opened = isUsable(db);
            if (!opened)
                db.close();
        }
    }
    m_qry = QSqlQuery(database());

    upgradeSchema();
    return opened;
}

void Store::upgradeSchema()
{
    for (const UpgradeStep &step : kUpgradeSteps) {
        if (RunSql(QString::fromUtf8(step.probe), false))
            continue;
        // A statement that fails is logged and skipped; the others of its step still run.
        const auto runStep = [this, &step] {
            for (const char *statement : step.statements)
                RunSql(QString::fromUtf8(statement), true);
            return true;
        };
        // A step is all or nothing: its probe looks at its first column only, so a step cut off
        // after that column (the program killed, the power gone) would never be completed.
        // Without a connection there is nothing to keep whole: every statement fails and is logged.
        if (isOpen())
            inTransaction(runStep);
        else
            runStep();
    }
    m_qry.finish();
}

bool Store::inTransaction(const std::function<bool()> &work, QString *error)
{
    QSqlDatabase db = database();
    const auto fail = [error](const QSqlError &why) {
        if (error)
            *error = why.text();
        return false;
    };
    m_qry.finish();
    if (!db.isOpen() || !db.transaction())
        return fail(db.lastError());
    if (!work()) {
        const QSqlError why = m_qry.lastError();
        m_qry.finish();
        db.rollback();
        return fail(why);
    }
    m_qry.finish();
    if (!db.commit()) {
        const QSqlError why = db.lastError();
        db.rollback();
        return fail(why);
    }
    return true;
}

void Store::close()
{
    m_qry.finish();
    QSqlDatabase db = database();
    if (db.isValid() && db.isOpen())
        db.close();
}

bool Store::RunSql(const QString &sql, bool execute)
{
    return ld::RunSql(m_qry, sql, execute);
}

} // namespace ld
