/*
 * Runs the media-info tool for one file after another on the worker thread and gathers one entry
 * per file, so that covers stay aligned with the input list.
 */
#include "oxmcoverpicker.h"

#include "conversion/covertool.h"
#include "items/oxmconverttaskutils.h"

#include <QFileInfo>

OxmCoverPicker::OxmCoverPicker(const QStringList &files, QObject *parent) : QThread(parent), m_files(files) {}

OxmCoverPicker::~OxmCoverPicker() = default;

void OxmCoverPicker::run()
{
    pickCover();
}

void OxmCoverPicker::pickCover()
{
    QStringList covers;
    for (const QString &file : m_files) {
        if (!m_running)
            break;
        covers.append(pickOne(file));
    }
    // A run told to quit reports nothing, not even the covers it made.
    if (covers.size() == m_files.size() && m_running)
        emit makeCoverFinished(m_files, covers);
}

QString OxmCoverPicker::pickOne(const QString &file)
{
    const QString bitmap = CoverTool::newBitmapPath();
    CoverTool::draw(OxmConvertTaskUtils::s_oxminfoCmd(), file, bitmap, m_running);
    // The bitmap's existence alone decides the result; whatever draw() returns is not looked at.
    return QFileInfo::exists(bitmap) ? bitmap : noCover();
}
