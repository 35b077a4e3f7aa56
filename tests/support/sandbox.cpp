/*
 * Redirects the process environment into a fresh temporary tree and adds file helpers for
 * fixtures, of which makeFolder relies on HOME as the constructor left it.
 */
#include "sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Test {

Sandbox::Sandbox()
{
    if (!m_root.isValid())
        qFatal("Cannot make the sandbox: %s", qPrintable(m_root.errorString()));

    static constexpr std::pair<const char *, const char *> folders[] = {
        {"HOME", "home"},
        {"TMPDIR", "tmp"},
        {"XDG_RUNTIME_DIR", "run"},
        {"XDG_CACHE_HOME", "home/.cache"},
        {"XDG_CONFIG_HOME", "home/.config"},
        {"XDG_DATA_HOME", "home/.local/share"},
    };
    for (const auto &[variable, name] : folders) {
        const QString path = m_root.filePath(name);
        QDir().mkpath(path);
        // The XDG rules ask for a runtime folder that its owner alone can enter; the same mode
        // suits the others.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(variable, QFile::encodeName(path));
    }
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

QString makeFolder()
{
    QTemporaryDir folder(QDir::home().filePath("folder-XXXXXX"));
    // Otherwise the folder would vanish with this local object on return. It lies under HOME, so
    // the removal of m_root takes it away later.
    folder.setAutoRemove(false);
    return folder.path();
}

QString writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("Cannot write %s: %s", qPrintable(path), qPrintable(file.errorString()));
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace Test
