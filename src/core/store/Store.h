#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <functional>

namespace ld {

/// The one database of the program ("win.mdb" beside the program), its one connection and its
/// one query object. Every window works through the store owned by the main window.
class Store
{
public:
    Store();
    ~Store();
    Store(const Store &) = delete;
    Store &operator=(const Store &) = delete;

    static QString workingFile();  ///< AppDir + "win.mdb"
    static QString templateFile(); ///< AppDir + "ini.mdb"

    /// True when `path` is an Access database (Jet or ACE engine): the "win.mdb" of the program's
    /// editions before this one, which this edition cannot read.
    static bool isAccessFile(const QString &path);
    /// What the operator is asked when the working file is such an Access database.
    static QString accessFileQuestion();
    /// Moves the working file out of the way, keeping it whole: it becomes "win-旧版.mdb" (or
    /// "win-旧版2.mdb", … when that name is taken) beside the program, so the next OpenDatabase
    /// starts from the template. Returns the new path, or an empty text with `error` saying why.
    static QString setAsideWorkingFile(QString *error = nullptr);

    /// Copies the template when the working file is missing, opens the working file and brings
    /// its schema up to date (the upgrade runs whatever the result of opening). Returns whether
    /// the connection was made; the caller tells the operator when it was not.
    bool OpenDatabase();
    /// Closes the connection; errors are ignored.
    void close();
    bool isOpen() const;

    /// Runs `sql` on the shared query: `execute` for statements without rows, otherwise as a
    /// query positioned on its first row (qry().isValid() is false when there is none).
    /// Any database error gives false and a file in the SQL log; nothing is shown.
    bool RunSql(const QString &sql, bool execute);

    /// Runs `work` as one transaction: begins, runs `work`, commits. Any failure (the begin or the
    /// commit refused, `work` returning false) rolls everything back, so the store holds all of it
    /// or none of it. Returns whether it was committed; on failure `error` (when given) says why.
    /// `work` uses the shared query; the transaction finishes it before committing.
    bool inTransaction(const std::function<bool()> &work, QString *error = nullptr);

    /// The shared query object, for reading rows after RunSql and for the parameterised saves.
    QSqlQuery &qry() { return m_qry; }
    QSqlDatabase database() const;

    /// Runs the schema upgrade steps (normally part of OpenDatabase).
    void upgradeSchema();

private:
    QString m_connectionName;
    QSqlQuery m_qry;
};

/// Runs `sql` on `query` with the rules of Store::RunSql.
bool RunSql(QSqlQuery &query, const QString &sql, bool execute);

} // namespace ld
