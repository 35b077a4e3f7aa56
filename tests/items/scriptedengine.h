#pragma once

// The scripted stand-in engine (scriptedengine.cpp, built as "enc" beside the tests that start it), seen from a
// test: the folder it reads its plan from and logs its starts to.

#include "framework/oxpref.h"
#include "items/oxmconverttaskutils.h"
#include "support/sandbox.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

class ScriptedEngine
{
public:
    // Points the engine at a new folder, with the task pop-ups off; false when no scripted engine lies beside the
    // test.
    bool setUp()
    {
        m_folder = Test::makeFolder();
        qputenv("OXM_SCRIPTED_ENGINE", m_folder.toUtf8());
        OxPref::setValue("show_info", false);
        return QFileInfo(OxmConvertTaskUtils::s_encCmd()).isExecutable();
    }

    // The acts of the next starts, one a line; the last one stands for every later start. Forgets earlier starts.
    void plan(const QByteArray &acts)
    {
        Test::writeFile(m_folder + "/plan", acts);
        QFile::remove(m_folder + "/runs");
    }
    void plan(const QStringList &acts) { plan(acts.join(u'\n').toUtf8() + '\n'); }

    // One line a start since the last plan: the working folder, then the arguments, separated by tabs.
    QStringList runs() const
    {
        return QString::fromUtf8(Test::readFile(m_folder + "/runs")).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    QString m_folder;
};
