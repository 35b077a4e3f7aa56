#include "items/writelog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int RecordCapacity = 1024; // with the closing NUL
constexpr QLatin1StringView FirstSuffix{".1.log"};
constexpr QLatin1StringView SecondSuffix{".2.log"};

// The log files are shared by every thread of the process: one append and its move happen at a time.
QMutex &logMutex()
{
    static QMutex mutex;
    return mutex;
}

QByteArray formatRecord(const char *format, va_list arguments)
{
    char buffer[RecordCapacity] = {};
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    return QByteArray(buffer);
}

QByteArray formatRecord(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    QByteArray record = formatRecord(format, arguments);
    va_end(arguments);
    return record;
}

class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    int get() const { return m_fd; }

private:
    int m_fd;
};

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

// A hard link planted at the log's name would make each record land in another of our files.
bool isOwnPlainFile(const struct stat &status)
{
    return S_ISREG(status.st_mode) && status.st_nlink == 1 && status.st_uid == ::geteuid();
}

// The temporary folder is shared by every user and the file name is predictable: the log is appended to only when
// it is a plain file of ours, never through a symbolic or hard link, a pipe or someone else's file.
void appendRecord(const QByteArray &text)
{
    QString executable;
    GetModuleName(executable);
    const std::optional<QString> first = Oxm::firstLogFile(executable, QDir::tempPath());
    if (!first)
        return;

    const QByteArray firstPath = QFile::encodeName(*first);
    const FileDescriptor file(::open(
        firstPath.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, S_IRUSR | S_IWUSR));
    struct stat status = {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !isOwnPlainFile(status))
        return;
    if (!writeAll(file.get(), text + '\n') || ::fstat(file.get(), &status) != 0)
        return;

    if (status.st_size >= Oxm::LogFileLimit) {
        // One rename replaces the older copy; when it fails the first file stays and the next record tries again.
        const QByteArray secondPath = QFile::encodeName(Oxm::secondLogFile(*first));
        ::rename(firstPath.constData(), secondPath.constData());
    }
}

} // namespace

// va_start needs a format passed by value: a reference would leave the arguments undefined.
int WriteLog(QString format, ...) // NOLINT(performance-unnecessary-value-param)
{
    const QByteArray localFormat = format.toLocal8Bit();
    va_list arguments;
    va_start(arguments, format);
    const QByteArray record = formatRecord(localFormat.constData(), arguments);
    va_end(arguments);

    const QMutexLocker lock(&logMutex());
    appendRecord(record);
    return 1;
}

void GetModuleName(QString &path)
{
    path = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

namespace Oxm {

void writeLogPoint(const char *sourceFile, int line, const char *message)
{
    const char *slash = std::strrchr(sourceFile, '/');
    const char *fileName = slash ? slash + 1 : sourceFile;
    const QByteArray now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")).toLocal8Bit();
    const QByteArray header = formatRecord("%s(%d) : %s %08x", fileName, line, now.constData(), 0);
    const QByteArray text = QByteArray(message).left(RecordCapacity - 1);

    const QMutexLocker lock(&logMutex());
    appendRecord(header);
    appendRecord(text);
}

std::optional<QString> firstLogFile(const QString &executablePath, const QString &temporaryFolder)
{
    const qsizetype slash = executablePath.lastIndexOf(u'/');
    if (slash <= 0 || slash == executablePath.size() - 1)
        return std::nullopt;
    return temporaryFolder + executablePath.mid(slash) + FirstSuffix;
}

QString secondLogFile(const QString &firstLogFile)
{
    return firstLogFile.chopped(FirstSuffix.size()) + SecondSuffix;
}

} // namespace Oxm
