#pragma once

#include <QString>
#include <QTest>
#include <QTextBrowser>

#include <utility>

// Renders information pages as the information window shows them, into OXM_PAGE_SHOTS, for a person to look at.
// Without that folder it does nothing.
namespace PageShots {

inline QString folder()
{
    return qEnvironmentVariable("OXM_PAGE_SHOTS");
}

// Each page goes to <name>.png; false when a picture could not be written.
inline bool save(const QList<std::pair<QString, QString>> &pages)
{
    if (folder().isEmpty())
        return true;
    for (const auto &[name, html] : pages) {
        QTextBrowser browser;
        browser.resize(700, 900);
        browser.setHtml(QStringLiteral("<html><body>") + html + QStringLiteral("</body></html>"));
        if (!browser.grab().save(folder() + u'/' + name + QStringLiteral(".png")))
            return false;
    }
    return true;
}

} // namespace PageShots
