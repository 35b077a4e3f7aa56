#pragma once

#include "profiles/profilekeys.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

// One parameter as a template gives it: its value and, for the panel, the values offered and the quality levels.
struct OxProfileTemplateParam
{
    QVariant value;
    QStringList choices;
    // High, normal and low for a bit rate.
    QStringList levels;
};

// A template, parsed and with its base already merged in. Templates are XML files "<name>.format.xml":
//
//   <profile id="psp" kind="video" group="PLAYSTATION" order="40" base="mp4.format.xml">
//     <name>PSP Video</name>
//     <tag key="format">mp4</tag>
//     <list key="device"><item>PSP</item></list>
//     <param key="s" value="480x272"/>
//   </profile>
//
// A template that names a base takes everything from it and replaces what it gives itself; a parameter it gives
// keeps the base's choices and levels unless it lists its own.
struct OxProfileTemplate
{
    QString url;
    QString fileName;
    QString id;
    QString name;
    QString description;
    QString group;
    Ox::ProfileKind kind = Ox::ProfileKind::Unknown;
    // Position in the catalogue: lower comes first; the first of a kind is its default.
    int order = 0;
    // Saved by the user rather than installed.
    bool custom = false;
    // The file name of the template this one derives from; empty when it names none.
    QString base;
    QMap<QString, QString> tags;
    QMap<QString, QStringList> lists;
    QMap<QString, OxProfileTemplateParam> params;
};

namespace Ox {

// "video", "audio" or "picture"; empty for Unknown.
QString profileKindText(ProfileKind kind);

// The type name of a parameter key: "bool" for switches, "int", "bitrate", "size", "rate", "aspect", "time" or
// "text". Keys beginning with "flag_" are switches.
QString profileParamType(const QString &key);
// A parameter's text as the variant its type asks for: switches are booleans, counts integers, the rest texts.
QVariant profileParamValue(const QString &key, const QString &text);

// The templates of a folder, keyed by url (folder + "/" + file name). A damaged template, one whose base is missing
// and a chain of bases that comes back on itself are reported in the log and left out; the rest load. Bases are
// looked up in this folder, then among the given templates.
QMap<QString, OxProfileTemplate> readProfileTemplates(const QString &folder, bool custom,
                                                      const QMap<QString, OxProfileTemplate> &known = {});

// Writes a custom template that derives from its base and gives the listed parameters. False when it could not be
// written.
bool writeProfileTemplate(const QString &path, const OxProfileTemplate &profile);

} // namespace Ox
