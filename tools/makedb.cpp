// Builds a fresh SQLite database from SQL scripts: the template "ini.mdb" that ships beside
// the program is made this way at build time.
//
//   makedb OUTPUT SCRIPT...

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <cstdio>

// Splits script text into statements at semicolons outside single-quoted strings, trimming each
// one and dropping empty ones. Blank lines and lines starting with "--" are skipped only outside a
// string; a "--" after code on the same line is kept. A doubled quote toggles twice, so it stays
// inside the string. For example, INSERT INTO t VALUES('a;b'); gives one statement.
static QStringList statementsOf(const QString &script)
{
    QStringList out;
    QString current;
    bool inString = false;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (const QString &rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (!inString && (line.startsWith(QLatin1String("--")) || line.isEmpty()))
            continue;
        for (QChar c : rawLine) {
            if (c == QLatin1Char('\''))
                inString = !inString;
            if (c == QLatin1Char(';') && !inString) {
                if (!current.trimmed().isEmpty())
                    out << current.trimmed();
                current.clear();
            } else {
                current += c;
            }
        }
        // The newline keeps multi-line statements on separate lines; text left after the last
        // semicolon is still returned.
        current += QLatin1Char('\n');
    }
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: makedb OUTPUT SCRIPT...\n");
        return 2;
    }
    const QString output = args.at(1);
    // The database is built in OUTPUT.part and renamed into place only on success, so a failed run
    // leaves no partial OUTPUT.
    const QString temp = output + QStringLiteral(".part");
    QFile::remove(temp);
    int rc = 0;
    {
        // A named connection lets removeDatabase drop it. The inner block destroys db and q before
        // that call, which Qt requires.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("makedb"));
        db.setDatabaseName(temp);
        if (!db.open()) {
            std::fprintf(stderr, "makedb: cannot create %s\n", qPrintable(temp));
            return 1;
        }
        QSqlQuery q(db);
        // One transaction covers all the scripts and is committed only if every statement ran.
        db.transaction();
        for (int i = 2; i < args.size() && rc == 0; ++i) {
            QFile f(args.at(i));
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "makedb: cannot read %s\n", qPrintable(args.at(i)));
                rc = 1;
                break;
            }
            const QStringList statements = statementsOf(QString::fromUtf8(f.readAll()));
            for (const QString &s : statements) {
                if (!q.exec(s)) {
                    std::fprintf(stderr, "makedb: %s\n  in: %s\n", qPrintable(q.lastError().text()), qPrintable(s));
                    rc = 1;
                    break;
                }
            }
        }
        if (rc == 0)
            db.commit();
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("makedb"));
    if (rc != 0) {
        QFile::remove(temp);
        return rc;
    }
    // QFile::rename does not replace an existing file, so the old output is removed first.
    QFile::remove(output);
    return QFile::rename(temp, output) ? 0 : 1;
}
