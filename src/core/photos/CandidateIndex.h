#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace ld {

/// Finds entries of the candidate list by path. Paths compare without regard to letter case,
/// and a backslash equals a slash, since stored folders come from Windows installations.
class CandidateIndex
{
public:
    CandidateIndex() = default;
    explicit CandidateIndex(const QStringList &candidates);

    /// The first position whose entry equals `path`, or -1.
    int indexOf(const QString &path) const;
    bool contains(const QString &path) const { return indexOf(path) >= 0; }
    int size() const { return m_size; }

    /// The comparison key of a path.
    static QString key(const QString &path);
    /// True when both texts name the same path by the rule above.
    static bool same(const QString &a, const QString &b) { return key(a) == key(b); }
    /// The first entry of `list` equal to `path` by the rule above, or -1.
    static int indexIn(const QStringList &list, const QString &path);

private:
    QHash<QString, int> m_first;
    int m_size = 0;
};

} // namespace ld
