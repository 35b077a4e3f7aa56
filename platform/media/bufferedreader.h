#pragma once

#include "media/discreader.h"

#include <QByteArray>

#include <cstring>

namespace Media {

// A reader that makes its data a piece at a time: fill() gives the next piece, an empty one at the end.
class BufferedReader : public DiscReader
{
public:
    qint64 read(char *data, qint64 maxSize) final
    {
        if (!m_error.isEmpty())
            return -1;
        qint64 done = 0;
        while (done < maxSize) {
            if (m_at == m_buffer.size()) {
                m_at = 0;
                m_buffer.clear();
                if (!fill(m_buffer))
                    return done > 0 ? done : -1;
                if (m_buffer.isEmpty())
                    break;
            }
            const qint64 count = std::min<qint64>(maxSize - done, m_buffer.size() - m_at);
            memcpy(data + done, m_buffer.constData() + m_at, size_t(count));
            m_at += count;
            done += count;
        }
        return done;
    }
    QString errorString() const final { return m_error; }

protected:
    // Appends the next piece of data; false, after fail(), when it cannot be read.
    virtual bool fill(QByteArray &buffer) = 0;
    // Data that comes before the first piece, such as a header.
    void setLeadingData(QByteArray data)
    {
        m_buffer = std::move(data);
        m_at = 0;
    }
    bool fail(const QString &reason)
    {
        m_error = reason;
        return false;
    }

private:
    QByteArray m_buffer;
    qsizetype m_at = 0;
    QString m_error;
};

} // namespace Media
