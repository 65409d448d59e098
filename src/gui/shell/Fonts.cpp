/*
 * Registers Qt font substitutions for a fixed list of Chinese face names, but only for faces the
 * font database does not list. The serif-style faces map to Noto Serif CJK SC when it is
 * installed, otherwise to Noto Sans CJK SC. The others always map to the sans face.
 */
#include "shell/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace ld::gui::Fonts {

void install()
{
    const QStringList families = QFontDatabase::families();
    // The lookup ignores letter case, so a face installed as "simsun" counts as present for
    // "SimSun".
    auto have = [&](const QString &f) { return families.contains(f, Qt::CaseInsensitive); };
    const QString sans = QStringLiteral("Noto Sans CJK SC");
    const QString serif = QStringLiteral("Noto Serif CJK SC");
    const struct
    {
        const char *face;
        QString replacement;
    } map[] = {
        {"宋体", have(serif) ? serif : sans},
        {"新宋体", have(serif) ? serif : sans},
        {"SimSun", have(serif) ? serif : sans},
        {"幼圆", sans},
        {"微软雅黑", sans},
        {"Microsoft YaHei", sans},
        {"黑体", sans},
        {"楷体", have(serif) ? serif : sans},
        {"隶书", sans},
        {"仿宋", have(serif) ? serif : sans},
    };
    for (const auto &m : map) {
        const QString face = QString::fromUtf8(m.face);
        if (!have(face))
            QFont::insertSubstitution(face, m.replacement);
    }
}

} // namespace ld::gui::Fonts
