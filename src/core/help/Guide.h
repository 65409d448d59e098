#pragma once

#include <QList>
#include <QString>

class QTextDocument;

namespace ld {

/// The operator's guide that ships beside the program: a Markdown file with its pictures in the
/// folder "docs" of the program's folder.
namespace Guide {

/// Where the guide is expected: AppDir + "docs/guide.md" (each name matched without regard to
/// case, as for every file the program looks up). When it is missing, the expected path.
QString filePath();
/// True when filePath() names a readable file.
bool exists();

/// One entry of the guide's table of contents.
struct Heading
{
    int level = 0;     ///< 2 for a chapter, 3 for a section
    QString text;      ///< the heading as the reader sees it
    int position = -1; ///< where the heading starts in the rendered document
};

/// The chapters and sections of a rendered guide, in document order: headings of levels 2 and 3.
/// The level-1 heading is the guide's title and stays out of its own contents.
QList<Heading> outline(const QTextDocument &document);

} // namespace Guide

} // namespace ld
