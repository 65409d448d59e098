#pragma once

// Finding the controls of a window by their object names, as the window tests drive them.

#include <QObject>
#include <QString>
#include <QtGlobal>

namespace ld::test {

/// The child of `root` named `name`, of class W. A control that is not there ends the test at
/// once, naming it: every later step would only fail for the same reason.
template <class W>
W *child(const QObject *root, const QString &name)
{
    W *found = root ? root->findChild<W *>(name) : nullptr;
    if (!found)
        qFatal("no %s named \"%s\" in %s", W::staticMetaObject.className(), qPrintable(name),
            root ? root->metaObject()->className() : "(no window)");
    return found;
}

template <class W>
W *child(const QObject *root, const char *name)
{
    return child<W>(root, QString::fromLatin1(name));
}

} // namespace ld::test
