#pragma once

#include "draw/DrawLayout.h"
#include "photos/PhotoCache.h"

#include <QImage>
#include <QList>
#include <QVector>

class QFont;
class QObject;
class QPalette;
class QWidget;

namespace ld::gui {

class PictureBox;
class RaisedLabel;

/// The photo cells of the draw screen: for each cell a picture and the candidate's name under it,
/// on the class panel. A cell shows what the photo cache holds and never decodes: a picture made
/// for other cells shows scaled at once, one not made yet as a silhouette, and both are awaited
/// until the cache has made them for these cells.
class PhotoGrid
{
public:
    /// Cells are made on `panel`; `clickFilter` sees the events of every picture and name.
    PhotoGrid(QWidget *panel, QObject *clickFilter, PhotoCache *cache);

    /// Makes or removes cells until there are `n`; new names take the class's font and colours.
    void ensure(int n, const QFont &font, const QPalette &palette);
    /// Every name takes the font and colours of a new class, and the room that font needs.
    void setNameStyle(const QFont &font, const QPalette &palette);
    /// Places the cells of `g` and their names, shown or hidden.
    void arrange(const DrawLayout::Grid &g, bool namesShown, int photoSizeMode);
    /// Shows candidate `personLine`, called `name`, in `cell`. A picture not made for these cells
    /// yet is added to awaited().
    void show(int cell, int personLine, const QString &name, const DrawLayout::Grid &g);
    /// A photo asked for has been made: the cells waiting for it show it. True when one did.
    bool showReady(int personLine, const PhotoCache::Photo &photo);

    /// Person lines on screen whose pictures are not made for these cells yet.
    const QVector<int> &awaited() const { return m_awaited; }
    void clearAwaited() { m_awaited.clear(); }

    int count() const { return int(m_images.size()); }
    /// The cell whose picture or name `o` is, or -1.
    int cellOf(const QObject *o) const;
    /// The person lines the cells show, in cell order.
    QVector<int> shownLines() const;
    const QList<PictureBox *> &images() const { return m_images; }
    const QList<RaisedLabel *> &names() const { return m_names; }

private:
    const QImage &placeholder(QSize size);

    QWidget *m_panel;
    QObject *m_clickFilter;
    PhotoCache *m_cache;
    QList<PictureBox *> m_images;
    QList<RaisedLabel *> m_names;
    QVector<int> m_awaited;
    QImage m_placeholder;
};

} // namespace ld::gui
