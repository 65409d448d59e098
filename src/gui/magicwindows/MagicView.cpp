#include "magicwindows/MagicView.h"

#include "magic/MagicPage.h"
#include "platform/AppDir.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

namespace ld::gui {

namespace {

const QByteArray SchemeName = QByteArrayLiteral("luckydraw");
const QString Host = QStringLiteral("app");
const QString RuffleFolder = QStringLiteral("ruffle/");

QUrl pageUrl()
{
    QUrl url;
    url.setScheme(QString::fromLatin1(SchemeName));
    url.setHost(Host);
    url.setPath(QStringLiteral("/tmp.htm"));
    return url;
}

// Serves the page, the Flash player's files and ".swf" movies; nothing else.
class SchemeHandler : public QWebEngineUrlSchemeHandler
{
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        QString file;
        QByteArray mime;
        if (job->requestMethod() != "GET" || !resolve(job->requestUrl(), &file, &mime)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        auto *device = new QFile(file, job);
        if (!device->open(QIODevice::ReadOnly)) {
            delete device;
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        job->reply(mime, device);
    }

private:
    static bool resolve(const QUrl &url, QString *file, QByteArray *mime)
    {
        if (url.host() != Host)
            return false;
        const QString path = url.path();
        if (path == QLatin1String("/tmp.htm")) {
            *file = MagicPage::pagePath();
            *mime = "text/html";
            return true;
        }
        static const QRegularExpression playerFile(QStringLiteral("^/ruffle/([A-Za-z0-9_.-]+)$"));
        const QRegularExpressionMatch m = playerFile.match(path);
        if (m.hasMatch() && !m.captured(1).startsWith(QLatin1Char('.'))) {
            const QString name = m.captured(1);
            *file = AppDir::path() + RuffleFolder + name;
            *mime = name.endsWith(QLatin1String(".wasm")) ? "application/wasm"
                : name.endsWith(QLatin1String(".js"))     ? "text/javascript"
                                                          : "application/octet-stream";
            return true;
        }
        if (path == QLatin1String("/movie.swf")) {
            const QString movie = QUrlQuery(url).queryItemValue(QStringLiteral("path"), QUrl::FullyDecoded);
            if (!movie.endsWith(QLatin1String(".swf"), Qt::CaseInsensitive))
                return false;
            *file = AppDir::toNative(movie);
            *mime = "application/x-shockwave-flash";
            return QFileInfo(*file).isFile();
        }
        return false;
    }
};

// One profile for every player page: nothing is kept on disk, and the scheme is served.
QWebEngineProfile *profile()
{
    static QWebEngineProfile *p = nullptr;
    if (!p) {
        p = new QWebEngineProfile(QCoreApplication::instance());
        p->installUrlSchemeHandler(SchemeName, new SchemeHandler(p));
    }
    return p;
}

// Our preparations and the Flash player itself, run in each page before its own scripts.
QString playerScript()
{
    QString source;
    QFile prelude(QStringLiteral(":/magic/player.js"));
    if (prelude.open(QIODevice::ReadOnly))
        source = QString::fromUtf8(prelude.readAll());
    QFile ruffle(AppDir::path() + RuffleFolder + QStringLiteral("ruffle.js"));
    if (ruffle.open(QIODevice::ReadOnly))
        source += QLatin1Char('\n') + QString::fromUtf8(ruffle.readAll());
    else
        qWarning("The Flash player is missing: %s", qPrintable(ruffle.fileName()));
    return source;
}

class WebView : public MagicView
{
public:
    explicit WebView(QWidget *parent)
        : m_view(new QWebEngineView(parent))
    {
        auto *page = new QWebEnginePage(profile(), m_view);
        // Only the movie's own drawing shows; around it the window is see-through.
        page->setBackgroundColor(Qt::transparent);
        QWebEngineSettings *s = page->settings();
        s->setAttribute(QWebEngineSettings::ShowScrollBars, false);
        s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        s->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        s->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
        QWebEngineScript script;
        script.setName(QStringLiteral("flash-player"));
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        script.setWorldId(QWebEngineScript::MainWorld);
        script.setRunsOnSubFrames(false);
        script.setSourceCode(playerScript());
        page->scripts().insert(script);
        m_view->setPage(page);
        m_view->setContextMenuPolicy(Qt::NoContextMenu);
    }

    QWidget *widget() override { return m_view; }
    void load(const QString &pageFile) override
    {
        Q_UNUSED(pageFile); // the scheme serves the page file of the application folder
        m_view->load(pageUrl());
    }
    void reload() override { m_view->reload(); }

private:
    QWebEngineView *m_view;
};

MagicViews::Factory &factory()
{
    static MagicViews::Factory f;
    return f;
}

} // namespace

void registerMagicScheme()
{
    QWebEngineUrlScheme scheme(SchemeName);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setDefaultPort(QWebEngineUrlScheme::PortUnspecified);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme
        | QWebEngineUrlScheme::LocalAccessAllowed | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
    // The browser draws through OpenGL contexts shared with the program's windows.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

MagicView::~MagicView() = default;

namespace MagicViews {

void setFactory(Factory f)
{
    factory() = std::move(f);
}

MagicView *create(QWidget *parent)
{
    if (factory())
        return factory()(parent);
    return new WebView(parent);
}

} // namespace MagicViews

} // namespace ld::gui
