// Draws the pictures of the program's windows.
//
//   artwork OUTPUT_DIR
//
// Everything is painted here from shapes and text, so the pictures are the program's own.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <cstdio>

namespace {

QPainterPath starPath(QPointF c, qreal outer, qreal inner, int points = 5)
{
    QPainterPath p;
    for (int i = 0; i < points * 2; ++i) {
        const qreal r = (i % 2) ? inner : outer;
        const qreal a = -M_PI / 2 + i * M_PI / points;
        const QPointF pt(c.x() + r * qCos(a), c.y() + r * qSin(a));
        if (i == 0)
            p.moveTo(pt);
        else
            p.lineTo(pt);
    }
    p.closeSubpath();
    return p;
}

QFont cjkFont(int pixelSize, bool bold)
{
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// The About window's picture: a red envelope with a gold star and the maker's mark.
QImage aboutPicture()
{
    QImage img(236, 262, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient red(0, 0, 0, img.height());
    red.setColorAt(0, QColor(0xE5, 0x2D, 0x27));
    red.setColorAt(1, QColor(0xB3, 0x12, 0x17));
    p.setBrush(red);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(8, 8, 220, 246), 22, 22);
    // The flap.
    QPainterPath flap;
    flap.moveTo(8, 40);
    flap.quadTo(118, 130, 228, 40);
    flap.lineTo(228, 30);
    flap.quadTo(228, 8, 206, 8);
    flap.lineTo(30, 8);
    flap.quadTo(8, 8, 8, 30);
    flap.closeSubpath();
    p.setBrush(QColor(0xF0, 0x4B, 0x3A));
    p.drawPath(flap);
    // The gold seal with a star.
    QRadialGradient gold(QPointF(118, 98), 44);
    gold.setColorAt(0, QColor(0xFF, 0xE8, 0x8A));
    gold.setColorAt(1, QColor(0xE8, 0xA8, 0x1E));
    p.setBrush(gold);
    p.drawEllipse(QPointF(118, 98), 40, 40);
    p.setBrush(QColor(0xC6, 0x28, 0x22));
    p.drawPath(starPath(QPointF(118, 100), 26, 11));
    // The maker's mark.
    p.setPen(QColor(0xFF, 0xE0, 0x7A));
    p.setFont(cjkFont(52, true));
    p.drawText(QRectF(8, 140, 220, 64), Qt::AlignCenter, QStringLiteral("澄野"));
    p.setFont(cjkFont(24, false));
    p.drawText(QRectF(8, 202, 220, 34), Qt::AlignCenter, QStringLiteral("照片抽奖"));
    return img;
}

bool save(const QImage &img, const QString &dir, const QString &name)
{
    const QString path = QDir(dir).filePath(name);
    if (!img.save(path)) {
        std::fprintf(stderr, "artwork: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (app.arguments().size() < 2) {
        std::fprintf(stderr, "usage: artwork OUTPUT_DIR\n");
        return 2;
    }
    const QString out = app.arguments().at(1);
    QDir().mkpath(out);
    bool ok = true;
    ok &= save(aboutPicture(), out, QStringLiteral("about.png"));
    return ok ? 0 : 1;
}
