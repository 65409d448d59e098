/*
 * Checks everything a draw shows or plays before it starts and collects the findings in a Report.
 * run resolves the candidate photos and checks them on a thread pool through checkPhotos, which
 * calls pictureProblem once per file. It then checks the music, the movie, the background picture
 * and the prize pictures, and loads the preset winners to collect the lines that match no
 * candidate. Report::summary turns the collected problems into the text of the question asked
 * before the draw. The caller's progress callback can cancel the photo check, and the report then
 * records how many photos were checked.
 */
#include "activity/RehearsalCheck.h"

#include "activity/MusicFile.h"
#include "draw/PresetWinners.h"
#include "magic/MagicLibrary.h"
#include "magic/MovieCheck.h"
#include "photos/PictureCheck.h"
#include "platform/AppDir.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QThread>
#include <QThreadPool>

#include <vector>

namespace ld::RehearsalCheck {

namespace {

// Reads four bytes little-endian starting at `at`; the caller must ensure at+3 lies inside b.
quint32 le32(const QByteArray &b, int at)
{
    return quint32(uchar(b.at(at))) | quint32(uchar(b.at(at + 1))) << 8 | quint32(uchar(b.at(at + 2))) << 16
        | quint32(uchar(b.at(at + 3))) << 24;
}

// A JPEG ends with its end marker and a GIF with its trailer; a file cut short has neither at
// its end. Only then is the whole file read and walked, which also passes a JPEG that carries
// data behind its end marker.
bool jpegOrGifIsWhole(QFile &file, const QByteArray &format)
{
    const qint64 size = file.size();
    // At most the last 64 bytes are read; for a smaller file the seek goes to 0 and the whole file
    // is read.
    const qint64 tail = qMin<qint64>(size, 64);
    if (!file.seek(size - tail))
        return false;
    const QByteArray end = file.read(tail);
    // The JPEG end marker may sit anywhere in the last 64 bytes, so a few bytes of padding after
    // it still pass without a full read.
    if (format == "jpeg" && end.contains(QByteArray("\xFF\xD9", 2)))
        return true;
    if (format == "gif" && end.endsWith('\x3B'))
        return true;
    if (!file.seek(0))
        return false;
    return PictureCheck::isWhole(file.readAll());
}

// An uncompressed bitmap holds its rows in full: a shorter file was cut off.
bool bmpIsWhole(QFile &file)
{
    if (!file.seek(0))
        return false;
    // 34 bytes reach every field used: data offset at 10, header size at 14, width at 18, height
    // at 22, bit count at 28 and compression at 30.
    const QByteArray h = file.read(34);
    if (h.size() < 34 || le32(h, 14) < 40)
        return true; // an old kind of header: the decoder judges
    const quint32 compression = le32(h, 30);
    // Only compression 0 (plain) and 3 (bit fields) have rows of a fixed size; other kinds are
    // left to the decoder.
    if (compression != 0 && compression != 3)
        return true;
    const qint64 width = qint32(le32(h, 18));
    const qint64 height = qAbs(qint64(qint32(le32(h, 22))));
    const qint64 bits = quint16(uchar(h.at(28)) | uchar(h.at(29)) << 8);
    // Rows are padded to four bytes. For example, width 3 at 24 bits gives (72 + 31) / 32 * 4 = 12
    // bytes. A negative height only marks top-down order, so its magnitude is used.
    const qint64 stride = (qAbs(width) * bits + 31) / 32 * 4;
    // For a data offset of 54 and a 3×2 picture at 24 bits, the file needs at least 54 + 12 * 2 =
    // 78 bytes.
    return file.size() >= qint64(le32(h, 10)) + stride * height;
}

QString quoted(const QString &text)
{
    return QStringLiteral("“") + text + QStringLiteral("”");
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The place of a picture setting the draw tries: as written, then under the program's folder.
QString settingFile(const QString &setting)
{
    const QString asWritten = AppDir::toNative(setting);
    if (QFileInfo(asWritten).isFile())
        return asWritten;
    // The path under the application folder is returned even when no file exists there, and
    // pictureProblem then reports it as missing.
    return AppDir::path() + asWritten;
}

void addSetting(QList<Problem> &list, const QString &what, const QString &problem, const QString &effect)
{
    // An empty problem adds nothing. Otherwise the reason joins the problem and its effect on the
    // draw with a full-width comma.
    if (!problem.isEmpty())
        list << Problem{what, problem + QStringLiteral("，") + effect};
}

} // namespace

QString pictureProblem(const QString &path)
{
    QFile file(path);
    // The checks run from the cheapest to the most costly, and the first failing one is the reason
    // reported.
    if (!QFileInfo(path).isFile())
        return QStringLiteral("文件不存在");
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("无法读取文件");
    if (file.size() == 0)
        return QStringLiteral("文件是空的");
    // The content decides, as when the draw decodes it.
    QImageReader reader(&file);
    if (!reader.canRead())
        return QStringLiteral("不是可以显示的图片");
    const QByteArray format = reader.format();
    // The decoder could tell the format but not the picture size, so the header is treated as
    // broken.
    if (!reader.size().isValid())
        return QStringLiteral("图片的文件头已损坏");
    // Only JPEG, GIF and BMP are tested for truncation; every other format that reaches this point
    // counts as whole.
    const bool whole = format == "jpeg" || format == "gif" ? jpegOrGifIsWhole(file, format)
        : format == "bmp"                                  ? bmpIsWhole(file)
                                                           : true;
    return whole ? QString() : QStringLiteral("文件不完整（复制中断或已损坏）");
}

QString musicProblem(const QString &setting)
{
    if (setting.isEmpty())
        return QString();
    if (!MusicFile::hasMusicExtension(setting)) {
        QStringList kinds;
        for (const QString &ext : MusicFile::extensions())
            kinds << ext.mid(1).toLower();
        return QStringLiteral("不是可以播放的声音文件类型（只能播放 ") + kinds.join(QStringLiteral("、"))
            + QStringLiteral(" 文件）");
    }
    const QString path = MusicFile::checkedPath(setting);
    if (path.isEmpty())
        return QStringLiteral("文件不存在");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("无法读取文件");
    if (file.size() == 0)
        return QStringLiteral("文件是空的");
    // 64 bytes cover every offset looksLikeSound inspects; a shorter file simply fails those
    // comparisons.
    if (!MusicFile::looksLikeSound(file.read(64)))
        return QStringLiteral("文件内容不是可以播放的声音");
    return QString();
}

QString movieProblem(const QString &name)
{
    if (name.isEmpty())
        return QString();
    // An empty path from the library lookup is treated as the movie not being in the Magic folder.
    const QString path = GetMagicFile(name);
    if (path.isEmpty())
        return QStringLiteral("动画文件夹 Magic 中没有这个动画（") + name + QStringLiteral(".swf）");
    // The check the player makes before it shows a movie.
    return MovieCheck::reason(MovieCheck::checkFile(path));
}

QList<Problem> checkPhotos(const QStringList &paths, const Progress &progress, int *checked, int threads)
{
    const int total = int(paths.size());
    // Reading headers waits on the disk more than on the processor: more threads than cores.
    if (threads <= 0)
        threads = qBound(2, QThread::idealThreadCount() * 2, 16);
    // The vector is sized before the workers start, and each worker writes only the slots whose
    // indexes it drew, so no lock is needed.
    std::vector<QString> reasons(static_cast<size_t>(total));
    QAtomicInt next(0);
    QAtomicInt done(0);
    QAtomicInt stop(0);
    {
        QThreadPool pool;
        pool.setMaxThreadCount(threads);
        // No more workers are started than there are paths; with no paths none are started and the
        // loop below ends at once.
        for (int t = 0; t < qMin(threads, total); ++t) {
            pool.start([&] {
                while (!stop.loadRelaxed()) {
                    // fetchAndAdd hands out each index to exactly one worker, so every path is
                    // checked at most once.
                    const int i = next.fetchAndAddRelaxed(1);
                    if (i >= total)
                        return;
                    reasons[size_t(i)] = pictureProblem(paths.at(i));
                    done.fetchAndAddRelease(1);
                }
            });
        }
        // Progress is polled every 50 ms. When the callback returns false, stop is set, each
        // worker finishes its current picture and returns, and the unchecked slots stay empty, so
        // they count as no problem.
        while (!pool.waitForDone(50)) {
            if (progress && !progress(done.loadAcquire(), total))
                stop.storeRelaxed(1);
        }
    }
    // One last call after all workers have stopped lets the caller see the final count, which is
    // less than total after a cancel.
    if (progress)
        progress(done.loadAcquire(), total);
    if (checked)
        *checked = done.loadAcquire();
    QList<Problem> problems;
    for (int i = 0; i < total; ++i) {
        if (!reasons[size_t(i)].isEmpty())
            problems << Problem{paths.at(i), reasons[size_t(i)]};
    }
    return problems;
}

Report run(const Activity &a, const QStringList &candidates, const Progress &progress)
{
    Report report;
    report.photoFolder = a.personlist;
    report.photoCount = int(candidates.size());
    QStringList files;
    files.reserve(candidates.size());
    for (const QString &c : candidates)
        files << AppDir::resolve(c);
    report.photos = checkPhotos(files, progress, &report.photosChecked);

    addSetting(report.settings, QStringLiteral("背景音乐") + quoted(a.music1), musicProblem(a.music1),
        QStringLiteral("抽奖时没有背景音乐"));
    addSetting(report.settings, QStringLiteral("中奖音乐") + quoted(a.music2), musicProblem(a.music2),
        QStringLiteral("中奖时没有音乐"));
    addSetting(report.settings, QStringLiteral("中奖动画") + quoted(a.movie), movieProblem(a.movie),
        QStringLiteral("中奖时不播放动画"));
    // An empty background setting is skipped here, while musicProblem and movieProblem handle
    // empty settings themselves.
    if (!a.bkimg.isEmpty()) {
        addSetting(report.settings, QStringLiteral("背景图片") + quoted(a.bkimg), pictureProblem(settingFile(a.bkimg)),
            QStringLiteral("抽奖时不显示这张背景图片"));
    }
    // Prize pictures are checked only when class captions are shown, and each class without a
    // picture is skipped.
    if (!a.hideClass) {
        for (const PrizeClass &c : a.classes) {
            if (c.rec.Pic.isEmpty())
                continue;
            addSetting(report.settings,
                QStringLiteral("奖项") + quoted(c.name) + QStringLiteral("的奖品图片") + quoted(c.rec.Pic),
                pictureProblem(settingFile(c.rec.Pic)), QStringLiteral("抽奖时不显示奖品图片"));
        }
    }

    // Preset lines are completed with the folder the candidates were listed from: a folder kept
    // relative to the program lists with the program's folder in front.
    const QString listed = a.personlist.isEmpty() || AppDir::isAbsolute(a.personlist)
        ? a.personlist
        : QDir::toNativeSeparators(AppDir::path() + AppDir::toNative(a.personlist));
    const PresetWinners::Result preset = PresetWinners::load(a.id, listed, candidates);
    report.presetFile = preset.file;
    report.presetUnmatched = preset.unmatched;
    return report;
}

QString Report::summary() const
{
    QStringList parts;
    if (!photos.isEmpty()) {
        QString s = QStringLiteral("抽奖照片（") + native(AppDir::resolve(photoFolder)) + QStringLiteral("）中有")
            + QString::number(photos.size()) + QStringLiteral("张无法显示，抽奖时显示为错误图片：");
        // At most kMaxListed files are named; when there are, say, 3 more, a last line counts
        // those 3.
        for (int i = 0; i < qMin(int(photos.size()), kMaxListed); ++i) {
            s += QStringLiteral("\r    ") + QFileInfo(photos.at(i).what).fileName() + QStringLiteral("：")
                + photos.at(i).reason;
        }
        if (photos.size() > kMaxListed)
            s += QStringLiteral("\r    ……另有") + QString::number(photos.size() - kMaxListed) + QStringLiteral("张");
        parts << s;
    }
    if (photosCut()) {
        parts << QStringLiteral("照片检查中途取消，只检查了") + QString::number(photosChecked)
                + QStringLiteral("张（共") + QString::number(photoCount) + QStringLiteral("张）。");
    }
    for (const Problem &p : settings)
        parts << p.what + QStringLiteral("：") + p.reason + QStringLiteral("。");
    if (!presetUnmatched.isEmpty()) {
        QString s = QStringLiteral("预设中奖名单") + quoted(QFileInfo(presetFile).fileName()) + QStringLiteral("中有")
            + QString::number(presetUnmatched.size()) + QStringLiteral("行与抽奖照片不匹配，抽奖时将略去：");
        for (int i = 0; i < qMin(int(presetUnmatched.size()), kMaxListed); ++i) {
            const QString &line = presetUnmatched.at(i);
            // A preset line longer than kMaxShownLineLength is cut to that length and ends with an
            // ellipsis.
            s += QStringLiteral("\r    ")
                + (line.size() > PresetWinners::kMaxShownLineLength
                        ? line.left(PresetWinners::kMaxShownLineLength) + QStringLiteral("…")
                        : line);
        }
        if (presetUnmatched.size() > kMaxListed) {
            s += QStringLiteral("\r    ……另有") + QString::number(presetUnmatched.size() - kMaxListed)
                + QStringLiteral("行");
        }
        parts << s;
    }
    // Parts are separated by blank lines; when every list is empty the text holds only the heading
    // and the closing question.
    return QStringLiteral("开始抽奖前的检查发现以下问题：\r\r") + parts.join(QStringLiteral("\r\r"))
        + QStringLiteral("\r\r选“是”仍然开始抽奖，选“否”返回修改。");
}

} // namespace ld::RehearsalCheck
