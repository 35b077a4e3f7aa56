#pragma once

#include <QString>

#include <optional>

// The diagnostic log of the process: a text file in the system temporary folder named after the executable with
// ".1.log" appended, and its older copy ending in ".2.log". Every record is one line, handed to the file system
// before the call returns; once the first file holds 8192 bytes it becomes the older copy. Logging is always on,
// failures are silent, and any thread may log.

// Formats the arguments by the printf rules of the C library into at most 1023 bytes and appends them as one
// record. Strings travel as NUL-terminated bytes, numbers as int. Answers 1 on every path.
int WriteLog(QString format, ...);

// The path of the running executable, empty before the application object exists.
void GetModuleName(QString &path);

namespace Oxm {

// Writes one log point: a header naming the source file (without folders), the line and the local time, then the
// message as it stands. Both records go out together, never split by another thread's records.
void writeLogPoint(const char *sourceFile, int line, const char *message = "");

// Where the log lies for an executable: nothing when its path has no "/" after the first character.
std::optional<QString> firstLogFile(const QString &executablePath, const QString &temporaryFolder);
QString secondLogFile(const QString &firstLogFile);

// The size at which the first file becomes the older copy.
inline constexpr qint64 LogFileLimit = 8192;

} // namespace Oxm

// A log point at this line of this source file, with an optional fixed message.
#define OXM_LOG_POINT(...) ::Oxm::writeLogPoint(__FILE__, __LINE__ __VA_OPT__(, ) __VA_ARGS__)
