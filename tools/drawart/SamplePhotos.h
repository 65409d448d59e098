#pragma once

// The twelve sample photos that ship with the program: people, a cat and department group photos.

#include <QImage>
#include <QList>
#include <QString>

namespace drawart {

struct Sample
{
    QString name;
    QImage image;
};

/// The sample photos with their names, in the order the program keeps them.
QList<Sample> samplePhotos();

} // namespace drawart
