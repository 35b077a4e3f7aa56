/*
 * Turns a probed record into the XML text that oxminfo prints. The medium's properties go on the
 * root element, then streams and chapters follow as empty elements that share one budget of
 * MaximumEntries, streams first.
 */
#include "oxminfo/inforeport.h"

#include "media/recordkeys.h"

#include <QXmlStreamWriter>

namespace Info {
namespace {

// Attribute text on one line: control characters, line breaks included, become spaces.
QString attributeText(const QVariant &value)
{
    // Seventeen significant digits let a double be read back exactly; 0.1 is written as
    // 0.10000000000000001.
    QString text = value.typeId() == QMetaType::Double ? QString::number(value.toDouble(), 'g', 17) : value.toString();
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    return text;
}

void writeAttributes(QXmlStreamWriter &xml, const QVariantMap &map)
{
    for (auto entry = map.cbegin(); entry != map.cend(); ++entry) {
        // Values with no text form, such as nested maps, are left out.
        if (entry.value().canConvert<QString>())
            xml.writeAttribute(entry.key(), attributeText(entry.value()));
    }
}

void writeEntries(QXmlStreamWriter &xml, const QString &element, const QList<QVariantMap> &entries, int room)
{
    // The clamp matters because room can be negative and first() needs a count within the list.
    for (const QVariantMap &entry : entries.first(std::clamp<qsizetype>(room, 0, entries.size()))) {
        xml.writeEmptyElement(element);
        writeAttributes(xml, entry);
    }
}

} // namespace

QByteArray reportOf(const Media::Record &record)
{
    QByteArray report;
    QXmlStreamWriter xml(&report);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("media"));
    writeAttributes(xml, record.props);

    // A stream without a length of its own lasts as long as the medium, so that a looped sound is looped.
    QList<QVariantMap> streams = record.streams;
    // Fills in a copy, as the record is const; a stream's own duration is kept.
    if (const QVariant duration = record.props.value(Key::Duration); duration.isValid()) {
        for (QVariantMap &stream : streams) {
            if (!stream.contains(Key::Duration))
                stream.insert(Key::Duration, duration);
        }
    }
    writeEntries(xml, QStringLiteral("stream"), streams, MaximumEntries);
    // With 88 streams two chapters still fit; with 95, 90 streams are written and the room of -5
    // becomes none.
    writeEntries(xml, QStringLiteral("chapter"), record.chapters, MaximumEntries - int(streams.size()));
    xml.writeEndElement();
    xml.writeEndDocument();
    return report;
}

} // namespace Info
