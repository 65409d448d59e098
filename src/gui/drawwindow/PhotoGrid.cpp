#include "drawwindow/PhotoGrid.h"

#include "drawwindow/PictureBox.h"
#include "drawwindow/RaisedLabel.h"

namespace ld::gui {

PhotoGrid::PhotoGrid(QWidget *panel, QObject *clickFilter, PhotoCache *cache)
    : m_panel(panel)
    , m_clickFilter(clickFilter)
    , m_cache(cache)
{ }

void PhotoGrid::ensure(int n, const QFont &font, const QPalette &palette)
{
    while (m_images.size() < n) {
        const QString index = QString::number(m_images.size());
        auto *image = new PictureBox(m_panel);
        image->setObjectName(QStringLiteral("CellImage") + index);
        // Photos are never stretched: one made for another cell shows cropped until it is made anew.
        image->setFit(PictureBox::Fit::Cover);
        auto *name = new RaisedLabel(m_panel);
        name->setObjectName(QStringLiteral("CellCaption") + index);
        // A click on a winner's photo or name offers a redraw.
        image->installEventFilter(m_clickFilter);
        name->installEventFilter(m_clickFilter);
        name->setFont(font);
        name->setPalette(palette);
        image->show();
        m_images << image;
        m_names << name;
    }
    while (m_images.size() > n) {
        delete m_images.takeLast();
        delete m_names.takeLast();
    }
}

void PhotoGrid::setNameStyle(const QFont &font, const QPalette &palette)
{
    for (RaisedLabel *name : qAsConst(m_names)) {
        name->setFont(font);
        name->setPalette(palette);
        // A name kept from the class before takes the room the new font needs.
        name->adjustSize();
    }
}

void PhotoGrid::arrange(const DrawLayout::Grid &g, bool namesShown, int photoSizeMode)
{
    for (int i = 0; i < m_images.size() && i < g.cells; ++i) {
        PictureBox *cell = m_images.at(i);
        const QRect r = g.photoRect(i, cell->property("photoSize").toSize(), photoSizeMode);
        cell->setGeometry(r);
        RaisedLabel *name = m_names.at(i);
        name->move(DrawLayout::captionPos(r, name->size(), g.captionGap));
        name->setVisible(namesShown);
    }
}

void PhotoGrid::show(int cell, int personLine, const QString &name, const DrawLayout::Grid &g)
{
    if (cell < 0 || cell >= m_images.size())
        return;
    RaisedLabel *caption = m_names.at(cell);
    caption->setText(name);
    caption->adjustSize();
    PictureBox *image = m_images.at(cell);
    image->setProperty("personLine", personLine);
    // The pick came first; its picture follows. This thread never decodes: what memory holds
    // shows now (scaled when it was made for another size), the rest as soon as it is made.
    const PhotoCache::Held held = m_cache->find(personLine);
    image->setProperty("awaited", !held.exact);
    if (!held.exact)
        m_awaited << personLine;
    if (held.found && held.photo.status == PhotoCache::Status::Missing)
        return; // the file is gone: the cell keeps the picture it had
    if (held.found) {
        image->setImage(held.photo.image);
        image->setProperty("photoSize", held.photo.original);
    } else {
        image->setImage(placeholder(g.cellSize()));
        image->setProperty("photoSize", g.cellSize());
    }
}

bool PhotoGrid::showReady(int personLine, const PhotoCache::Photo &photo)
{
    bool changed = false;
    for (PictureBox *cell : qAsConst(m_images)) {
        if (!cell->property("awaited").toBool() || cell->property("personLine").toInt() != personLine)
            continue;
        cell->setProperty("awaited", false);
        if (photo.status == PhotoCache::Status::Missing)
            continue;
        cell->setImage(photo.image);
        cell->setProperty("photoSize", photo.original);
        changed = true;
    }
    return changed;
}

int PhotoGrid::cellOf(const QObject *o) const
{
    for (int i = 0; i < m_images.size(); ++i) {
        if (o == m_images.at(i) || o == m_names.at(i))
            return i;
    }
    return -1;
}

QVector<int> PhotoGrid::shownLines() const
{
    QVector<int> lines;
    for (const PictureBox *cell : m_images)
        lines << cell->property("personLine").toInt();
    return lines;
}

const QImage &PhotoGrid::placeholder(QSize size)
{
    if (m_placeholder.size() != size)
        m_placeholder = PhotoCache::placeholder(size);
    return m_placeholder;
}

} // namespace ld::gui
