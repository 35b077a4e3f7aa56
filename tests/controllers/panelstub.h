#pragma once

#include "controllers/editcontroller.h"
#include "profiles/oxmprofiledata.h"

#include <QObject>

// Stands in for the host's profile panel: every profile it is asked for takes the parameters it shows, the url
// staying as asked. It notes each request, the url it came with and whether it was for saving.
struct PanelStub : QObject
{
    explicit PanelStub(EditController &edit)
    {
        connect(&edit, qOverload<OxmProfileData &, bool>(&EditController::getProfileData), this,
                &PanelStub::getProfileData);
    }

    void getProfileData(OxmProfileData &data, bool forsave)
    {
        askedUrls.append(data.url());
        forSave.append(forsave);
        data.m_params.insert(shown);
    }

    QMap<QString, QVariant> shown;
    QStringList askedUrls;
    QList<bool> forSave;
};
