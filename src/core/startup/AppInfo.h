#pragma once

#include <QString>

namespace ld {

/// Fixed facts about the program and its maker.
namespace AppInfo {
inline const QString Version = QStringLiteral("8.3");
/// Title of the application before the main window exists; caption of message boxes without one.
inline const QString AppTitle = QStringLiteral("澄野软件");
/// Caption of the main window, which also becomes the application title.
inline const QString MainCaption = QStringLiteral("澄野照片抽奖软件 V8.3");
/// The product name as the About window shows it (no blank before the V).
inline const QString ProductName = QStringLiteral("澄野照片抽奖软件V8.3");
inline const QString Company = QStringLiteral("澄野软件");
inline const QString WebAddress = QStringLiteral("http://www.chengye-soft.cn");
/// The server the update check asks when "win.ini" names none.
inline const QString UpdateHost = QStringLiteral("update.chengye-soft.cn");
inline const QString Email = QStringLiteral("support@chengye-soft.cn");
inline const QString Phone = QStringLiteral("0571-8802 6318, 138 5712 0436");

/// Named mutex held by the running program for its whole life.
inline const QString InstanceMutexName = QStringLiteral("{EA3CD519-F8F0-4E4E-9ADF-B7F7CF84E330}");
/// Named mutex held by the outside updater while it works.
inline const QString UpdaterMutexName = QStringLiteral("{81C16E43-D8C9-4BAB-A556-2CD48495EDEE}");

/// The application title in use; the main window replaces it with its caption.
QString title();
void setTitle(const QString &title);
} // namespace AppInfo

} // namespace ld
