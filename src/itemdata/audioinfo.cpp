// The first sound stream of a file, as the media-info tool reports it.

#include "itemdata/oxmtaskitemassist.h"

#include "items/oxmconverttaskutils.h"

#include <QDomDocument>
#include <QFileInfo>
#include <QProcess>

namespace {

// Files that are surely no sound; the endings carry no dot, so 'Annexe' is skipped too.
const char *const invalidFile[] = {"exe", "lnk", "rar", "doc", "docx", nullptr};

constexpr int ReportWaitMs = 20000;
// The report must begin within this many lines of the output and end within as many after it begins.
constexpr int ReportLineLimit = 100;

const QLatin1StringView ReportStart{"<?xml version="};
const QLatin1StringView ReportEnd{"</media>"};

bool isSkipped(const QString &path)
{
    for (const char *const *ending = invalidFile; *ending; ++ending) {
        if (path.endsWith(QLatin1StringView(*ending), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The tool writes its report among other lines; the lines from its declaration to its end tag are the report.
QString cutReport(const QString &output)
{
    QString report;
    bool inside = false;
    int count = 0;
    for (QStringView line : QStringView(output).split(QLatin1Char('\n'))) {
        if (line.startsWith(ReportStart)) {
            inside = true;
            count = 0;
        } else {
            ++count;
        }
        if (count == ReportLineLimit)
            return {};
        if (inside) {
            if (line.startsWith(ReportEnd)) {
                line = line.left(ReportEnd.size());
                inside = false;
            }
            report += line;
            report += QLatin1Char('\n');
        }
    }
    return report;
}

QMap<QString, QString> firstSoundStream(const QString &report)
{
    QDomDocument document;
    if (report.isEmpty() || !document.setContent(report, false))
        return {};
    const QString streamTag = QStringLiteral("stream");
    for (QDomElement stream = document.documentElement().firstChildElement(streamTag); !stream.isNull();
         stream = stream.nextSiblingElement(streamTag)) {
        QMap<QString, QString> attributes;
        const QDomNamedNodeMap nodes = stream.attributes();
        for (int i = 0; i < nodes.count(); ++i) {
            const QDomAttr attribute = nodes.item(i).toAttr();
            attributes.insert(attribute.name(), attribute.value());
        }
        if (attributes.value(QStringLiteral("type")) == QLatin1String("audio"))
            return attributes;
    }
    return {};
}

} // namespace

QMap<QString, QString> soundStreamOfReport(const QString &toolOutput)
{
    return firstSoundStream(cutReport(toolOutput));
}

QMap<QString, QString> OxmTaskItemAssist::getAudioInfo(const QString &path)
{
    if (isSkipped(path))
        return {};
    const QString tool = OxmConvertTaskUtils::s_oxminfoCmd();
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setWorkingDirectory(QFileInfo(tool).absolutePath());
    process.start(tool, {QStringLiteral("-i"), path}, QIODevice::ReadWrite);
    if (!process.waitForFinished(ReportWaitMs) || process.error() == QProcess::FailedToStart
        || process.exitStatus() == QProcess::CrashExit) {
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    QByteArray output = process.readAllStandardError();
    if (const qsizetype zero = output.indexOf('\0'); zero >= 0)
        output.truncate(zero);
    return soundStreamOfReport(QString::fromUtf8(output));
}
