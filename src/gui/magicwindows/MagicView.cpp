/*
 * Plays the animation pages in an embedded browser that runs a Flash player inside the page.
 * registerMagicScheme registers the luckydraw scheme, whose handler serves the stage page, the
 * animation page, the device font, the player's files and .swf movies from disk; every player page
 * shares one profile with that handler. A WebView loads the stage once, injecting a script ahead
 * of the stage's own that names the font and loads the player. The stage answers through console
 * lines, which PlayerPage hands to stageMessage; each show and clearing takes a number from one
 * counter, so replies about an earlier one are dropped.
 */
#include "magicwindows/MagicView.h"

#include "magic/MagicLibrary.h"
#include "magic/MagicPage.h"
#include "platform/AppDir.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRawFont>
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

QUrl stageUrl()
{
    QUrl url;
    url.setScheme(QString::fromLatin1(SchemeName));
    url.setHost(Host);
    url.setPath(QStringLiteral("/stage.htm"));
    return url;
}

// Serves the page, the Flash player's files and ".swf" movies; nothing else.
class SchemeHandler : public QWebEngineUrlSchemeHandler
{
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    // Anything but a GET of a known, openable file fails as not found.
    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        QString file;
        QByteArray mime;
        if (job->requestMethod() != "GET" || !resolve(job->requestUrl(), &file, &mime)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        // Parented to the job, the file is deleted with it; one that will not open is deleted at
        // once.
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
        // The animation page comes from MagicPage's file, the stage from the program's resources.
        if (path == QLatin1String("/tmp.htm")) {
            *file = MagicPage::pagePath();
            *mime = "text/html";
            return true;
        }
        if (path == QLatin1String("/stage.htm")) {
            *file = QStringLiteral(":/magic/stage.htm");
            *mime = "text/html";
            return true;
        }
        if (path == QLatin1String("/devicefont")) {
            *file = MagicLibrary::deviceFontPath();
            *mime = "application/octet-stream";
            // With no device font file the path is empty and the request fails.
            return !file->isEmpty();
        }
        // One path segment of letters, digits, '_', '.' and '-': a name with a slash or starting
        // with a dot, '..' among them, is refused, so only files directly in the ruffle folder are
        // served.
        static const QRegularExpression playerFile(QStringLiteral("^/ruffle/([A-Za-z0-9_.-]+)$"));
        const QRegularExpressionMatch m = playerFile.match(path);
        if (m.hasMatch() && !m.captured(1).startsWith(QLatin1Char('.'))) {
            // Type by extension: .wasm and .js get their own MIME types, every other player file
            // is sent as plain bytes.
            const QString name = m.captured(1);
            *file = AppDir::path() + RuffleFolder + name;
            *mime = name.endsWith(QLatin1String(".wasm")) ? "application/wasm"
                : name.endsWith(QLatin1String(".js"))     ? "text/javascript"
                                                          : "application/octet-stream";
            return true;
        }
        if (path == QLatin1String("/movie.swf")) {
            // The movie's path comes fully decoded from the query, as in /movie.swf?path=...; it
            // must end in .swf, in any case, and name an existing file.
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
    // Made once and owned by the application object; the handler is the profile's child, so both
    // live as long as the program.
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
    // The font for the Chinese texts movies draw with the player's own fonts, by its family name.
    QString family;
    const QString fontPath = MagicLibrary::deviceFontPath();
    // With no font file, or one QRawFont cannot read, the family stays empty and the stage gets
    // null.
    if (!fontPath.isEmpty()) {
        const QRawFont font(fontPath, 12);
        if (font.isValid())
            family = font.familyName();
    }
    // Written as a one-element JSON array and indexed, the family becomes a quoted, escaped script
    // string: family Foo gives ["Foo"][0].
    QString source = QStringLiteral("window.luckydrawDeviceFont = %1;\n")
                         .arg(family.isEmpty()
                                 ? QStringLiteral("null")
                                 : QString::fromUtf8(QJsonDocument(QJsonArray{family}).toJson(QJsonDocument::Compact))
                                     + QStringLiteral("[0]"));
    // player.js comes before the player's own script; a missing ruffle.js is only warned about,
    // and the page then has no player.
    QFile prelude(QStringLiteral(":/magic/player.js"));
    if (prelude.open(QIODevice::ReadOnly))
        source += QString::fromUtf8(prelude.readAll());
    QFile ruffle(AppDir::path() + RuffleFolder + QStringLiteral("ruffle.js"));
    if (ruffle.open(QIODevice::ReadOnly))
        source += QLatin1Char('\n') + QString::fromUtf8(ruffle.readAll());
    else
        qWarning("The Flash player is missing: %s", qPrintable(ruffle.fileName()));
    return source;
}

// The browser page of the player: it passes on what the stage tells through the console.
class PlayerPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;
    std::function<void(const QString &)> onStageMessage;

protected:
    void javaScriptConsoleMessage(
        JavaScriptConsoleMessageLevel level, const QString &message, int line, const QString &source) override
    {
        Q_UNUSED(level);
        Q_UNUSED(line);
        Q_UNUSED(source);
        static const QString prefix = QStringLiteral("luckydraw:");
        // Lines without the prefix are ignored; luckydraw:ready reaches the stage handler as
        // ready.
        if (message.startsWith(prefix) && onStageMessage)
            onStageMessage(message.mid(prefix.size()));
    }
};

// The browser with the Flash player. It keeps one page, the stage (see player.js), into which
// each animation's page is brought; shows are numbered so that news of an earlier one is ignored.
class WebView : public MagicView
{
public:
    explicit WebView(QWidget *parent)
        : m_view(new QWebEngineView(parent))
    {
        m_page = new PlayerPage(profile(), m_view);
        // Only the movie's own drawing shows; around it the window is see-through.
        m_page->setBackgroundColor(Qt::transparent);
        QWebEngineSettings *s = m_page->settings();
        s->setAttribute(QWebEngineSettings::ShowScrollBars, false);
        s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        s->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        s->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
        QWebEngineScript script;
        script.setName(QStringLiteral("flash-player"));
        // Injected at document creation, in the main world and only in the top frame, so the font
        // name and player exist before the stage's own scripts run.
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        script.setWorldId(QWebEngineScript::MainWorld);
        script.setRunsOnSubFrames(false);
        script.setSourceCode(playerScript());
        m_page->scripts().insert(script);
        m_page->onStageMessage = [this](const QString &message) { stageMessage(message); };
        // A normal end of the render process changes nothing; otherwise a failure is reported only
        // while a show is current.
        QObject::connect(m_page, &QWebEnginePage::renderProcessTerminated, m_view,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status == QWebEnginePage::NormalTerminationStatus)
                    return;
                // The stage is gone with its process: the next show starts it again.
                m_state = State::Cold;
                if (m_shown > 0 && failed)
                    failed(QStringLiteral("浏览器进程意外结束"));
            });
        m_view->setPage(m_page);
        m_view->setContextMenuPolicy(Qt::NoContextMenu);
    }

    QWidget *widget() override { return m_view; }
    bool reportsFrames() const override { return true; }

    // Starting keeps a second call from loading the stage again; the stage's ready message turns
    // it to Ready.
    void warmUp() override
    {
        if (m_state != State::Cold)
            return;
        m_state = State::Starting;
        m_page->load(stageUrl());
    }

    bool isReady() const override { return m_state == State::Ready; }

    void load(const QString &pageFile) override { show(pageFile, false); }
    // A preloaded show is held until start() releases it under its own number.
    bool preload(const QString &pageFile) override
    {
        show(pageFile, true);
        return true;
    }
    void start() override
    {
        if (m_held && m_shown > 0) {
            m_held = false;
            runStage(QStringLiteral("start(%1)").arg(m_shown));
        }
    }
    void reload() override
    {
        // Replays the current show under a fresh number, so news of the earlier run is dropped.
        if (m_shown > 0)
            show(QString(), false);
    }
    void setMuted(bool muted) override { m_muted = muted; }
    void clear() override
    {
        // m_shown at 0 silences late news of the show; the clearing gets its own number. A stage
        // not ready yet has nothing to clear, so cleared() is called at once.
        m_shown = 0;
        m_clearing = ++m_seq;
        if (m_state == State::Ready)
            runStage(QStringLiteral("clear(%1)").arg(m_clearing));
        else if (cleared)
            cleared();
    }

private:
    enum class State { Cold, Starting, Ready };

    void show(const QString &pageFile, bool held)
    {
        Q_UNUSED(pageFile); // the scheme serves the page file of the application folder
        // Several shows asked for before the stage is ready leave only the last number; the ready
        // message then plays that one alone.
        m_shown = ++m_seq;
        m_held = held;
        if (m_state == State::Ready)
            runStage(showCall());
        else
            warmUp(); // the show follows once the stage is ready
    }

    QString showCall() const
    {
        auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
        // For show 4, muted and not held: show(4, true, false).
        return QStringLiteral("show(%1, %2, %3)").arg(m_shown).arg(flag(m_muted), flag(m_held));
    }

    void runStage(const QString &call)
    {
        // The guard makes a call before the stage has set up window.luckydrawStage do nothing.
        m_page->runJavaScript(QStringLiteral("window.luckydrawStage && window.luckydrawStage.") + call);
    }

    void stageMessage(const QString &message)
    {
        // A message is a word, a show number and, for failed, the reason: "failed 5 no movie"
        // gives failed, seq 5 and the reason "no movie"; ready carries no number.
        const QString what = message.section(QLatin1Char(' '), 0, 0);
        const int seq = message.section(QLatin1Char(' '), 1, 1).toInt();
        if (what == QLatin1String("ready")) {
            m_state = State::Ready;
            if (m_shown > 0)
                runStage(showCall());
        } else if (what == QLatin1String("first-frame")) {
            if (seq == m_shown && m_shown > 0 && firstFrame)
                firstFrame();
        } else if (what == QLatin1String("cleared")) {
            if (seq == m_clearing && cleared)
                cleared();
        } else if (what == QLatin1String("failed")) {
            if (seq == m_shown && m_shown > 0 && failed)
                failed(message.section(QLatin1Char(' '), 2));
        }
    }

    QWebEngineView *m_view;
    PlayerPage *m_page;
    State m_state = State::Cold;
    int m_seq = 0;
    int m_shown = 0;    ///< the show whose news counts; 0 while nothing is shown
    int m_clearing = 0; ///< the latest clearing
    bool m_muted = false;
    bool m_held = false;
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
    // An empty function brings back the WebView as the view create() makes.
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
