// The decode check: which decoder lets the engine read a task's source, found by short trial runs on a worker thread.

#include "conversion/oxmdecodedeterminethread.h"

#include "commandline/stageargs.h"
#include "framework/oxpref.h"
#include "itemdata/oxmtaskitemassist.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/writelog.h"

namespace {

using StageArgs::DirectShowDecoder;
using StageArgs::DvrMsDecoder;
using StageArgs::QuickTimeDecoder;

const QString NoDecoder;

bool isFormat(const QString &format, QLatin1StringView name)
{
    return format.compare(name, Qt::CaseInsensitive) == 0;
}

// Containers that the QuickTime reader may open besides the engine's own.
bool isQuickTimeFamily(const QString &format)
{
    for (const char *family : {"mov", "mp4", "3gp", "3g2"})
        if (isFormat(format, QLatin1StringView(family)))
            return true;
    return false;
}

// Looks at the value after each occurrence of the codec option, so a probe that names several
// codecs is searched to its end. An option that closes the list has no value and ends the search.
bool namesMpegVideoEncoder(const QStringList &probe)
{
    for (qsizetype at = probe.indexOf(StageArgs::VideoCodec); at >= 0 && at + 1 < probe.size();
         at = probe.indexOf(StageArgs::VideoCodec, at + 1)) {
        const QString &codec = probe.at(at + 1);
        if (codec == QLatin1StringView("mpeg1video") || codec == QLatin1StringView("mpeg2video"))
            return true;
    }
    return false;
}

bool realTrial(const QString &engine, const QStringList &probe, const std::atomic<bool> &quit)
{
    return OxmTaskItemAssist::canConvert(engine, probe, quit);
}

} // namespace

namespace DecodeCheck {

// The order is a ranking, and the last entry is the fallback: choose() takes it without a trial.
// For "mp4" without a script, the engine's own reader and then QuickTime are tried, and DirectShow
// is taken if both fail. An empty list means that nothing is tried and no decoder is picked.
QStringList candidates(const QString &format, bool script, bool useDirectShow)
{
    if (isFormat(format, QLatin1StringView("swf")))
        return {};
    if (isQuickTimeFamily(format)) {
        QStringList list{NoDecoder};
        if (!script)
            list << QuickTimeDecoder;
        return list << DirectShowDecoder;
    }
    if (isFormat(format, QuickTimeDecoder)) {
        QStringList list;
        if (!script)
            list << QuickTimeDecoder;
        return list << NoDecoder << DirectShowDecoder;
    }
    if (isFormat(format, DvrMsDecoder)) {
        // Listed twice: the first gets a trial, which may still find that "-level" must go.
        QStringList list{DvrMsDecoder};
        if (!script)
            list << DvrMsDecoder;
        return list;
    }
    return useDirectShow ? QStringList{DirectShowDecoder, NoDecoder} : QStringList{NoDecoder, DirectShowDecoder};
}

// Gives the probe for a second attempt with the same decoder, or nothing when the probe has no
// level option or names no MPEG-1 or MPEG-2 encoder.
std::optional<QStringList> withoutLevel(const QStringList &probe)
{
    const qsizetype at = probe.indexOf(StageArgs::Level);
    if (at < 0 || !namesMpegVideoEncoder(probe))
        return std::nullopt;
    QStringList trimmed = probe;
    // Removes the option with its value, but never past the end: with the option at index 4 of 5
    // entries, min(2, 1) removes just that one.
    trimmed.remove(at, std::min<qsizetype>(2, trimmed.size() - at));
    return trimmed;
}

// Reads from the task all that choose() needs, so that the trials can later run on another thread
// without touching it. The last candidate gets an empty probe because it is never tried.
Plan planFor(const OxmTaskItem *item, bool script)
{
    Plan plan;
    plan.aborted = item->status(Oxm::StatusResultRole).toInt() == Oxm::Aborted;
    const bool useDirectShow = OxPref::value(PrefKey::UseDirectShow, false).toBool();
    const QStringList names = candidates(item->itemData()->format(), script, useDirectShow);
    for (qsizetype at = 0; at < names.size(); ++at) {
        const bool last = at + 1 == names.size();
        plan.candidates.append({names.at(at), last ? QStringList() : item->paramsForTest(names.at(at))});
    }
    return plan;
}

// Each candidate but the last gets up to two trials: its probe as planned, then the probe without
// the level option. For two equal entries, a first one that passes only when trimmed sets
// ignoreLevel; if both its trials fail, the second is accepted with ignoreLevel false.
Choice choose(const Plan &plan, const Trial &trial, const std::atomic<bool> &quit)
{
    Choice choice;
    if (plan.aborted)
        return choice;
    for (qsizetype at = 0; at < plan.candidates.size() && !quit; ++at) {
        const Candidate &candidate = plan.candidates.at(at);
        choice.tried = true;
        choice.ignoreLevel = false;
        if (at + 1 == plan.candidates.size() || trial(candidate.probe)) {
            choice.decoder = candidate.decoder;
            return choice;
        }
        // The failure may come from the quit itself, so it must not lead to a second trial.
        if (quit)
            break;
        if (const auto trimmed = withoutLevel(candidate.probe); trimmed && trial(*trimmed)) {
            choice.decoder = candidate.decoder;
            choice.ignoreLevel = true;
            return choice;
        }
    }
    // Reached after a quit or with an empty candidate list; no decoder has been assigned. After a
    // quit, tried can still be true.
    return choice;
}

} // namespace DecodeCheck

OxmDecodeDetermineThread::OxmDecodeDetermineThread(OxmTaskItem *item)
    : QThread(item), m_item(item), m_engine(OxmConvertTaskUtils::s_encCmd())
{
    // Connected before anyone else can connect, so that the choices are in the tasks when the others hear of the end.
    connect(this, &QThread::finished, this, &OxmDecodeDetermineThread::storeChoices);
    if (item)
        planChecks(item);
}

OxmDecodeDetermineThread::~OxmDecodeDetermineThread()
{
    // Normally ended by the task's destructor; a thread deleted on its own must not outlive the object.
    requestQuit();
    wait();
}

// The blocking variant: trials run on the caller's thread and cannot be cut short, since the quit
// flag here stays false. The decoder is only returned, while the level choice is written to the
// task.
QString OxmDecodeDetermineThread::determineDecodeFormat(const OxmTaskItem *item, bool script)
{
    const QString engine = OxmConvertTaskUtils::s_encCmd();
    const std::atomic<bool> never{false};
    const DecodeCheck::Choice choice = DecodeCheck::choose(
        DecodeCheck::planFor(item, script), [&](const QStringList &probe) { return realTrial(engine, probe, never); },
        never);
    // An aborted task or an empty candidate list leaves the property as it was.
    if (choice.tried)
        item->itemData()->setPropValue(Prop::IgnoreLevelParam, choice.ignoreLevel);
    return choice.decoder;
}

void OxmDecodeDetermineThread::planChecks(OxmTaskItem *item)
{
    OxmTaskItem *checked = item;
    OxmTaskItem *profileTask = nullptr;
    if (item->itemType() == ItemDefines::OutputProfile) {
        profileTask = item;
        checked = item->ori_item();
        if (!checked)
            return;
        // The source's answer is already known, so the profile task gets a copy of it, taken now,
        // and no trial runs.
        if (checked->itemData()->isDecodeFormatDetermined()) {
            Check copy;
            copy.targets = {profileTask};
            copy.copiedDecoder = checked->itemData()->decodeFormat();
            m_checks.append(copy);
            return;
        }
    }

    // For joined items and clips the members become the targets; a profile task that led here is
    // not among them.
    switch (checked->itemType()) {
    case ItemDefines::JointVideo:
    case ItemDefines::JointAudio:
        planMembers(checked, false);
        return;
    case ItemDefines::Clip:
        planMembers(checked, true);
        return;
    default:
        break;
    }
    Check check;
    check.plan = DecodeCheck::planFor(checked, checked->useAVSScript());
    check.probed = checked;
    check.targets = {checked};
    // One trial run serves both the source and the profile task.
    if (profileTask)
        check.targets.append(profileTask);
    m_checks.append(check);
}

void OxmDecodeDetermineThread::planMembers(OxmTaskItem *root, bool oneCheckForAll)
{
    // Output profiles or their folder come first; the members follow them.
    const int firstRow =
        root->firstChild(ItemDefines::ProfileFolder) || root->firstChild(ItemDefines::OutputProfile) ? 1 : 0;
    OxmTaskItem *first = root->child(firstRow);
    if (!first) {
        // Also a root whose only child is its profile folder.
        OXM_LOG_POINT("the joined item or clip has no members");
        return;
    }
    if (oneCheckForAll) {
        // The segments of a clip share one source.
        Check check;
        check.plan = DecodeCheck::planFor(first, true);
        check.probed = first;
        for (int row = firstRow; row < root->childCount(); ++row)
            check.targets.append(root->child(row));
        m_checks.append(check);
        return;
    }
    m_joinedMembers = true;
    for (int row = firstRow; row < root->childCount(); ++row) {
        Check check;
        check.plan = DecodeCheck::planFor(root->child(row), true);
        check.probed = root->child(row);
        check.targets = {root->child(row)};
        check.storedAfterQuit = true;
        m_checks.append(check);
    }
}

// Works on the plans made in the constructor and writes results only into m_checks; the tasks are
// updated by storeChoices().
void OxmDecodeDetermineThread::run()
{
    // The quit flag is not cleared here: an abort asked for just after start() must hold.
    if (!m_item) {
        OXM_LOG_POINT("no task to check");
        return;
    }
    const auto trial = [this](const QStringList &probe) { return realTrial(m_engine, probe, m_quit); };
    for (Check &check : m_checks) {
        // Members not yet reached when a quit comes are left out, whereas the one being tried at
        // that moment is still stored through storedAfterQuit.
        if (m_joinedMembers && m_quit)
            break;
        if (check.copiedDecoder) {
            check.store = true;
            continue;
        }
        check.choice = DecodeCheck::choose(check.plan, trial, m_quit);
        check.store = check.storedAfterQuit || !m_quit;
    }
}

// The thread object is the receiver, so this slot runs on the thread that object lives in, not on
// the worker.
void OxmDecodeDetermineThread::storeChoices()
{
    for (const Check &check : std::as_const(m_checks)) {
        // Comes before the store test, so the level choice of an interrupted check is written even
        // when its decoder is dropped.
        if (check.probed && check.choice.tried)
            check.probed->itemData()->setPropValue(Prop::IgnoreLevelParam, check.choice.ignoreLevel);
        if (!check.store)
            continue;
        for (const QPointer<OxmTaskItem> &target : check.targets) {
            // A target may have been deleted while the trials ran.
            if (!target)
                continue;
            OxmTaskItemData *data = target->itemData();
            if (check.copiedDecoder) {
                data->setDecodeFormat(*check.copiedDecoder);
                continue;
            }
            data->setDecodeFormatDetermined(true);
            data->setDecodeFormat(check.choice.decoder);
        }
    }
    // Plans are made only in the constructor, so starting the thread again would find nothing to
    // check.
    m_checks.clear();
}
