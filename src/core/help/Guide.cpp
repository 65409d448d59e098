/*
 * Locates the operator guide by case-insensitive lookup under the program folder and builds its
 * table of contents from a rendered QTextDocument.
 */
#include "help/Guide.h"

#include "platform/AppDir.h"

#include <QFileInfo>
#include <QTextBlock>
#include <QTextDocument>

namespace ld::Guide {

namespace {
const QString kFolder = QStringLiteral("docs");
const QString kFile = QStringLiteral("guide.md");
} // namespace

QString filePath()
{
    const QString app = AppDir::path();
    QString folder = AppDir::findEntryNoCase(app, kFolder);
    if (folder.isEmpty())
        return app + kFolder + QLatin1Char('/') + kFile;
    folder = app + folder + QLatin1Char('/');
    const QString file = AppDir::findEntryNoCase(folder, kFile);
    return folder + (file.isEmpty() ? kFile : file);
}

bool exists()
{
    const QFileInfo info(filePath());
    return info.isFile() && info.isReadable();
}

QList<Heading> outline(const QTextDocument &document)
{
    QList<Heading> headings;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        // Ordinary blocks report level 0 and the title is level 1, so both are skipped.
        if (level < 2 || level > 3)
            continue;
        const QString text = block.text().trimmed();
        // Headings with no visible text are skipped so the contents list has no blank entries.
        if (!text.isEmpty())
            headings.append({level, text, block.position()});
    }
    return headings;
}

} // namespace ld::Guide
