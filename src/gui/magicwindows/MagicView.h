#pragma once

#include <QString>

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
    /// Shows the page file `pageFile` ("tmp.htm" of the application folder).
    virtual void load(const QString &pageFile) = 0;
    /// Loads the current page again, which starts the movie from its beginning.
    virtual void reload() = 0;
};

namespace MagicViews {
using Factory = std::function<MagicView *(QWidget *parent)>;
/// Test seam: the views of the next player windows come from `factory`; empty for the browser.
void setFactory(Factory factory);
/// A new view inside `parent`, owned by the caller.
MagicView *create(QWidget *parent);
} // namespace MagicViews

} // namespace ld::gui
