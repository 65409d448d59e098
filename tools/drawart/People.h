#pragma once

// The people of the sample photos: one look per person, drawn in a 300 x 400 frame.

#include <QColor>
#include <QRectF>

class QPainter;

namespace drawart {

enum class Hair { Short, Spiky, SidePart, Slick, Long, Bob, Bun, Curl };
enum class Outfit { Tee, Hoodie, Suit, Blazer, WorkShirt, Onesie, Blouse, Polo };

struct Look
{
    Look(QColor skin, QColor hair, Hair hairStyle, QColor cloth, QColor accent, Outfit outfit)
        : skin(skin)
        , hair(hair)
        , hairStyle(hairStyle)
        , cloth(cloth)
        , accent(accent)
        , outfit(outfit)
    { }
    QColor skin;
    QColor hair;
    Hair hairStyle = Hair::Short;
    QColor cloth;
    QColor accent; // shirt, bib, print
    Outfit outfit = Outfit::Tee;
    QColor tie; // invalid: no tie
    bool glasses = false;
    bool hardHat = false;
    QColor cap; // invalid: no cap
    bool headset = false;
    bool earrings = false;
    bool necklace = false;
    bool greyTemples = false;
    bool lashes = false;
    bool openSmile = true;
    bool baby = false;
};

/// Puts the 300 x 400 person frame into `r`, standing on its bottom edge and centred.
void placePerson(QPainter &p, const QRectF &r, const Look &l, qreal scale);

} // namespace drawart
