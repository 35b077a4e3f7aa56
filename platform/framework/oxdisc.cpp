#include "framework/oxdisc_p.h"

#include "framework/oxlog.h"

#include <QDir>
#include <QFile>
#include <QMutex>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace Ox {
namespace {

constexpr QLatin1StringView MountInfoFile{"/proc/self/mountinfo"};
constexpr QLatin1StringView MountsFile{"/proc/self/mounts"};

// What may follow a disc's root in a task's location: a file below it, a title or track suffix.
constexpr QStringView RootBoundaries = u"/?|";

// The mount table escapes blanks, tabs, line feeds and backslashes as three octal digits ("\040").
QString unescapeMountField(const QByteArray &field)
{
    QByteArray plain;
    plain.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                plain += char(code);
                i += 3;
                continue;
            }
        }
        plain += field[i];
    }
    return QFile::decodeName(plain);
}

bool isOpticalDevice(const QString &device)
{
    return device.startsWith(QLatin1StringView("/dev/sr"));
}

bool isOpticalFileSystem(const QByteArray &type)
{
    return type == "iso9660" || type == "udf";
}

// One line of the mount table: "36 35 98:0 / /media/cdrom ro - iso9660 /dev/sr0 ro".
std::optional<OpticalDisc> parseMountInfoLine(const QByteArray &line)
{
    const QList<QByteArray> fields = line.split(' ');
    const qsizetype separator = fields.indexOf("-");
    if (separator < 5 || separator + 2 >= fields.size())
        return std::nullopt;
    const QByteArray &type = fields[separator + 1];
    const QString device = unescapeMountField(fields[separator + 2]);
    if (!isOpticalFileSystem(type) && !isOpticalDevice(device))
        return std::nullopt;
    return OpticalDisc{device, unescapeMountField(fields[4])};
}

QList<OpticalDisc> readSystemDiscs()
{
    QList<OpticalDisc> discs;
    QFile table(MountInfoFile);
    // Read whole: the kernel builds the table as it is read, and readLine() on a sequential file may stop short.
    if (table.open(QIODevice::ReadOnly))
        discs = mountedOpticalDiscs(table.readAll());
    else
        qCWarning(lcOxPlatform, "Cannot read the mount table %s", qPrintable(QString(MountInfoFile)));

    // Drives without a mounted disc still hold one when an audio CD is in them.
    const QStringList drives = QDir(QStringLiteral("/sys/block")).entryList({QStringLiteral("sr*")}, QDir::Dirs);
    for (const QString &drive : drives) {
        const QString device = QStringLiteral("/dev/") + drive;
        const bool known = std::any_of(discs.cbegin(), discs.cend(), [&](const auto &d) { return d.device == device; });
        if (!known && QFileInfo::exists(device))
            discs.append(OpticalDisc{device, {}});
    }
    return discs;
}

// The discs of the system, read again only when the kernel reports a change of the mount table.
class DiscTable
{
public:
    DiscTable() : m_mountsFd(::open(QFile::encodeName(MountsFile).constData(), O_RDONLY | O_CLOEXEC)) {}
    ~DiscTable()
    {
        if (m_mountsFd >= 0)
            ::close(m_mountsFd);
    }
    DiscTable(const DiscTable &) = delete;
    DiscTable &operator=(const DiscTable &) = delete;

    QList<OpticalDisc> discs()
    {
        const QMutexLocker lock(&m_mutex);
        if (m_injected)
            return *m_injected;
        if (!m_loaded || mountsChanged()) {
            m_discs = readSystemDiscs();
            m_loaded = true;
        }
        return m_discs;
    }

    void inject(const std::optional<QList<OpticalDisc>> &discs)
    {
        const QMutexLocker lock(&m_mutex);
        m_injected = discs;
    }

private:
    // Without the file to watch, every question reads the table again.
    bool mountsChanged() const
    {
        if (m_mountsFd < 0)
            return true;
        pollfd watch{m_mountsFd, POLLPRI, 0};
        return ::poll(&watch, 1, 0) > 0 && (watch.revents & (POLLPRI | POLLERR));
    }

    QMutex m_mutex;
    const int m_mountsFd;
    bool m_loaded = false;
    QList<OpticalDisc> m_discs;
    std::optional<QList<OpticalDisc>> m_injected;
};

DiscTable &discTable()
{
    static DiscTable table;
    return table;
}

// Whether the path is the root itself or lies below it: "/media/cdrom/x", "/dev/sr0?cdda", "/media/cdrom|3".
bool liesUnder(const QString &path, const QString &root)
{
    if (root.isEmpty() || !path.startsWith(root))
        return false;
    if (path.size() == root.size())
        return true;
    return RootBoundaries.contains(path.at(root.size()));
}

// The roots of the discs: mount points and drives.
QStringList rootsOf(const QList<OpticalDisc> &discs)
{
    QStringList roots;
    for (const OpticalDisc &disc : discs) {
        for (const QString &root : {disc.mountPoint, disc.device}) {
            if (!root.isEmpty())
                roots.append(QDir::cleanPath(root));
        }
    }
    return roots;
}

QString longestRootOf(const QString &path, const QStringList &roots)
{
    QString best;
    for (const QString &root : roots) {
        if (root.size() > best.size() && liesUnder(path, root))
            best = root;
    }
    return best;
}

// The start of the path, up to a boundary, that is a link to a root: the system links "/dev/cdrom" to "/dev/sr0",
// and "/media/cdrom" to the folder where the disc is mounted.
QString linkToRoot(const QString &path, const QStringList &roots)
{
    QStringList targets;
    for (const QString &root : roots)
        targets.append(QFileInfo(root).canonicalFilePath());
    for (qsizetype end = 1; end <= path.size(); ++end) {
        if (end < path.size() && !RootBoundaries.contains(path.at(end)))
            continue;
        const QFileInfo start(path.left(end));
        if (start.isSymLink()) {
            const QString target = start.canonicalFilePath();
            if (!target.isEmpty() && targets.contains(target))
                return start.filePath();
        }
    }
    return {};
}

} // namespace

QList<OpticalDisc> mountedOpticalDiscs(const QByteArray &mountInfo)
{
    QList<OpticalDisc> discs;
    const QList<QByteArray> lines = mountInfo.split('\n');
    for (const QByteArray &line : lines) {
        if (auto disc = parseMountInfoLine(line))
            discs.append(*disc);
    }
    return discs;
}

bool isInDisc(const QString &path, QString &root)
{
    const QStringList roots = rootsOf(discTable().discs());
    QString found = longestRootOf(path, roots);
    if (found.isEmpty())
        found = linkToRoot(path, roots);
    if (found.isEmpty())
        return false;
    root = found;
    return true;
}

QList<OpticalDisc> opticalDiscs()
{
    return discTable().discs();
}

void setOpticalDiscsForTesting(const std::optional<QList<OpticalDisc>> &discs)
{
    discTable().inject(discs);
}

} // namespace Ox
