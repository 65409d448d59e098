#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class QWidget;

namespace ld::gui {

/// Registers the URL scheme through which the player page, the Flash player's files and the
/// movies reach the browser. Call it once, before the QApplication is created.
void registerMagicScheme();

/// What the animation player shows its page in: the embedded browser with the Flash player, or
/// a stand-in that tests put in its place.
class MagicView
{
public:
    virtual ~MagicView();
    /// The widget of the browser area (a child of the player window).
    virtual QWidget *widget() = 0;
    /// Starts the browser and the Flash player without a movie, so that a later load() only has
    /// the movie to load. load() does it too, when it has not been done.
    virtual void warmUp() { }
    /// Whether warmUp() has finished: the next load() only loads the movie.
    virtual bool isReady() const { return true; }
    /// Shows the page file `pageFile` ("tmp.htm" of the application folder).
    virtual void load(const QString &pageFile) = 0;
    /// Loads the current page again, which starts the movie from its beginning.
    virtual void reload() = 0;
    /// Loads the page file like load(), but holds its movie at the start until start(). False,
    /// and nothing loaded, for a view that cannot hold a movie.
    virtual bool preload(const QString &pageFile)
    {
        Q_UNUSED(pageFile);
        return false;
    }
    /// Lets the movie held by preload() play.
    virtual void start() { }
    /// Takes the movie off the page: it stops, with its sound. The view stays ready for the next.
    /// A view that reports frames calls `cleared` once the empty page is drawn.
    virtual void clear() { }
    /// Whether the movies of the next loads play without sound.
    virtual void setMuted(bool muted) { Q_UNUSED(muted); }

    /// Whether the view reports the movie's first drawn frame (firstFrame) and a movie the player
    /// cannot show (failed). A view that does not counts as showing its movie as soon as it loads.
    virtual bool reportsFrames() const { return false; }
    /// Called once the movie of the latest load() or reload() has drawn its first frame.
    std::function<void()> firstFrame;
    /// Called when the player cannot show the movie of the latest load(), with the reason.
    std::function<void(const QString &reason)> failed;
    /// Called when the page emptied by the latest clear() is drawn.
    std::function<void()> cleared;
};

namespace MagicViews {
using Factory = std::function<MagicView *(QWidget *parent)>;
/// Test seam: the views of the next player windows come from `factory`; empty for the browser.
void setFactory(Factory factory);
/// A new view inside `parent`, owned by the caller.
MagicView *create(QWidget *parent);
} // namespace MagicViews

} // namespace ld::gui
