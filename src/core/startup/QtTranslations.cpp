/*
 * Installs Qt's Simplified Chinese catalogue from the first folder that has it, trying the shipped
 * translations folder before Qt's own.
 */
#include "startup/QtTranslations.h"

#include "platform/AppDir.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace ld::QtTranslations {

QString install()
{
    // Kept across calls: a repeated install removes and deletes the earlier translator before
    // installing the new one.
    static QTranslator *installed = nullptr;
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QStringList folders;
    const QString shipped = AppDir::findEntryNoCase(AppDir::path(), QStringLiteral("translations"));
    if (!shipped.isEmpty())
        folders << AppDir::path() + shipped;
    folders << QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString &folder : qAsConst(folders)) {
        // "qt_zh_CN" names the catalogues of the modules the program uses (base, multimedia).
        auto translator = std::make_unique<QTranslator>();
        // On a failed load the unique_ptr deletes the unused translator and the next folder is
        // tried.
        if (!translator->load(chinese, QStringLiteral("qt"), QStringLiteral("_"), folder))
            continue;
        if (installed) {
            QCoreApplication::removeTranslator(installed);
            delete installed;
        }
        installed = translator.release();
        QCoreApplication::installTranslator(installed);
        return folder;
    }
    return QString();
}

} // namespace ld::QtTranslations
