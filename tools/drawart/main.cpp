// Draws the pictures of the draw window and the sample photos.
//
//   drawart RESOURCE_DIR APP_DIR
//
// RESOURCE_DIR receives what is compiled into the program: the sample photos (in "testimg/") and the
// Start/Stop button faces. APP_DIR receives what ships beside the program: the sample photos (in
// "testimg/"), the default background "bkimg.jpg" and the picture for undecodable photos "errimg.jpg".
//
// Everything is painted here from shapes and text, so the pictures are the program's own. The random
// sprinkles use fixed seeds: the same build always draws the same pictures.

#include "Painting.h"
#include "SamplePhotos.h"
#include "Stage.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

using namespace drawart;

namespace {

bool save(const QImage &img, const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const bool jpeg = path.endsWith(QLatin1String(".jpg"));
    const QImage out = jpeg ? img.convertToFormat(QImage::Format_RGB32) : img;
    if (!out.save(path, jpeg ? "JPG" : "PNG", jpeg ? 90 : -1)) {
        std::fprintf(stderr, "drawart: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    paint::useOffscreenPlatform();
    QGuiApplication app(argc, argv);
    if (app.arguments().size() < 3) {
        std::fprintf(stderr, "usage: drawart RESOURCE_DIR APP_DIR\n");
        return 2;
    }
    const QString res = app.arguments().at(1) + QLatin1Char('/');
    const QString appDir = app.arguments().at(2) + QLatin1Char('/');
    bool ok = true;
    for (const Sample &s : samplePhotos()) {
        const QString file = QStringLiteral("testimg/") + s.name + QStringLiteral(".jpg");
        ok &= save(s.image, res + file);
        ok &= save(s.image, appDir + file);
    }
    ok &= save(background(), appDir + QStringLiteral("bkimg.jpg"));
    ok &= save(errorPicture(), appDir + QStringLiteral("errimg.jpg"));
    const struct
    {
        Face face;
        const char *name;
    } faces[] = {{Face::Normal, "btnstart"}, {Face::Hover, "btnstart_hover"}, {Face::Pressed, "btnstart_down"}};
    for (const auto &f : faces) {
        ok &= save(buttonFace(f.face, 1), res + QLatin1String(f.name) + QStringLiteral(".png"));
        ok &= save(buttonFace(f.face, 2), res + QLatin1String(f.name) + QStringLiteral("@2x.png"));
    }
    return ok ? 0 : 1;
}
