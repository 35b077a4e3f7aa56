#pragma once

#include "items/writelog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

// Counts the log points that one source file of the library writes from now on. It starts with empty log files and
// expects fewer points than fill one.
class LogPoints
{
public:
    explicit LogPoints(const QString &sourceFile)
        : m_header(QStringLiteral("^%1\\(\\d+\\) : ").arg(QRegularExpression::escape(sourceFile)),
                   QRegularExpression::MultilineOption)
    {
        QFile::remove(firstFile());
        QFile::remove(Oxm::secondLogFile(firstFile()));
    }

    int count() const
    {
        QFile file(firstFile());
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        const QString text = QString::fromLocal8Bit(file.readAll());
        int points = 0;
        for (auto match = m_header.globalMatch(text); match.hasNext(); match.next())
            ++points;
        return points;
    }

    // The log of this test program.
    static QString firstFile()
    {
        return Oxm::firstLogFile(QCoreApplication::applicationFilePath(), QDir::tempPath()).value_or(QString());
    }

private:
    QRegularExpression m_header;
};
