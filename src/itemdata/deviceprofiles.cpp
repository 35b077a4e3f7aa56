// Which output profiles suit which portable players.

#include "itemdata/oxmtaskitemassist.h"

#include "profiles/oxprofilemanager.h"
#include "profiles/profilekeys.h"

#include <QDir>

#include <algorithm>

namespace {

struct FamilyRange
{
    int first;
    int last;
    const char *file;
};

// The default profile of each device family; every other family gets DefaultFamilyFile.
const FamilyRange FamilyFiles[] = {
    {1, 5, "mp3.format.xml"},
    {7, 7, "mp3.format.xml"},
    {9, 9, "mp3.format.xml"},
    {16, 16, "ipod_nano_240p.format.xml"},
    {17, 17, "mp3.format.xml"},
    {18, 18, "ipod_nano_240p.format.xml"},
    {128, 128, "mp3.format.xml"},
    {130, 130, "mp3.format.xml"},
    {132, 133, "mp3.format.xml"},
    {10000, 10001, "iphone.format.xml"},
    {10002, 10002, "iphone_3g.format.xml"},
    {10003, 10003, "iphone_4.format.xml"},
    {10004, 10004, "iphone_4s.format.xml"},
    {10005, 10005, "iphone_5.format.xml"},
    {10006, 10006, "iphone_5c.format.xml"},
    {10007, 10007, "iphone_5s.format.xml"},
    {10008, 10008, "iphone_6.format.xml"},
    {10009, 10009, "iphone_6_plus.format.xml"},
    {11000, 11000, "ipod_touch.format.xml"},
    {11001, 11001, "ipod_touch_2.format.xml"},
    {11002, 11002, "ipod_touch_3.format.xml"},
    {11003, 11003, "ipod_touch_4.format.xml"},
    {11004, 11004, "ipod_touch_5.format.xml"},
    {12000, 12000, "ipad.format.xml"},
    {12001, 12001, "ipad_2.format.xml"},
    {12002, 12002, "ipad_3.format.xml"},
    {12003, 12003, "ipad_mini.format.xml"},
    {12004, 12004, "ipad_4.format.xml"},
    {12005, 12005, "ipad_air.format.xml"},
    {12006, 12006, "ipad_mini2.format.xml"},
    {12007, 12007, "ipad_air2.format.xml"},
    {12008, 12008, "ipad_mini3.format.xml"},
};
const char *const DefaultFamilyFile = "ipod_240p.format.xml";

// Profiles that every iPod, iPad and iPhone plays, whatever the model.
const QStringList SoundOnlyIds{"m4a", "mp3", "aiff", "wav", "wavlsl"};

// The profiles a family of one kind of player takes.
struct FamilyProfiles
{
    QList<int> families;
    QStringList ids;
};
using FamilyTable = QList<FamilyProfiles>;

const QStringList ClassicIds{"ipod_h264_classic_240", "ipod_h264_nano_240"};
const QStringList TouchIds{"AppleTV_h264_480", "ipod_h264_touch_320", "ipod_h264_touch_480"};

const FamilyTable &iPodTable()
{
    static const FamilyTable table{
        {{6, 11}, ClassicIds + QStringList{"ipod_h264_classic_320", "ipod_h264_nano_320"}},
        {{12, 15, 16, 18}, ClassicIds},
        {{11000, 11001, 11002},
         ClassicIds + TouchIds + QStringList{"ipod_h264_touch1", "ipod_h264_touch2", "ipod_h264_touch3"}},
        {{11003}, TouchIds + QStringList{"ipod_h264_touch_720", "ipod_h264_touch4"}},
        {{11004}, TouchIds + QStringList{"ipod_h264_touch_720", "ipod_h264_1080", "ipod_h264_touch5"}},
    };
    return table;
}

const FamilyTable &iPadTable()
{
    static const FamilyTable table = [] {
        const QStringList common{"ipad_h264_480", "ipad_h264_720"};
        const QStringList full = common + QStringList{"ipad_h264_1080"};
        return FamilyTable{
            {{12000}, QStringList{"ipad_h264_1"} + common},   {{12001}, QStringList{"ipad_h264_2"} + full},
            {{12002}, QStringList{"ipad_h264_3"} + full},     {{12003}, QStringList{"ipad_h264_mini"} + full},
            {{12004}, QStringList{"ipad_h264_4"} + full},     {{12005}, QStringList{"ipad_h264_air"} + full},
            {{12006}, QStringList{"ipad_h264_mini2"} + full}, {{12007}, QStringList{"ipad_h264_air2"} + full},
            {{12008}, QStringList{"ipad_h264_mini3"} + full},
        };
    }();
    return table;
}

const FamilyTable &iPhoneTable()
{
    static const FamilyTable table = [] {
        const QStringList common{"iphone_h264_320", "iphone_h264_480", "iphone_h264_720"};
        const QStringList full = common + QStringList{"iphone_h264_1080"};
        return FamilyTable{
            {{10000, 10001, 10002},
             {"iphone_h264_320", "iphone_h264_480", "iphone_h264_1", "iphone_h264_3g", "iphone_h264_3gs"}},
            {{10003}, common + QStringList{"iphone_h264_4"}},
            {{10004}, full + QStringList{"iphone_h264_4s"}},
            {{10005}, full + QStringList{"iphone_h264_5"}},
            {{10006}, full + QStringList{"iphone_h264_5c"}},
            {{10007}, full + QStringList{"iphone_h264_5s"}},
            {{10008}, full + QStringList{"iphone_h264_6"}},
            {{10009}, full + QStringList{"iphone_h264_6_plus"}},
        };
    }();
    return table;
}

bool familyTakes(const FamilyTable &table, int family, const QString &id)
{
    for (const FamilyProfiles &row : table) {
        if (row.families.contains(family))
            return row.ids.contains(id);
    }
    return false;
}

// The player kinds, by the beginning of a target, in the order they are tested.
enum class Player { Psp, IPod, IPad, IPhone, ITunes, Other };

Player playerOf(const QString &target)
{
    static const std::pair<QLatin1StringView, Player> prefixes[] = {
        {QLatin1StringView("psp"), Player::Psp},       {QLatin1StringView("ipod"), Player::IPod},
        {QLatin1StringView("ipad"), Player::IPad},     {QLatin1StringView("iphone:"), Player::IPhone},
        {QLatin1StringView("itunes"), Player::ITunes},
    };
    for (const auto &[prefix, player] : prefixes) {
        if (target.startsWith(prefix))
            return player;
    }
    return Player::Other;
}

bool listsAny(const QStringList &devices, const QStringList &wanted)
{
    return std::any_of(wanted.cbegin(), wanted.cend(),
                       [&](const QString &name) { return devices.contains(name, Qt::CaseInsensitive); });
}

OxProfileManager *profiles()
{
    return OxProfileManager::instance(nullptr, false);
}

} // namespace

QString OxmTaskItemAssist::getDefaultFormtFromFamilyID(const QString &familyID)
{
    const int family = familyID.toInt();
    const char *file = DefaultFamilyFile;
    for (const FamilyRange &range : FamilyFiles) {
        if (family >= range.first && family <= range.last)
            file = range.file;
    }
    return profiles()->profileFolder() + QDir::separator() + QLatin1String(file);
}

bool OxmTaskItemAssist::isProfileCompatibleWithTarget(const QString &profile, const QString &target,
                                                      const QString &familyID)
{
    const int family = familyID.toInt();
    const QString id = profiles()->templateUniqueID(profile);
    const bool soundOnly = SoundOnlyIds.contains(id);
    const QStringList devices = profiles()->templateAdvancedProperties(QStringLiteral("device"), profile);
    switch (playerOf(target)) {
    case Player::Psp:
        return devices.contains(QStringLiteral("PSP"), Qt::CaseInsensitive);
    case Player::IPod:
        return soundOnly || familyTakes(iPodTable(), family, id);
    case Player::IPad:
        return soundOnly || familyTakes(iPadTable(), family, id);
    case Player::IPhone:
        return soundOnly || familyTakes(iPhoneTable(), family, id);
    case Player::ITunes:
        return listsAny(devices, {"IPAD", "IPOD", "AppleTV", "IPHONE"});
    case Player::Other:
        break;
    }
    return false;
}

bool OxmTaskItemAssist::isProfileValid(const QString &profile, const QStringList &targets, bool audioOnly,
                                       const QStringList &familyIDs)
{
    if (audioOnly && profiles()->profileType(profile) != int(Ox::ProfileKind::Audio))
        return false;
    for (qsizetype i = 0; i < targets.size(); ++i) {
        if (!isProfileCompatibleWithTarget(profile, targets.at(i), familyIDs.value(i)))
            return false;
    }
    return true;
}

bool OxmTaskItemAssist::isDestUrlValid(const QString &target, const QStringList &profiles, const QString &familyID)
{
    return std::all_of(profiles.cbegin(), profiles.cend(), [&](const QString &profile) {
        return isProfileCompatibleWithTarget(profile, target, familyID);
    });
}
