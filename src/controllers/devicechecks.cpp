/*
 * Checks whether a profile suits the portable devices that the selected tasks are written to, and
 * asks the user what to do when it does not. validateDeviceProfile() gathers the target urls and
 * device families of the selection, reduces the urls to a set of device names and leaves the
 * verdict on the profile to OxmTaskItemAssist. A profile that fails leads to
 * profileChangeSolution(), which shows the text built by deviceQuestion() and turns the pressed
 * button into a solution. The solution is only returned; acting on it is left to the caller.
 */
#include "controllers/profilecontroller.h"
#include "controllers/profilerules.h"

#include "framework/oxmessagebox.h"
#include "framework/oxpref.h"
#include "itemdata/oxmtaskitemassist.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/writelog.h"
#include "view/oxmtaskitemview.h"

#include <QCoreApplication>
#include <QItemSelectionModel>

#include <array>

namespace {

// The portable devices a target url can name, by the start of the url.
const std::array<QLatin1StringView, 5> DeviceTypes{
    QLatin1StringView("iPod"),   QLatin1StringView("iPad"), QLatin1StringView("iPhone"),
    QLatin1StringView("iTunes"), QLatin1StringView("PSP"),
};

// The devices that can also keep the output files as a portable disk.
constexpr std::array<QLatin1StringView, 4> DiskDevices{
    QLatin1StringView("iPod"),
    QLatin1StringView("iPad"),
    QLatin1StringView("iPhone"),
    QLatin1StringView("PSP"),
};

// Compared case-sensitively with the names deviceFromUrl() answers, so it must be spelled as in
// DeviceTypes.
constexpr QLatin1StringView MusicLibrary{"iTunes"};

// The question for one device, by whether that device is the music library and whether one task is concerned.
struct OneDeviceQuestion
{
    bool musicLibrary;
    bool oneItem;
    const char *text;
};

// The four rows cover each combination of the two flags once, so a lookup finds exactly one text.
// The texts are only marked for translation here, because the table is a constant; translated()
// looks them up when a question is built, in the language installed by then.
constexpr std::array<OneDeviceQuestion, 4> OneDeviceQuestions{{
    {true, true,
     QT_TRANSLATE_NOOP("ProfileController", "The configured profile for the item may not be outputted to %1. Do you "
                                            "want to change it to the profile supported by %2?")},
    {true, false,
     QT_TRANSLATE_NOOP("ProfileController", "The configured profile for certain items may not be outputted to %1. Do "
                                            "you want to change them to the profiles supported by %2?")},
    {false, true,
     QT_TRANSLATE_NOOP("ProfileController", "The configured profile for the item may not be played on %1. Do you want "
                                            "to change it to the profile supported by %2?")},
    {false, false,
     QT_TRANSLATE_NOOP("ProfileController", "The configured profiles for certain items may not be played on %1. Do "
                                            "you want to change them to the profiles supported by %2?")},
}};

// The context must stay the one named in the QT_TRANSLATE_NOOP marks, or the lookup finds no entry
// and the source text is shown.
QString translated(const char *text)
{
    return QCoreApplication::translate("ProfileController", text);
}

// The box is a little roomier than its texts need.
constexpr QSize QuestionMargin{40, 40};

} // namespace

// A single device is named in the text: {iPad} with oneItem false picks the fourth entry and puts
// iPad in both places. Any other number of devices gets the general text, and oneItem then has no
// effect.
QString ProfileRules::deviceQuestion(const QSet<QString> &devices, bool oneItem)
{
    QString question;
    if (devices.size() == 1) {
        const QString device = *devices.cbegin();
        const bool musicLibrary = device == MusicLibrary;
        for (const OneDeviceQuestion &entry : OneDeviceQuestions) {
            if (entry.musicLibrary == musicLibrary && entry.oneItem == oneItem)
                question = translated(entry.text).arg(device, device);
        }
    } else {
        question = translated(QT_TRANSLATE_NOOP("ProfileController",
                                                "The configured profiles for certain items may not be played on the "
                                                "specified device. Do you want to change them to the supported "
                                                "profiles?"));
    }
    // The hint needs just one disk device in the set: {iTunes} alone goes without it, {iTunes,
    // PSP} gets it after the general text.
    const bool diskDevice = std::any_of(DiskDevices.cbegin(), DiskDevices.cend(),
                                        [&](QLatin1StringView device) { return devices.contains(device); });
    if (diskDevice) {
        question += QStringLiteral("\n(%1)").arg(translated(QT_TRANSLATE_NOOP(
            "ProfileController", "You can use iPod or PSP as a portable hard disk for saving the output files.")));
    }
    return question;
}

// Appends one url and one family per convertable task, so equal positions in the two lists belong
// to the same task. Other rows are skipped and do not count for the answer, which is true as soon
// as one convertable task is an audio node.
bool ProfileController::urlListOfSelected(QStringList &urls, QStringList &families) const
{
    bool hasAudio = false;
    for (const QModelIndex &row : m_view->selectionModel()->selectedRows(0)) {
        const OxmTaskItem *item = m_model->getItem(row);
        if (!item->isConvertable())
            continue;
        urls.append(item->targetUrl());
        families.append(item->getTargetDeviceFamily());
        hasAudio = hasAudio || item->isAudioNode();
    }
    return hasAudio;
}

// Answers the spelling of DeviceTypes whatever the case in the url, so one that begins with "ipod"
// gives "iPod"; the result is empty when no entry matches. No entry is the beginning of another,
// so at most one can match and their order does not matter.
QString ProfileController::deviceFromUrl(const QString &url)
{
    QString device;
    for (QLatin1StringView entry : DeviceTypes) {
        if (url.startsWith(entry, Qt::CaseInsensitive))
            device = entry;
    }
    return device;
}

// Tasks bound for the same device leave one name in the set, so its size counts devices and not
// tasks.
QSet<QString> ProfileController::deviceList(const QStringList &urls)
{
    QSet<QString> devices;
    for (const QString &url : urls) {
        if (OxmTaskItem::isOutputToDevice(url))
            devices.insert(deviceFromUrl(url));
    }
    return devices;
}

ProfileController::ProfileChangeSolution ProfileController::validateDeviceProfile(const QString &profileUrl)
{
    QStringList urls;
    QStringList families;
    const bool hasAudio = urlListOfSelected(urls, families);
    QSet<QString> devices = deviceList(urls);
    // Without a task to ask, the place the user last chose stands for the selection.
    if (urls.isEmpty()) {
        urls.append(OxPref::value(LastOutputDirKey, QString()).toString());
        devices = deviceList(urls);
        if (devices.isEmpty())
            return KeepChosen;
        families.append(OxPref::value(LastDeviceFamilyKey, QString()).toString());
    }
    // The test for devices comes first, so a selection that goes to no device keeps its profile
    // without a validity check.
    if (devices.isEmpty() || OxmTaskItemAssist::isProfileValid(profileUrl, urls, hasAudio, families))
        return KeepChosen;
    return profileChangeSolution(devices, true);
}

ProfileController::ProfileChangeSolution ProfileController::profileChangeSolution(const QSet<QString> &devices,
                                                                                  bool oneItem)
{
    OxMessageBox box(OxMessageBox::Question, ProfileRules::deviceQuestion(devices, oneItem), QString(),
                     QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel,
                     OxmConvertTaskUtils::msgBoxParent(m_view), QDialogButtonBox::NoButton, true);
    // Must come before exec(), which returns only once the box is closed.
    box.setFixedSize(box.size() + QuestionMargin);
    switch (box.exec()) {
    case QDialogButtonBox::Yes:
        return ChangeToSupported;
    case QDialogButtonBox::No:
        return KeepChosen;
    case QDialogButtonBox::Cancel:
    // A box that ends without a button is answered like Cancel, not like No, which would keep the
    // chosen profile.
    case QDialogButtonBox::NoButton:
        return CancelChange;
    default:
        // A button the box was not given is logged and then treated as No.
        OXM_LOG_POINT();
        return KeepChosen;
    }
}
