/*
 * Finds and strips the byte-order marks of text files, turns and mirrors pictures, and picks a
 * parent for message boxes. removeFileBOMHeader() leaves the source file untouched; a result that
 * differs from the given path tells the caller that there is a copy to remove.
 */
#include "items/oxmconverttaskutils.h"

#include "items/writelog.h"

#include "framework/oxfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTransform>
#include <QUuid>
#include <QWidget>

namespace {

constexpr char Utf8Mark[] = "\xEF\xBB\xBF";
constexpr char Utf16LeMark[] = "\xFF\xFE";
// Files shorter than this are never copied, whatever their mark.
constexpr qint64 ShortestMarkedFile = 4;

constexpr int TurnBits = 3;
constexpr int MirrorBit = 4;

bool acceptsMark(int encoding, int markEncoding)
{
    return encoding == OxmConvertTaskUtils::AnyBom || encoding == markEncoding;
}

} // namespace

int OxmConvertTaskUtils::fileBOMHeaderLength(const char *data, qint64 length, int encoding)
{
    // Two bytes are too few even for the two-byte mark.
    if (!data || length < 3)
        return -1;
    const QByteArrayView start(data, 3);
    if (start.startsWith(Utf8Mark))
        return acceptsMark(encoding, Utf8Bom) ? 3 : -1;
    if (start.startsWith(Utf16LeMark))
        return acceptsMark(encoding, Utf16LeBom) ? 2 : -1;
    return -1;
}

QString OxmConvertTaskUtils::removeFileBOMHeader(const QString &path, int encoding)
{
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly) || source.size() < ShortestMarkedFile)
        return path;
    const qint64 size = source.size();
    const QByteArray content = source.read(size);
    if (content.size() < size)
        return path;
    const int mark = fileBOMHeaderLength(content.constData(), content.size(), encoding);
    if (mark < 0)
        return path;

    // The random name keeps copies from overwriting each other; the suffix is kept, so the copy
    // still has the extension of its source.
    const QString copyPath = QDir::toNativeSeparators(Ox::tempPath()) + QDir::separator()
                             + QUuid::createUuid().toString() + u'.' + QFileInfo(path).suffix();
    QFile copy(copyPath);
    // Only a view, so content must outlive it. The mark always fits, since one is found only in
    // three bytes or more.
    const QByteArrayView rest = QByteArrayView(content).sliced(mark);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Truncate) || copy.write(rest.data(), rest.size()) != rest.size())
        return path;
    return copyPath;
}

QImage OxmConvertTaskUtils::rotate_flip(const QImage &picture, int mode)
{
    const int turns = mode & TurnBits;
    const bool mirror = mode & MirrorBit;
    // Mode 5 is a quarter turn plus the mirror, 4 the mirror alone. Other modes with both low bits
    // clear end here, even 12 with its mirror bit set.
    if (turns == 0 && mode != MirrorBit) {
        OXM_LOG_POINT();
        return picture.copy();
    }
    // Quarter turns are exact and keep the pixel format with its colour table.
    QImage turned = turns == 0 ? picture.copy() : picture.transformed(QTransform().rotate(90.0 * turns));
    // Mirroring before a single quarter turn would give a different picture, so the turn comes
    // first.
    return mirror ? turned.mirrored(true, false) : turned;
}

QWidget *OxmConvertTaskUtils::msgBoxParent(QWidget *widget)
{
    // parentWidget() also leads from a dialog to its owner, so the climb passes inner windows and
    // ends at the widget without a parent.
    QWidget *outermost = widget ? widget->parentWidget() : nullptr;
    while (outermost && outermost->parentWidget())
        outermost = outermost->parentWidget();
    return outermost;
}

bool OxmConvertTaskUtils::isEqualStringList(const QStringList &first, const QStringList &second)
{
    return first == second;
}
