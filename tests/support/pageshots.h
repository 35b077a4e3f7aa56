#pragma once

#include <QImage>
#include <QRegularExpression>
#include <QString>
#include <QTextBrowser>
#include <QWidget>

#include <utility>

// Pictures of pages, windows and frames, kept in the folder that OXM_PAGE_SHOTS names for a person to look at.
// Without that folder nothing is written and every call succeeds.
namespace PageShots {

inline QString folder()
{
    return qEnvironmentVariable("OXM_PAGE_SHOTS");
}

// Keeps the picture as <name>.png, the name's blanks and signs made file-safe; false when it could not be written.
inline bool keep(const QImage &picture, const QString &name)
{
    if (folder().isEmpty())
        return true;
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]+"));
    return picture.save(folder() + u'/' + QString(name).replace(unsafe, QStringLiteral("_")) + QStringLiteral(".png"));
}

inline bool keep(QWidget *widget, const QString &name)
{
    return folder().isEmpty() || keep(widget->grab().toImage(), name);
}

// Renders each page's HTML as the information window shows it, into <name>.png.
inline bool save(const QList<std::pair<QString, QString>> &pages)
{
    for (const auto &[name, html] : pages) {
        if (folder().isEmpty())
            return true;
        QTextBrowser browser;
        browser.resize(700, 900);
        browser.setHtml(QStringLiteral("<html><body>") + html + QStringLiteral("</body></html>"));
        if (!keep(&browser, name))
            return false;
    }
    return true;
}

} // namespace PageShots
