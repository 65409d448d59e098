// Qt's own dialogs and buttons speak Chinese: the translations shipped beside the program, or
// Qt's own where none ship.

#include "TestSupport.h"
#include "startup/QtTranslations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QPushButton>
#include <QtTest>

using namespace ld;
using namespace ld::test;

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void dialogsSpeakChinese_data();
    void dialogsSpeakChinese();
};

void TestTranslations::dialogsSpeakChinese_data()
{
    QTest::addColumn<bool>("shipped");
    QTest::newRow("shipped beside the program") << true;
    QTest::newRow("from Qt's folder") << false;
}

void TestTranslations::dialogsSpeakChinese()
{
    QFETCH(bool, shipped);
    TempAppDir dir(false);
    // Without shipped files the expected source is Qt's own translations folder.
    QString expected = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (shipped) {
        // The folder beside the program is named Translations; the build's copy is the lowercase
        // translations folder.
        QVERIFY(QDir().mkpath(dir.file(QStringLiteral("Translations"))));
        const QStringList files = QDir(builtAppDir() + QStringLiteral("/translations")).entryList(QDir::Files);
        // Fails with a hint when the build has no translation files to copy.
        QVERIFY2(!files.isEmpty(), "the build ships no translations (tools/setup.sh installs them)");
        for (const QString &f : files)
            QVERIFY(QFile::copy(
                builtAppDir() + QStringLiteral("/translations/") + f, dir.file(QStringLiteral("Translations/")) + f));
        expected = dir.file(QStringLiteral("Translations"));
    }
    // install returns the folder it took the translations from, so each row checks which source
    // won.
    QCOMPARE(QtTranslations::install(), expected);

    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    // The mnemonic '&' is removed and only the first character kept, so an added accelerator
    // suffix does not matter.
    QCOMPARE(buttons.button(QDialogButtonBox::Yes)->text().remove(QLatin1Char('&')).left(1), QStringLiteral("是"));

    // The program's file dialogs are Qt's own on Linux; their labels are Chinese.
    QFileDialog dialog(nullptr, QStringLiteral("打开"), dir.path(), QStringLiteral("Flash文件(*.swf)"));
    // The widget dialog is forced, so its labels exist as QLabel children to read.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.resize(640, 420);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QStringList labels;
    for (const QLabel *l : dialog.findChildren<QLabel *>())
        labels << l->text();
    // On failure every label text is printed, joined by '|'.
    QVERIFY2(labels.contains(QStringLiteral("查找范围：")), qPrintable(labels.join(QLatin1Char('|'))));
    // When LUCKYDRAW_TEST_SHOTS is set, a picture of the dialog is saved in that folder.
    if (qEnvironmentVariableIsSet("LUCKYDRAW_TEST_SHOTS"))
        dialog.grab().save(qEnvironmentVariable("LUCKYDRAW_TEST_SHOTS") + QStringLiteral("/file-dialog.png"));
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
