#include "itemdata/oxmtaskitemdata.h"

#include "framework/tagkeys.h"
#include "profiles/oxprofilemanager.h"

#include <algorithm>

// The task keeps its own media kind and output name whatever profile it is given.
void OxmTaskItemData::setProfileData(const OxmProfileData &profile, OxProfileManager *manager)
{
    const QString mediaType = m_profile.mediaType();
    m_profile = profile;
    m_profile.setMediaType(mediaType);
    m_profile.setParam(Param::FileName, displayName());
    copyMetadataFromSource(manager);
    m_dataDirty = true;
}

// Lyrics and cover always travel; the tags only where the output format can carry them. Nothing is removed.
void OxmTaskItemData::copyMetadataFromSource(OxProfileManager *manager)
{
    const auto copy = [this](QLatin1StringView key) {
        if (const auto value = m_props.constFind(key); value != m_props.cend())
            m_profile.setParam(key, value->toString());
    };
    copy(Tag::Lyrics);
    copy(Tag::Cover);
    if (!manager || !manager->canWriteMetadata(m_profile.url()))
        return;
    std::for_each(Tag::All.cbegin(), Tag::All.cend(), copy);
}

bool OxmTaskItemData::isMetadata(const QString &key)
{
    return std::any_of(Tag::All.cbegin(), Tag::All.cend(), [&](QLatin1StringView tag) { return key == tag; });
}
