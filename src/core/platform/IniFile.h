#pragma once

#include <QString>
#include <QStringList>

namespace ld {

/// A settings file read and written by the rules of Windows profile files: sections and keys
/// match without regard to case, the first occurrence counts, blanks around keys and values
/// are dropped, and one pair of quotes around a value is removed. Lines end in CR LF.
/// Every change is written through at once, keeping the rest of the file as it was.
class IniFile
{
public:
    IniFile() = default;
    explicit IniFile(const QString &path);

    /// (Re)reads the file; a missing or unreadable file reads as empty.
    void load(const QString &path);
    QString path() const { return m_path; }
    /// Takes the settings from `bytes` as the file would hold them (the path stays).
    void setContent(const QByteArray &bytes);

    QString value(const QString &section, const QString &key, const QString &defaultValue = QString()) const;
    int intValue(const QString &section, const QString &key, int defaultValue) const;
    bool contains(const QString &section, const QString &key) const;

    /// Sets the key and writes the file. Returns false when the file could not be written.
    bool setValue(const QString &section, const QString &key, const QString &value);
    /// Removes the key (if present) and writes the file.
    bool deleteKey(const QString &section, const QString &key);

    /// Reads an integer the way GetPrivateProfileInt does: leading digits, else the default.
    static int parseProfileInt(const QString &text, int defaultValue);

private:
    int findSection(const QString &section) const;
    int findKey(int sectionLine, const QString &key) const;
    bool save();

    QString m_path;
    QStringList m_lines;
    bool m_utf8 = false;
};

} // namespace ld
