// Which targets are portable players, the output size a picture gets by default, and a profile's volume.

#include "items/oxmtaskitem.h"

#include "itemdata/oxmtaskitemdata.h"
#include "profiles/profilekeys.h"

#include <algorithm>
#include <iterator>

namespace {

// The addresses of portable players, tested in this order; the first ones are Apple's players.
const QLatin1StringView DeviceSchemes[] = {
    QLatin1StringView("ipod://"),   QLatin1StringView("ipad://"), QLatin1StringView("iphone://"),
    QLatin1StringView("itunes://"), QLatin1StringView("psp://"),
};

constexpr int AppleSchemeCount = 3;

constexpr QSize LargestDefaultPicture{1280, 720};
constexpr int PictureSideMultiple = 4;

// A side off the multiple gains what its truncated remainder lacks of the multiple: 641 becomes 644, and the invalid
// size -1 x -1 of a picture that gave none becomes 4 x 4, a size the engine can still be given.
int roundUpToMultiple(int value, int multiple)
{
    const int rest = value % multiple;
    return rest == 0 ? value : value - rest + multiple;
}

} // namespace

bool OxmTaskItem::isOutputToDevice(const QString &url)
{
    for (const QLatin1StringView scheme : DeviceSchemes) {
        if (url.startsWith(scheme))
            return true;
    }
    return false;
}

QSize OxmTaskItem::defaultImageOutputSize(const QSize &size)
{
    if (size.width() > LargestDefaultPicture.width() || size.height() > LargestDefaultPicture.height())
        return LargestDefaultPicture;
    return {roundUpToMultiple(size.width(), PictureSideMultiple),
            roundUpToMultiple(size.height(), PictureSideMultiple)};
}

bool OxmTaskItem::isOutputToPSP(const QString &url)
{
    return url.startsWith(QLatin1StringView("psp://"));
}

bool OxmTaskItem::isOutputToAppleDevice(const QString &url)
{
    return std::any_of(std::begin(DeviceSchemes), std::begin(DeviceSchemes) + AppleSchemeCount,
                       [&url](QLatin1StringView scheme) { return url.startsWith(scheme); });
}

void OxmTaskItem::setProfileVol(int volume)
{
    if (m_data)
        m_data->profile().setParam(Param::Volume, volume);
}
