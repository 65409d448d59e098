#include "dialogs/MessageBox.h"
#include "magicwindows/MagicView.h"
#include "mainwindow/TfrmWin.h"
#include "platform/AppDir.h"
#include "shell/AppWindows.h"
#include "shell/Fonts.h"
#include "startup/AppInfo.h"
#include "startup/QtTranslations.h"
#include "startup/Startup.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    ld::gui::registerMagicScheme();
    QApplication app(argc, argv);
    ld::AppInfo::setTitle(ld::AppInfo::AppTitle);
    QApplication::setApplicationDisplayName(QString());
    ld::AppDir::set(QCoreApplication::applicationDirPath());
    ld::QtTranslations::install();
    ld::gui::Fonts::install();

    ld::Startup startup;
    const auto updateNotice
        = [](const QString &text, const QString &caption) { ld::gui::MessageBox::information(nullptr, caption, text); };
    if (startup.run(app.arguments().mid(1), updateNotice) != ld::Startup::Result::CreateWindows)
        return 0;

    if (!ld::gui::AppWindows::createAll())
        return 1;
    ld::gui::AppWindows::main()->show();
    // A start without the single-instance guard is said once the window is there to say it from.
    if (const QString problem = startup.guardProblem(); !problem.isEmpty()) {
        ld::gui::TfrmWin *win = ld::gui::AppWindows::main();
        QTimer::singleShot(
            0, win, [win, problem] { ld::gui::MessageBox::warning(win, QStringLiteral("警告"), problem); });
    }
    // For the start-up benchmark: end as soon as the main window is on screen.
    if (qEnvironmentVariableIsSet("LUCKYDRAW_QUIT_WHEN_SHOWN"))
        QTimer::singleShot(0, ld::gui::AppWindows::main(), &QWidget::close);
    const int rc = QApplication::exec();
    ld::gui::AppWindows::destroyAll();
    return rc;
}
