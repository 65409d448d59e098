/*
 * Maps the comparison key of each candidate to the first position holding it, so indexOf() is one
 * hash lookup. indexIn() scans a given list instead, keying each entry as it goes. Later
 * duplicates by key are never stored, so both report the earliest match.
 */
#include "photos/CandidateIndex.h"

namespace ld {

CandidateIndex::CandidateIndex(const QStringList &candidates)
    : m_size(int(candidates.size()))
{
    m_first.reserve(m_size);
    for (int i = 0; i < m_size; ++i) {
        const QString k = key(candidates.at(i));
        if (!m_first.contains(k))
            m_first.insert(k, i);
    }
}

int CandidateIndex::indexOf(const QString &path) const
{
    return m_first.value(key(path), -1);
}

QString CandidateIndex::key(const QString &path)
{
    // "C:\Photos\A.JPG" and "c:/photos/a.jpg" give the same key, since the key is case-folded and
    // all backslashes become slashes.
    QString k = path.toCaseFolded();
    k.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return k;
}

int CandidateIndex::indexIn(const QStringList &list, const QString &path)
{
    const QString k = key(path);
    for (int i = 0; i < list.size(); ++i) {
        if (key(list.at(i)) == k)
            return i;
    }
    return -1;
}

} // namespace ld
